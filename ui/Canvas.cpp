/*
 * Draws through a device context that it does not delete, selecting the canvas's font, pen and
 * brush only when a call needs them. FState keeps one bit for the handle and one for each object:
 * a change to an object clears its bit, and RequiredState selects whatever a call asks for and
 * finds missing. A drawing method runs Changing, RequiredState, the call on FHandle and then
 * Changed, in that order.
 */
#include "ui/Canvas.h"

#include "rtl/Exceptions.h"
#include "ui/Bitmap.h"
#include "ui/ClassRegistry.h"

namespace qx {

// Each hook clears just its own bit, so a new pen colour does not cause the font to be selected
// again. The hooks capture this, which holds because a canvas cannot be copied.
TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {
    // A change only marks the object for selection before the next drawing call.
    FFont->OnChange = [this](TObject*) { FState &= ~unsigned(csFontValid); };
    FPen->OnChange = [this](TObject*) { FState &= ~unsigned(csPenValid); };
    FBrush->OnChange = [this](TObject*) { FState &= ~unsigned(csBrushValid); };
}

TCanvas::~TCanvas() {
    // Detaching puts default objects back into the context while the canvas's own still exist.
    SetHandle(nullptr);
}

const TClassInfo* TCanvas::ClassInfo() const {
    static const TClassInfo info = [] {
        TClassInfo i;
        i.Name = "TCanvas";
        return i;
    }();
    return &info;
}

// The objects are selected at the moment of the call. After a change to font, pen or brush, call
// Handle() again rather than keep the pointer, or the context draws with the old ones.
HDC TCanvas::Handle() {
    Changing();
    RequiredState(csAllValid);
    return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == FHandle) return;
    if (FHandle) {
        // This has to come before FHandle is cleared, as it works on the old context. The pen
        // position is saved for the next one: left at (10, 20), it is set to (10, 20) there.
        DeselectHandles();
        FPenPos = FHandle->CurrentPos();
        FHandle = nullptr;
    }
    FState = 0;
    if (dc) {
        FHandle = dc;
        // Only the handle bit is set, so the first drawing call selects its objects into the new
        // context.
        FState = csHandleValid;
        FHandle->MoveTo(FPenPos.X, FPenPos.Y);
    }
}

void TCanvas::RequiredState(unsigned state) {
    // With FState at 0x0B after a pen change, a request for 0x0F leaves 0x04, and only the pen is
    // selected.
    const unsigned needed = state & ~FState;
    if (!needed) return;
    // The handle comes first because the Select methods write to it. CreateHandle attaches through
    // SetHandle, which resets FState, so the remaining bits are added at the end, once nothing has
    // thrown.
    if (needed & csHandleValid) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation(LoadStr(SNoCanvasHandle));
    }
    if (needed & csFontValid) SelectFont();
    if (needed & csPenValid) SelectPen();
    if (needed & csBrushValid) SelectBrush();
    FState |= needed;
}

void TCanvas::SelectFont() {
    FHandle->SetFont(FFont->Handle());
    // The context keeps the text colour apart from the font, so both are set together.
    FHandle->SetTextColor(ColorToRGB(FFont->Color()));
}

void TCanvas::SelectPen() {
    FHandle->SetPen(FPen->Desc());
}

void TCanvas::SelectBrush() {
    const BrushDesc brush = FBrush->Desc();
    FHandle->SetBrush(brush);
    // Text and dashed lines take their background from the brush.
    if (brush.Style == BrushStyle::Solid) {
        FHandle->SetBkColor(brush.Color);
        FHandle->SetBkMode(OPAQUE);
    } else {
        // A clear brush leaves the inverse of its colour as background: white 0xFFFFFF gives 0,
        // and 0x0000FF gives 0xFFFF00. The mask keeps the unused top byte at zero.
        FHandle->SetBkColor(~brush.Color & 0x00FFFFFF);
        FHandle->SetBkMode(TRANSPARENT);
    }
}

void TCanvas::DeselectHandles() {
    // One valid object is enough to reset all three; the handle bit stays, so the context remains
    // attached.
    if (!FHandle || !(FState & (csFontValid | csPenValid | csBrushValid))) return;
    FHandle->SetPen(PenDesc{});
    FHandle->SetBrush(BrushDesc{});
    FHandle->SetFont(nullptr);
    FState &= ~unsigned(csFontValid | csPenValid | csBrushValid);
}

void TCanvas::Refresh() {
    DeselectHandles();
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TRect TCanvas::ClipRect() {
    RequiredState(csHandleValid);
    return FHandle->ClipBox();
}

TPoint TCanvas::PenPos() {
    RequiredState(csHandleValid);
    return FHandle->CurrentPos();
}

void TCanvas::MoveTo(int x, int y) {
    RequiredState(csHandleValid);
    FHandle->MoveTo(x, y);
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    // The brush is needed as well because it supplies the background between the dashes of the
    // pen.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    FHandle->LineTo(x, y);
    Changed();
}

void TCanvas::Rectangle(const TRect& r) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    FHandle->Rectangle(r);
    Changed();
}

void TCanvas::Ellipse(const TRect& r) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    FHandle->Ellipse(r);
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    FHandle->Polygon(points);
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    FHandle->Polyline(points);
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    FHandle->FillRect(r);
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // A clear brush frames with nothing.
    if (FBrush->Style() != bsClear) FHandle->FrameRect(r, FHandle->Brush().Color);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    FHandle->DrawFocusRect(r);
    Changed();
}

void TCanvas::TextOut(int x, int y, const String& text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    FHandle->TextOut(x, y, text);
    // Text 30 pixels wide drawn at (5, 8) leaves the pen at (35, 8).
    FHandle->MoveTo(x + FHandle->TextExtent(text).cx, y);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const String& text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // The clip is narrowed, not replaced, so text stays inside the earlier region too, and the
    // saved one is put back afterwards. BkColor is the brush colour here, set by SelectBrush.
    const Region saved = FHandle->ClipRegion();
    FHandle->IntersectClipRect(r);
    if (FBrush->Style() != bsClear) FHandle->FillRect(r, FHandle->BkColor());
    FHandle->TextOut(x, y, text);
    FHandle->SetClipRegion(saved);
    Changed();
}

TSize TCanvas::TextExtent(const String& text) {
    RequiredState(csHandleValid | csFontValid);
    return FHandle->TextExtent(text);
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return;
    // The target has the bitmap's own size, hence no scaling. StretchDraw raises the change
    // events, so they are not raised twice.
    StretchDraw(Bounds(x, y, bitmap->Width(), bitmap->Height()), bitmap);
}

void TCanvas::StretchDraw(const TRect& r, TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    bitmap->DrawTo(*FHandle, r, FCopyMode);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // The source may still have to make its context. It is only read, so its Changing and Changed
    // do not run.
    source->RequiredState(csHandleValid | csBrushValid);
    FHandle->StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), *source->FHandle,
                        sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height(),
                        FCopyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& sourceRect,
                        TColor transparent) {
    if (!bitmap || bitmap->Empty()) return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    bitmap->BrushCopyTo(*FHandle, dest, sourceRect, transparent, FHandle->Brush().Color);
    Changed();
}

TColor TCanvas::Pixels(int x, int y) {
    RequiredState(csHandleValid);
    return FHandle->GetPixel(x, y);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    // System colours are resolved first, so Pixels may return a different value from the one
    // passed here.
    FHandle->SetPixel(x, y, ColorToRGB(color));
    Changed();
}

} // namespace qx
