// Update regions, paint messages and the device contexts of windows.
#include "rtl/Exceptions.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>

namespace qx {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

// Bounds of window `h` in its parent's client coordinates, clipped nowhere.
TRect BoundsIn(const Window& w) {
    return w.Bounds;
}

} // namespace

namespace Internal {

HWND TopLevelOf(HWND h) {
    WindowSystem& ws = WS();
    Window* w = &ws.Checked(h);
    while (w->Parent)
        w = &ws.Checked(w->Parent);
    return w->Self;
}

TPoint WindowOriginInBacking(HWND h) {
    WindowSystem& ws = WS();
    Window* w = &ws.Checked(h);
    TPoint p{0, 0};
    while (w->Parent) {
        Window& parent = ws.Checked(w->Parent);
        TRect pc = ClientAreaInWindow(parent);
        p.X += w->Bounds.Left + pc.Left;
        p.Y += w->Bounds.Top + pc.Top;
        w = &parent;
    }
    return p;
}

TPoint ClientOriginInBacking(HWND h) {
    TPoint p = WindowOriginInBacking(h);
    TRect c = ClientAreaInWindow(WS().Checked(h));
    return {p.X + c.Left, p.Y + c.Top};
}

TPoint WindowOriginOnScreen(HWND h) {
    Window& top = WS().Checked(TopLevelOf(h));
    TPoint p = WindowOriginInBacking(h);
    return {p.X + top.Bounds.Left, p.Y + top.Bounds.Top};
}

TPoint ClientOriginOnScreen(HWND h) {
    Window& top = WS().Checked(TopLevelOf(h));
    TPoint p = ClientOriginInBacking(h);
    return {p.X + top.Bounds.Left, p.Y + top.Bounds.Top};
}

Region VisibleRegion(HWND h, bool wholeWindow, bool clipChildren, bool clipSiblings) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (!IsWindowVisible(h)) return {};
    Window& top = ws.Checked(TopLevelOf(h));
    if (top.Minimized) return {};
    TPoint wo = WindowOriginInBacking(h);
    TRect area = wholeWindow ? Bounds(wo.X, wo.Y, w.Width(), w.Height())
                             : Offset(ClientAreaInWindow(w), wo.X, wo.Y);
    Region rgn(area);
    // Children of this window.
    if (clipChildren) {
        TPoint co = ClientOriginInBacking(h);
        for (HWND c : w.Children) {
            Window& cw = ws.Checked(c);
            if (cw.Visible()) rgn.Subtract(Offset(cw.Bounds, co.X, co.Y));
        }
    }
    // Ancestors' client areas and siblings above, level by level.
    bool siblings = clipSiblings || (w.Style & WS_CLIPSIBLINGS);
    for (Window* cur = &w; cur->Parent;) {
        Window& parent = ws.Checked(cur->Parent);
        TPoint po = ClientOriginInBacking(parent.Self);
        TRect pc = ClientAreaInWindow(parent);
        rgn.Intersect(Bounds(po.X, po.Y, pc.Width(), pc.Height()));
        if (siblings) {
            for (HWND s : parent.Children) {
                if (s == cur->Self) break;
                Window& sw = ws.Checked(s);
                if (sw.Visible()) rgn.Subtract(Offset(sw.Bounds, po.X, po.Y));
            }
        }
        cur = &parent;
        siblings = (cur->Style & WS_CLIPSIBLINGS) != 0;
    }
    rgn.Intersect(top.Backing.BoundsRect());
    // Nothing is drawn where other windows or the screen's edge hide the window: that part is
    // painted when it comes into view.
    rgn.Intersect(ShownRegion(top.Self));
    return rgn;
}

void InvalidateClient(HWND h, const TRect* rect, bool erase, bool allChildren) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    TRect client = GetClientRect(h);
    TRect r = rect ? Intersect(*rect, client) : client;
    if (r.IsEmpty()) return;
    w.Update.Unite(r);
    w.ErasePending |= erase;
    if (!allChildren && (w.Style & WS_CLIPCHILDREN)) return;
    for (HWND c : w.Children) {
        Window& cw = ws.Checked(c);
        if (!cw.Visible()) continue;
        TRect part = Intersect(r, BoundsIn(cw));
        if (part.IsEmpty()) continue;
        TRect cc = ClientAreaInWindow(cw);
        if (NonClientInsets(cw.Style, cw.ExStyle) != TRect{}) cw.FramePending = true;
        TRect inChild = Offset(part, -cw.Bounds.Left - cc.Left, -cw.Bounds.Top - cc.Top);
        InvalidateClient(c, &inChild, true, allChildren);
    }
}

