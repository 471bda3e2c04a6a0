#pragma once

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace qx {

enum class PenStyle { Solid, Dash, Dot, DashDot, Clear, InsideFrame };
// Binary raster operation of pens (R2_*): how a line's colour meets the pixels below.
enum class PenMode { Copy, Not, Xor, NotXor, Black, White, Nop };
enum class BrushStyle { Solid, Clear };

struct PenDesc {
    TColor Color = clBlack;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;
};

struct BrushDesc {
    TColor Color = clWhite;
    BrushStyle Style = BrushStyle::Solid;
};

enum BkModeValue : int { TRANSPARENT = 1, OPAQUE = 2 };

// How StretchBlt shrinks (SetStretchBltMode, the original's values): the source pixels that
// a shrink drops are combined with the one kept by AND (black wins, the context's default), by
// OR (white wins), or simply deleted. Enlargements only repeat pixels in every mode.
enum StretchModeValue : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3 };

// Ternary raster operations of bit-block transfers (the original's codes).
enum RasterOp : std::uint32_t {
    BLACKNESS = 0x00000042,
    NOTSRCERASE = 0x001100A6,
    NOTSRCCOPY = 0x00330008,
    SRCERASE = 0x00440328,
    DSTINVERT = 0x00550009,
    PATINVERT = 0x005A0049,
    SRCINVERT = 0x00660046,
    SRCAND = 0x008800C6,
    MERGEPAINT = 0x00BB0226,
    MERGECOPY = 0x00C000CA,
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    WHITENESS = 0x00FF0062,
};

// DrawText formats.
enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};

// Drawing state and drawing operations on a surface, in the rules of the original graphics
// interface: logical coordinates are device coordinates moved by Origin; every pixel drawn
// lies inside the clip region (device coordinates) and the surface. Right and bottom edges of
// rectangles are excluded, LineTo leaves out its end point.
class DeviceContext {
public:
    DeviceContext() = default; // no surface: draws nothing, measures text
    explicit DeviceContext(Surface* target);
    // Draw on `target` with the logical origin at `origin` and the given clip (device coords).
    DeviceContext(Surface* target, TPoint origin, Region clip);

    Surface* Target() const { return FTarget; }
    void Attach(Surface* target, TPoint origin, Region clip);
    void Detach();
    // Back to the initial state: default pen, brush, font, colours, modes, position.
    void ResetState();

    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint origin) { FOrigin = origin; }

    // Clipping. The region is kept in device coordinates and always lies within the target.
    const Region& ClipRegion() const { return FClip; }
    void SetClipRegion(const Region& deviceClip);
    void SetClipRegion(Region&& deviceClip);
    void IntersectClipRect(const TRect& logical);
    void ExcludeClipRect(const TRect& logical);
    // Bounding box of the clip region in logical coordinates (GetClipBox).
    TRect ClipBox() const;
    bool PtVisible(int x, int y) const;

    // Objects and modes.
    const PenDesc& Pen() const { return FPen; }
    void SetPen(const PenDesc& pen) { FPen = pen; }
    const BrushDesc& Brush() const { return FBrush; }
    void SetBrush(const BrushDesc& brush) { FBrush = brush; }
    const FontRef& GetFont() const { return FFont; }
    void SetFont(FontRef font);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor c) { FTextColor = c; }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor c) { FBkColor = c; }
    int BkMode() const { return FBkMode; }
    void SetBkMode(int mode) { FBkMode = mode; }
    int StretchBltMode() const { return FStretchMode; }
    // Unknown modes are ignored; returns the previous mode.
    int SetStretchBltMode(int mode);
    int TextCharacterExtra() const { return FCharExtra; }
    void SetTextCharacterExtra(int extra) { FCharExtra = extra; }

    // Lines and shapes, in logical coordinates.
    void MoveTo(int x, int y) { FPos = {x, y}; }
    TPoint CurrentPos() const { return FPos; }
    void LineTo(int x, int y);
    void Polyline(std::span<const TPoint> points);
    void Rectangle(const TRect& r); // outline in the pen, inside in the brush
    void Ellipse(const TRect& r);   // inside the bounding rectangle, as Rectangle
    void Polygon(std::span<const TPoint> points);
    void FillRect(const TRect& r, TColor color);
    void FillRect(const TRect& r); // with the current brush
    void FrameRect(const TRect& r, TColor color);
    void InvertRect(const TRect& r);
    void DrawFocusRect(const TRect& r); // dotted, inverting: twice removes it
    void SetPixel(int x, int y, TColor color);
    // The colour at a logical point; -1 (CLR_INVALID) outside the clip region.
    TColor GetPixel(int x, int y) const;

    // Bit-block transfers from another context's surface (its origin applies to the source
    // coordinates). Source pixels outside the source surface are never read: the matching
    // destination pixels stay as they are.
    void BitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                std::uint32_t rop = SRCCOPY);
    // Destination column i takes source column sx + StretchSourceIndex(i, |sw|, |w|)
    // (gfx/StretchMap.h), and the same for rows; on a shrink the stretch mode says what
    // becomes of the columns and rows in between. A negative width or height on one side
    // mirrors.
    void StretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw,
                    int sh, std::uint32_t rop = SRCCOPY);

    // Text, in the current font, with the cell's top-left corner at (x, y). Does not move the
    // current position (the canvas does that).
    void TextOut(int x, int y, std::string_view text);
    // Size of a text with the character extra.
    TSize TextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;
    // Returns the height of the text drawn; with DT_CALCRECT measures into r instead.
    int DrawText(std::string_view text, TRect& r, unsigned format);

    // Bounding box (device coordinates, inside the clip) of what the drawing calls since the
    // last reset may have changed, so that only that part of a window reaches the screen.
    const TRect& DrawnBounds() const { return FDrawn; }
    void ResetDrawnBounds() { FDrawn = {}; }

private:
    void ClipToTarget();

    Surface* FTarget = nullptr;
    TPoint FOrigin;
    Region FClip;
    PenDesc FPen;
    BrushDesc FBrush;
    FontRef FFont;
    TColor FTextColor = clBlack;
    TColor FBkColor = clWhite;
    int FBkMode = OPAQUE;
    int FStretchMode = BLACKONWHITE;
    int FCharExtra = 0;
    TPoint FPos;

    TRect FDrawn;

    // Logical rectangle to device coordinates, clamped so that no sum overflows.
    TRect ToDevice(const TRect& logical) const;
    // Notes that a drawing call may change the pixels of `logical` (any corner order).
    void Touch(const TRect& logical);
    void TouchPoints(std::span<const TPoint> points, int margin);
};

} // namespace qx
