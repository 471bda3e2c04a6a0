// Update regions, paint messages and the device contexts of windows.
#include "rtl/Exceptions.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <utility>

namespace qx {

using Internal::StateOf;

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

// Below this many children a walk over them is as quick as the index.
constexpr std::size_t IndexedChildren = 32;

ChildIndex* ChildIndexOf(Window& parent) {
    if (!parent.Index && parent.Children.size() >= IndexedChildren) {
        parent.Index = std::make_unique<ChildIndex>();
        for (HWND c : parent.Children) {
            Window& cw = WS().Checked(c);
            parent.Index->Add(c, cw.Bounds);
            cw.Indexed = cw.Bounds;
        }
    }
    return parent.Index.get();
}

void Reindex(HWND child) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(child);
    if (w.Parent)
        if (ChildIndex* index = ws.Checked(w.Parent).Index.get()) {
            index->Remove(child, w.Indexed);
            index->Add(child, w.Bounds);
        }
    w.Indexed = w.Bounds;
}

void MayNeedPaint() {
    ++StateOf(WS()).FPaintEpoch;
}

void PaintPending(Window& w) {
    SystemState& st = StateOf(WS());
    ++st.FPaintEpoch;
    if (w.InPaintSet || st.FPaintOverflow) return;
    if (st.FPaintPending.size() >= SystemState::PaintPendingMax) {
        st.FPaintOverflow = true; // the walk over all windows finds them
        return;
    }
    w.InPaintSet = true;
    st.FPaintPending.push_back(w.Self);
}

void LayoutChanged() {
    if (!WindowSystem::Running()) return;
    ++StateOf(WS()).FLayout;
    MayNeedPaint(); // what shows may need its paint now
}

// Calls visit(window) for the children of `parent` whose bounds overlap `r` (parent client
// coordinates): through the index when there is one, in z-order otherwise.
template <class Visit> void ForChildrenOverlapping(Window& parent, const TRect& r, Visit&& visit) {
    WindowSystem& ws = WS();
    if (ChildIndex* index = ChildIndexOf(parent)) {
        std::vector<HWND> found;
        if (index->ForEachOverlapping(
                r, [&](const ChildIndex::Entry& e) { found.push_back(e.Hwnd); })) {
            for (HWND c : found)
                if (Window* cw = ws.Find(c)) visit(*cw);
            return;
        }
    }
    std::vector<HWND> children = parent.Children;
    for (HWND c : children)
        if (Window* cw = ws.Find(c); cw && !Intersect(cw->Bounds, r).IsEmpty()) visit(*cw);
}

HWND TopLevelOf(HWND h) {
    WindowSystem& ws = WS();
    Window* w = &ws.Checked(h);
    while (w->Parent)
        w = &ws.Checked(w->Parent);
    return w->Self;
}

