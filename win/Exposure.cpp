// What of each window the screen shows, and what a change of windows uncovers. A window's
// pixels are kept only where it is shown; a part that comes into view gets painted again.
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

namespace qx::Internal {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

// A top-level window's part not off the screen and not under covering windows above it, in
// its own coordinates.
Region TopShown(HWND t) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(t);
    Region rgn(Intersect(w.Bounds, ws.ScreenRect()));
    for (HWND o : StateOf(ws).FTopLevel) {
        if (o == t) break;
        if (const Window* ow = ws.Find(o); ow && CoversWindowsBelow(*ow)) rgn.Subtract(ow->Bounds);
    }
    rgn.Offset(-w.Bounds.Left, -w.Bounds.Top);
    return rgn;
}

} // namespace

bool CoversWindowsBelow(const Window& w) {
    return w.Visible() && !w.Minimized && !(w.Class->Style & CS_SAVEBITS);
}

Region ShownRegion(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (!IsWindowVisible(h)) return {};
    HWND top = TopLevelOf(h);
    if (ws.Checked(top).Minimized) return {};
    TPoint wo = WindowOriginInBacking(h);
    Region rgn(Bounds(wo.X, wo.Y, w.Width(), w.Height()));
    // Ancestors' client areas and the siblings above, whatever their clipping styles: what
    // lies on top is what the screen shows.
    for (Window* cur = &w; cur->Parent;) {
        Window& parent = ws.Checked(cur->Parent);
        TPoint po = ClientOriginInBacking(parent.Self);
        TRect pc = ClientAreaInWindow(parent);
        rgn.Intersect(Bounds(po.X, po.Y, pc.Width(), pc.Height()));
        for (HWND s : parent.Children) {
            if (s == cur->Self) break;
            Window& sw = ws.Checked(s);
            if (sw.Visible()) rgn.Subtract(Offset(sw.Bounds, po.X, po.Y));
        }
        cur = &parent;
    }
    rgn.Intersect(TopShown(top));
    rgn.Offset(-wo.X, -wo.Y);
    return rgn;
}

void InvalidateWindowPart(HWND h, const Region& part) {
    if (part.IsEmpty()) return;
    Window& w = WS().Checked(h);
    TRect client = ClientAreaInWindow(w);
    Region frame = part;
    frame.Subtract(client);
    if (!frame.IsEmpty()) InvalidateFrame(h);
    Region inner = part;
    inner.Intersect(client);
    inner.Offset(-client.Left, -client.Top);
    for (const TRect& r : inner.Rects())
        InvalidateClient(h, &r, true, true);
}

ExposureScope::ExposureScope(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    const std::vector<HWND>& list =
        w.Parent ? ws.Checked(w.Parent).Children : StateOf(ws).FTopLevel;
    FShown.reserve(list.size());
    for (HWND s : list)
        if (const Window* sw = ws.Find(s); sw && sw->Visible())
            FShown.emplace_back(s, ShownRegion(s));
    if (!w.Visible()) FShown.emplace_back(h, Region());
}

const Region* ExposureScope::Before(HWND h) const {
    for (const auto& [s, shown] : FShown)
        if (s == h) return &shown;
    return nullptr;
}

void ExposureScope::Apply() {
    WindowSystem& ws = WS();
    for (const auto& [s, before] : FShown) {
        if (!ws.Find(s)) continue;
        Region gained = ShownRegion(s);
        gained.Subtract(before);
        InvalidateWindowPart(s, gained);
    }
}

} // namespace qx::Internal
