#pragma once

#include "gfx/DeviceContext.h"
#include "ui/Brush.h"
#include "ui/Events.h"
#include "ui/Font.h"
#include "ui/Pen.h"

#include <cstdint>
#include <memory>
#include <span>

namespace qx {

class TBitmap;
using HDC = DeviceContext*;

// Raster operations of Draw, StretchDraw and CopyRect.
using TCopyMode = std::uint32_t;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmMergeCopy = MERGECOPY;
inline constexpr TCopyMode cmMergePaint = MERGEPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmPatInvert = PATINVERT;
inline constexpr TCopyMode cmPatPaint = PATPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcErase = SRCERASE;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

// Drawing on a device context with a pen, a brush and a font of its own. Changes to them cost
// nothing until the next drawing call, which selects what it needs into the context first.
// Without a context (none attached and CreateHandle making none), every drawing call raises
// EInvalidOperation.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The context with pen, brush and font selected, for calls straight to it.
    HDC Handle();
    // Attaches a context (null detaches). The pen position carries over to the new one.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font) { FFont->Assign(font); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(const TPen* pen) { FPen->Assign(pen); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(const TBrush* brush) { FBrush->Assign(brush); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }

    // Bounding box of the context's clip region, in logical coordinates.
    TRect ClipRect();
    TPoint PenPos();
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2) { Rectangle(TRect{x1, y1, x2, y2}); }
    void Rectangle(const TRect& r);
    void Ellipse(int x1, int y1, int x2, int y2) { Ellipse(TRect{x1, y1, x2, y2}); }
    void Ellipse(const TRect& r);
    void Polygon(std::span<const TPoint> points);
    void Polyline(std::span<const TPoint> points);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r); // in the brush colour
    void DrawFocusRect(const TRect& r);

    // Font colour on the brush colour (nothing behind the text with a clear brush); the pen
    // ends at (x + TextWidth(text), y).
    void TextOut(int x, int y, const String& text);
    // Text clipped to r, whose background is filled with the brush unless it is clear.
    void TextRect(const TRect& r, int x, int y, const String& text);
    TSize TextExtent(const String& text);
    int TextWidth(const String& text) { return TextExtent(text).cx; }
    int TextHeight(const String& text) { return TextExtent(text).cy; }

    // Unscaled at (x, y), with CopyMode; an empty bitmap draws nothing.
    void Draw(int x, int y, TBitmap* bitmap);
    // StretchDraw and CopyRect leave the context's stretch mode as it is, as the classic
    // framework does: a shrink ANDs the pixels it drops into the ones it keeps (BLACKONWHITE,
    // every context's default) unless the handle's SetStretchBltMode chose otherwise.
    void StretchDraw(const TRect& r, TBitmap* bitmap);
    // Stretches source's sourceRect onto dest with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
    // Copies sourceRect of the bitmap onto dest, its pixels of `transparent` in the brush colour.
    void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& sourceRect, TColor transparent);

    // The colour at a point; -1 outside the clip region.
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    void SetPixel(int x, int y, TColor color) { SetPixels(x, y, color); }

    // Puts the context's own objects back; the next drawing call selects the canvas's again.
    void Refresh();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    const TClassInfo* ClassInfo() const override;

protected:
    // What RequiredState makes sure of before a call uses the context.
    enum TCanvasState : unsigned {
        csHandleValid = 0x01,
        csFontValid = 0x02,
        csPenValid = 0x04,
        csBrushValid = 0x08,
        csAllValid = 0x0F,
    };

    // A canvas that makes its context on demand attaches it here with SetHandle.
    virtual void CreateHandle() {}
    // Around every drawing call.
    virtual void Changing();
    virtual void Changed();
    void RequiredState(unsigned state);

private:
    void DeselectHandles();
    void SelectFont();
    void SelectPen();
    void SelectBrush();

    HDC FHandle = nullptr;
    unsigned FState = 0;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
};

} // namespace qx
