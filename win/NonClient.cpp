#include "win/NonClient.h"

#include "win/WindowSystemInternal.h"

namespace qx::NonClient {

LRESULT HitTest(const Window& w, TPoint p) {
    if (!Bounds(0, 0, w.Width(), w.Height()).Contains(p)) return HTNOWHERE;
    if (ClientAreaInWindow(w).Contains(p)) return HTCLIENT;
    return HTBORDER;
}

void Paint(const Window& w, DeviceContext& dc, bool) {
    dc.FrameRect(Bounds(0, 0, w.Width(), w.Height()), clWindowFrame);
}

TRect PartRect(const Window&, LRESULT) {
    return {};
}

void PaintIconic(const Window&, DeviceContext& dc, const TRect& cell, bool) {
    dc.FrameRect(cell, clBlack);
}

} // namespace qx::NonClient

namespace qx::Internal {
void ShowSystemMenu(HWND) {}
void CloseSystemMenu() {}
} // namespace qx::Internal
