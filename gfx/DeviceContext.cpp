#include "gfx/DeviceContext.h"

namespace qx {

DeviceContext::DeviceContext(Surface* target) {
    if (target) Attach(target, {}, Region(target->BoundsRect()));
}

DeviceContext::DeviceContext(Surface* target, TPoint origin, const Region& clip) {
    Attach(target, origin, clip);
}

void DeviceContext::Attach(Surface* target, TPoint origin, const Region& clip) {
    FTarget = target;
    FOrigin = origin;
    SetClipRegion(clip);
}

void DeviceContext::Detach() {
    FTarget = nullptr;
    FClip.Clear();
}

void DeviceContext::ResetState() {
    FPen = {};
    FBrush = {};
    FFont.reset();
    FTextColor = clBlack;
    FBkColor = clWhite;
    FBkMode = OPAQUE;
    FCharExtra = 0;
    FPos = {};
}

void DeviceContext::SetClipRegion(const Region& deviceClip) {
    FClip = deviceClip;
    if (FTarget) FClip.Intersect(FTarget->BoundsRect());
    else FClip.Clear();
}

void DeviceContext::IntersectClipRect(const TRect&) {}
void DeviceContext::ExcludeClipRect(const TRect&) {}
TRect DeviceContext::ClipBox() const { return {}; }
bool DeviceContext::PtVisible(int, int) const { return false; }
void DeviceContext::SetFont(FontRef font) { FFont = std::move(font); }
void DeviceContext::LineTo(int x, int y) { FPos = {x, y}; }
void DeviceContext::Polyline(std::span<const TPoint>) {}
void DeviceContext::Rectangle(const TRect&) {}
void DeviceContext::Ellipse(const TRect&) {}
void DeviceContext::Polygon(std::span<const TPoint>) {}
void DeviceContext::FillRect(const TRect&, TColor) {}
void DeviceContext::FillRect(const TRect&) {}
void DeviceContext::FrameRect(const TRect&, TColor) {}
void DeviceContext::InvertRect(const TRect&) {}
void DeviceContext::DrawFocusRect(const TRect&) {}
void DeviceContext::SetPixel(int, int, TColor) {}
TColor DeviceContext::GetPixel(int, int) const { return -1; }

} // namespace qx