void InvalidateFrame(HWND h) {
    Window& w = WS().Checked(h);
    if (NonClientInsets(w.Style, w.ExStyle) != TRect{}) w.FramePending = true;
}

void InvalidateWhole(HWND h) {
    InvalidateFrame(h);
    InvalidateClient(h, nullptr, true, true);
}

void InvalidateUnder(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (!w.Parent) {
        ws.InvalidateScreen(w.Bounds);
        return;
    }
    Window& parent = ws.Checked(w.Parent);
    if (!parent.Visible()) return;
    TRect r = w.Bounds;
    // The parent and every sibling under the window paint that area again.
    TRect client = GetClientRect(parent.Self);
    TRect pr = Intersect(r, client);
    if (pr.IsEmpty()) return;
    parent.Update.Unite(pr);
    parent.ErasePending = true;
    for (HWND s : parent.Children) {
        if (s == h) continue;
        Window& sw = ws.Checked(s);
        if (!sw.Visible()) continue;
        TRect part = Intersect(pr, sw.Bounds);
        if (part.IsEmpty()) continue;
        InvalidateFrame(s);
        TRect cc = ClientAreaInWindow(sw);
        TRect inChild = Offset(part, -sw.Bounds.Left - cc.Left, -sw.Bounds.Top - cc.Top);
        InvalidateClient(s, &inChild, true, true);
    }
}

void FrameChanged(HWND h) {
    InvalidateWhole(h);
    TRect c = GetClientRect(h);
    SendMessage(h, WM_SIZE, WS().Checked(h).Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(c.Width(), c.Height()));
}

HWND NextPaintWindow() {
    WindowSystem& ws = WS();
    // Pre-order: a parent paints before its children, whose pictures lie on top of it.
    struct Walker {
        WindowSystem& ws;
        HWND Visit(HWND h) {
            Window* w = ws.Find(h);
            if (!w || !w->Visible() || w->Destroying) return NullWnd;
            if (w->FramePending) {
                w->FramePending = false;
                SendMessage(h, WM_NCPAINT, 1, 0);
                if (!(w = ws.Find(h))) return NullWnd;
            }
            if (!w->Update.IsEmpty()) return h;
            std::vector<HWND> children = w->Children;
            for (HWND c : children)
                if (HWND found = Visit(c)) return found;
            return NullWnd;
        }
    } walker{ws};
    std::vector<HWND> tops = ws.FTopLevel;
    for (HWND t : tops) {
        Window* w = ws.Find(t);
        if (!w || w->Minimized) continue;
        if (HWND found = walker.Visit(t)) return found;
    }
    return NullWnd;
}

void ContextDrawn(HWND h, const DeviceContext& dc) {
    WindowSystem& ws = WS();
    Window* w = ws.Find(h);
    if (!w) return;
    Window& top = ws.Checked(TopLevelOf(h));
    if (!top.Visible() || top.Minimized) return;
    // Only what the context drew changes on the screen, not all it could have drawn on.
    TRect box = dc.DrawnBounds();
    if (!box.IsEmpty()) ws.InvalidateScreen(Offset(box, top.Bounds.Left, top.Bounds.Top));
}

} // namespace Internal

using namespace Internal;

bool InvalidateRect(HWND h, const TRect* rect, bool erase) {
    if (!IsWindow(h)) return false;
    InvalidateClient(h, rect, erase, false);
    return true;
}

bool InvalidateRgn(HWND h, const Region& rgn, bool erase) {
    if (!IsWindow(h)) return false;
    for (const TRect& r : rgn.Rects())
        InvalidateClient(h, &r, erase, false);
    return true;
}