TPoint WindowOriginInBacking(HWND h) {
    WindowSystem& ws = WS();
    Window& self = ws.Checked(h);
    const std::uint64_t layout = StateOf(ws).FLayout;
    if (self.OriginLayout == layout) return self.Origin;
    Window* w = &self;
    TPoint p{0, 0};
    while (w->Parent) {
        Window& parent = ws.Checked(w->Parent);
        TRect pc = ClientAreaInWindow(parent);
        p.X += w->Bounds.Left + pc.Left;
        p.Y += w->Bounds.Top + pc.Top;
        w = &parent;
    }
    self.Origin = p;
    self.OriginLayout = layout;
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

namespace {

Region ComputeVisibleRegion(HWND h, bool wholeWindow, bool clipChildren, bool clipSiblings) {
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
        // Gathered first and cut out at once: one pass over the region, not one per child.
        TPoint co = ClientOriginInBacking(h);
        Region children;
        for (HWND c : w.Children) {
            Window& cw = ws.Checked(c);
            if (cw.Visible()) children.Unite(Offset(cw.Bounds, co.X, co.Y));
        }
        rgn.Subtract(children);
    }
    // Ancestors' client areas and siblings above, level by level.
    bool siblings = clipSiblings || (w.Style & WS_CLIPSIBLINGS);
    for (Window* cur = &w; cur->Parent;) {
        Window& parent = ws.Checked(cur->Parent);
        TPoint po = ClientOriginInBacking(parent.Self);
        TRect pc = ClientAreaInWindow(parent);
        rgn.Intersect(Bounds(po.X, po.Y, pc.Width(), pc.Height()));
        if (siblings && !rgn.IsEmpty()) {
            // Only siblings above the window and over what is left of it can cut it.
            const std::int64_t key = cur->ZKey;
            Region above;
            ForChildrenOverlapping(parent, Offset(rgn.BoundingBox(), -po.X, -po.Y),
                                   [&](Window& sw) {
                                       if (sw.ZKey < key && sw.Visible())
                                           above.Unite(Offset(sw.Bounds, po.X, po.Y));
                                   });
            rgn.Subtract(above);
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

} // namespace

Region VisibleRegion(HWND h, bool wholeWindow, bool clipChildren, bool clipSiblings) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    const std::uint64_t layout = StateOf(ws).FLayout;
    const unsigned key =
        unsigned(wholeWindow) | unsigned(clipChildren) << 1 | unsigned(clipSiblings) << 2;
    for (const Window::VisibleCache& c : w.VisibleCaches)
        if (c.Layout == layout && c.Key == key) return c.Rgn;
    Region rgn = ComputeVisibleRegion(h, wholeWindow, clipChildren, clipSiblings);
    Window::VisibleCache& c = w.VisibleCaches[w.NextVisibleCache];
    w.NextVisibleCache ^= 1;
    c = {layout, key, rgn};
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
    PaintPending(w);
    if (!allChildren && (w.Style & WS_CLIPCHILDREN)) return;
    ForChildrenOverlapping(w, r, [&](Window& cw) {
        if (!cw.Visible()) return;
        TRect part = Intersect(r, BoundsIn(cw));
        if (part.IsEmpty()) return;
        TRect cc = ClientAreaInWindow(cw);
        if (NonClientInsets(cw.Style, cw.ExStyle) != TRect{}) {
            cw.FramePending = true;
            PaintPending(cw);
        }
        TRect inChild = Offset(part, -cw.Bounds.Left - cc.Left, -cw.Bounds.Top - cc.Top);
        InvalidateClient(cw.Self, &inChild, true, allChildren);
    });
}

void InvalidateFrame(HWND h) {
    Window& w = WS().Checked(h);
    if (NonClientInsets(w.Style, w.ExStyle) != TRect{}) w.FramePending = true;
    PaintPending(w);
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
    PaintPending(parent);
    ForChildrenOverlapping(parent, pr, [&](Window& sw) {
        if (sw.Self == h || !sw.Visible()) return;
        TRect part = Intersect(pr, sw.Bounds);
        if (part.IsEmpty()) return;
        InvalidateFrame(sw.Self);
        TRect cc = ClientAreaInWindow(sw);
        TRect inChild = Offset(part, -sw.Bounds.Left - cc.Left, -sw.Bounds.Top - cc.Top);
        InvalidateClient(sw.Self, &inChild, true, true);
    });
}

void FrameChanged(HWND h) {
    InvalidateWhole(h);
    TRect c = GetClientRect(h);
    SendMessage(h, WM_SIZE, WS().Checked(h).Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(c.Width(), c.Height()));
}

namespace {

// A walk over the windows in pre-order (a parent paints before its children, whose pictures lie
// on top of it) that stops at the first window with something to paint and can go on from
// there next time: painting the N children of a window then costs N steps, not N squared.
class PaintWalk {
public:
    PaintWalk(WindowSystem& ws, SystemState::PaintCursor& cursor) : FWs(ws), FCur(cursor) {}

    void Restart() {
        FCur.Stack.clear();
        FCur.TopNext = 0;
        FCur.Last = NullWnd;
    }

    HWND Next() {
        // The window found last comes first again if its paint did not validate it.
        if (Window* w = FWs.Find(FCur.Last); w && w->Visible() && !w->Update.IsEmpty())
            return FCur.Last;
        for (;;) {
            HWND h;
            if (FCur.Stack.empty()) {
                if (FCur.TopNext >= StateOf(FWs).FTopLevel.size()) return NullWnd;
                h = StateOf(FWs).FTopLevel[FCur.TopNext++];
                Window* w = FWs.Find(h);
                if (!w || w->Minimized) continue;
            } else {
                auto& [parent, next] = FCur.Stack.back();
                Window* pw = FWs.Find(parent);
                if (!pw || next >= pw->Children.size()) {
                    FCur.Stack.pop_back();
                    continue;
                }
                h = pw->Children[next++];
            }
            if (Enter(h)) return FCur.Last = h;
        }
    }

private:
    // Paints a pending frame; true when the window's client area waits for its paint. Its
    // children are visited next.
    bool Enter(HWND h) {
        Window* w = FWs.Find(h);
        if (!w || !w->Visible() || w->Destroying) return false;
        if (w->FramePending) {
            w->FramePending = false;
            SendMessage(h, WM_NCPAINT, 1, 0);
            if (!(w = FWs.Find(h))) return false;
        }
        FCur.Stack.push_back({h, 0});
        return !w->Update.IsEmpty();
    }

    WindowSystem& FWs;
    SystemState::PaintCursor& FCur;
};

// Whether `a` paints before `b` in the walk's order: a parent before its children, siblings
// from the top of the z-order down (top-level windows too).
bool PaintsBefore(WindowSystem& ws, const Window& a, const Window& b) {
    const auto depth = [&](const Window* w) {
        int d = 0;
        for (; w->Parent; ++d)
            w = &ws.Checked(w->Parent);
        return d;
    };
    const int da = depth(&a), db = depth(&b);
    const Window* x = &a;
    const Window* y = &b;
    for (int d = da; d > db; --d)
        x = &ws.Checked(x->Parent);
    for (int d = db; d > da; --d)
        y = &ws.Checked(y->Parent);
    if (x == y) return da < db; // one holds the other
    while (x->Parent != y->Parent) {
        x = &ws.Checked(x->Parent);
        y = &ws.Checked(y->Parent);
    }
    return x->ZKey < y->ZKey;
}

// Whether the walk reaches the window: it and its ancestors shown and not being destroyed, its
// top-level window not minimized.
bool Reached(WindowSystem& ws, const Window& w) {
    const Window* cur = &w;
    for (;;) {
        if (!cur->Visible() || cur->Destroying) return false;
        if (!cur->Parent) return !cur->Minimized;
        cur = &ws.Checked(cur->Parent);
    }
}

// The walk's answer found among the windows given something to paint since the last whole
// walk: the first of them in the walk's order that it reaches. Those it does not reach leave
// the list; showing them again invalidates them again.
HWND NextPendingPaint(WindowSystem& ws, SystemState& st) {
    std::vector<HWND>& pending = st.FPaintPending;
    for (;;) {
        const std::uint64_t epoch = st.FPaintEpoch;
        Window* best = nullptr;
        for (std::size_t i = 0; i < pending.size();) {
            Window* w = ws.Find(pending[i]);
            if (!w || (w->Update.IsEmpty() && !w->FramePending) || !Reached(ws, *w)) {
                if (w) w->InPaintSet = false;
                pending[i] = pending.back();
                pending.pop_back();
                continue;
            }
            if (!best || PaintsBefore(ws, *w, *best)) best = w;
            ++i;
        }
        if (!best) {
            if (st.FPaintEpoch == epoch) st.FPaintCursor.NothingAt = epoch;
            return NullWnd;
        }
        if (!best->FramePending) return best->Self;
        // Its frame first, as the walk paints it on entering the window.
        best->FramePending = false;
        SendMessage(best->Self, WM_NCPAINT, 1, 0);
    }
}

} // namespace

HWND NextPaintWindow() {
    WindowSystem& ws = WS();
    SystemState& st = StateOf(ws);
    SystemState::PaintCursor& cur = st.FPaintCursor;
    if (cur.NothingAt == st.FPaintEpoch) return NullWnd;
    if (!st.FPaintOverflow) {
        cur.Valid = false;
        return NextPendingPaint(ws, st);
    }
    PaintWalk walk(ws, cur);
    // A walk goes on where the last one stopped only while nothing may have been invalidated
    // since: every invalidation counts (MayNeedPaint), so the windows it passed still have
    // nothing to paint, and a walk that reaches the end at an unchanged count has seen all
    // windows. Until the count changes again there is nothing to look for (checked above).
    bool resumed = cur.Valid && cur.Epoch == st.FPaintEpoch;
    if (!resumed) walk.Restart();
    for (;;) {
        const std::uint64_t epoch = st.FPaintEpoch;
        if (HWND found = walk.Next()) {
            cur.Valid = st.FPaintEpoch == epoch;
            cur.Epoch = epoch;
            return found;
        }
        if (st.FPaintEpoch == epoch) {
            cur.NothingAt = epoch;
            // Every window painted: the list of those with something to paint starts anew.
            for (HWND h : st.FPaintPending)
                if (Window* w = ws.Find(h)) w->InPaintSet = false;
            st.FPaintPending.clear();
            st.FPaintOverflow = false;
            break;
        }
        // Its own paints of frames invalidated something: once more from the start.
        if (!resumed) break;
        resumed = false;
        walk.Restart();
    }
    cur.Valid = false;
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

HDC NewWindowDC(HWND h, Region clipInBacking, TPoint originInBacking) {
    WindowSystem& ws = WS();
    Window& top = ws.Checked(TopLevelOf(h));
    auto* dc = new DeviceContext(&top.Backing, originInBacking, std::move(clipInBacking));
    StateOf(ws).FDCs[dc] = h;
    return dc;
}

} // namespace

HDC BeginPaint(HWND h, PAINTSTRUCT& ps) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    Region update = std::move(w.Update);
    bool erase = w.ErasePending;
    w.Update.Clear();
    w.ErasePending = false;
    if (w.FramePending && IsWindowVisible(h)) {
        w.FramePending = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
    }
    TPoint co = ClientOriginInBacking(h);
    Region clip = VisibleRegion(h, false, (w.Style & WS_CLIPCHILDREN) != 0, false);
    ps.RcPaint = update.BoundingBox();
    update.Offset(co.X, co.Y); // into the backing
    clip.Intersect(update);
    HDC dc = NewWindowDC(h, std::move(clip), co);
    ps.Hdc = dc;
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
    return NewWindowDC(h, std::move(vis), origin);
}

HDC GetWindowDC(HWND h) {
    return GetDCEx(h, nullptr, DCX_WINDOW | DCX_CACHE);
}

int ReleaseDC(HWND h, HDC dc) {
    WindowSystem& ws = WS();
    auto it = StateOf(ws).FDCs.find(dc);
    if (it == StateOf(ws).FDCs.end()) return 0;
    HWND owner = it->second;
    (void)h;
    ContextDrawn(owner, *dc);
    StateOf(ws).FDCs.erase(it);
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(Surface* target) {
    auto* dc = new DeviceContext(target);
    StateOf(WS()).FDCs[dc] = NullWnd;
    return dc;
}

void DeleteDC(HDC dc) {
    WindowSystem& ws = WS();
    auto it = StateOf(ws).FDCs.find(dc);
    if (it == StateOf(ws).FDCs.end()) return;
    StateOf(ws).FDCs.erase(it);
    delete dc;
}

} // namespace qx