bool ValidateRect(HWND h, const TRect* rect) {
    Window* w = WS().Find(h);
    if (!w) return false;
    if (rect)
        w->Update.Subtract(*rect);
    else
        w->Update.Clear();
    if (w->Update.IsEmpty()) w->ErasePending = false;
    return true;
}

bool GetUpdateRect(HWND h, TRect* rect) {
    Window& w = WS().Checked(h);
    TRect box = w.Update.BoundingBox();
    if (rect) *rect = box;
    return !box.IsEmpty();
}

bool UpdateWindow(HWND h) {
    Window* w = WS().Find(h);
    if (!w) return false;
    if (w->FramePending && IsWindowVisible(h)) {
        w->FramePending = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
        if (!(w = WS().Find(h))) return true;
    }
    if (!w->Update.IsEmpty() && IsWindowVisible(h)) SendMessage(h, WM_PAINT);
    return true;
}

namespace {

HDC NewWindowDC(HWND h, const Region& clipInBacking, TPoint originInBacking) {
    WindowSystem& ws = WS();
    Window& top = ws.Checked(TopLevelOf(h));
    auto* dc = new DeviceContext(&top.Backing, originInBacking, clipInBacking);
    ws.FDCs[dc] = h;
    return dc;
}

} // namespace

HDC BeginPaint(HWND h, PAINTSTRUCT& ps) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    Region update = w.Update;
    bool erase = w.ErasePending;
    w.Update.Clear();
    w.ErasePending = false;
    if (w.FramePending && IsWindowVisible(h)) {
        w.FramePending = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
    }
    TPoint co = ClientOriginInBacking(h);
    Region clip = VisibleRegion(h, false, (w.Style & WS_CLIPCHILDREN) != 0, false);
    Region inBacking = update;
    inBacking.Offset(co.X, co.Y);
    clip.Intersect(inBacking);
    HDC dc = NewWindowDC(h, clip, co);
    ps.Hdc = dc;
    ps.RcPaint = update.BoundingBox();
    ps.Erase = erase;
    if (erase) ps.Erase = SendMessage(h, WM_ERASEBKGND, WPARAM(dc), 0) == 0;
    return dc;
}

void EndPaint(HWND h, const PAINTSTRUCT& ps) {
    ReleaseDC(h, ps.Hdc);
}

HDC GetDC(HWND h) {
    Window& w = WS().Checked(h);
    DWORD flags = DCX_CACHE;
    if (w.Style & WS_CLIPCHILDREN) flags |= DCX_CLIPCHILDREN;
    if (w.Style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
    return GetDCEx(h, nullptr, flags);
}

HDC GetDCEx(HWND h, const Region* clip, DWORD flags) {
    Window& w = WS().Checked(h);
    bool whole = flags & DCX_WINDOW;
    bool clipChildren = (flags & DCX_CLIPCHILDREN) && !(flags & DCX_PARENTCLIP);
    bool clipSiblings = (flags & DCX_CLIPSIBLINGS) != 0;
    Region vis = VisibleRegion(h, whole, clipChildren, clipSiblings);
    TPoint origin = whole ? WindowOriginInBacking(h) : ClientOriginInBacking(h);
    if (clip) {
        Region c = *clip;
        c.Offset(origin.X, origin.Y);
        vis.Intersect(c);
    }
    (void)w;
    return NewWindowDC(h, vis, origin);
}

HDC GetWindowDC(HWND h) {
    return GetDCEx(h, nullptr, DCX_WINDOW | DCX_CACHE);
}

int ReleaseDC(HWND h, HDC dc) {
    WindowSystem& ws = WS();
    auto it = ws.FDCs.find(dc);
    if (it == ws.FDCs.end()) return 0;
    HWND owner = it->second;
    (void)h;
    ContextDrawn(owner, *dc);
    ws.FDCs.erase(it);
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(Surface* target) {
    auto* dc = new DeviceContext(target);
    WS().FDCs[dc] = NullWnd;
    return dc;
}

void DeleteDC(HDC dc) {
    WindowSystem& ws = WS();
    auto it = ws.FDCs.find(dc);
    if (it == ws.FDCs.end()) return;
    ws.FDCs.erase(it);
    delete dc;
}

} // namespace qx
