// Showing, hiding, moving, sizing, minimizing and maximizing windows.
#include "rtl/Strings.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <optional>

namespace qx::Internal {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

HWND TitleWindow() {
    // The desktop window shows the oldest top-level window with a caption.
    WindowSystem& ws = WS();
    // FTopLevel runs topmost first, so the walk starts at its far end. WS_CAPTION is two bits,
    // WS_BORDER and WS_DLGFRAME together; a window with the border alone gives 0x00800000 here and
    // fails the comparison.
    for (auto it = StateOf(ws).FTopLevel.rbegin(); it != StateOf(ws).FTopLevel.rend(); ++it)
        if ((ws.Checked(*it).Style & WS_CAPTION) == WS_CAPTION && !ws.Checked(*it).Owner)
            return *it;
    return NullWnd;
}

void ActivateAnother(HWND h) {
    WindowSystem& ws = WS();
    if (StateOf(ws).FActive != h) return;
    Window& w = ws.Checked(h);
    HWND next = NullWnd;
    // A visible, enabled owner comes first, even a minimized one; only without it does the walk
    // below take the topmost other window fit for activation.
    if (w.Owner && ws.Find(w.Owner)) {
        Window& o = ws.Checked(w.Owner);
        if (o.Visible() && o.Enabled()) next = w.Owner;
    }
    for (HWND t : StateOf(ws).FTopLevel) {
        if (next) break;
        Window& o = ws.Checked(t);
        if (t != h && o.Visible() && o.Enabled() && !o.Minimized) next = t;
    }
    if (next)
        SetActiveWindow(next);
    else {
        SendMessage(h, WM_NCACTIVATE, 0, 0);
        SendMessage(h, WM_ACTIVATE, WA_INACTIVE, 0);
        // The handlers just called may have activated another window, so the field is cleared only
        // while it still names h.
        if (StateOf(ws).FActive == h) StateOf(ws).FActive = NullWnd;
    }
}

void LoseInput(HWND h) {
    WindowSystem& ws = WS();
    if (StateOf(ws).FCapture && (StateOf(ws).FCapture == h || IsChild(h, StateOf(ws).FCapture)))
        ReleaseCapture();
    if (StateOf(ws).FFocus && (StateOf(ws).FFocus == h || IsChild(h, StateOf(ws).FFocus))) {
        HWND f = StateOf(ws).FFocus;
        // Cleared before the message goes out, so that a WM_KILLFOCUS handler already finds no
        // focus window.
        StateOf(ws).FFocus = NullWnd;
        SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
}

} // namespace

void TopLevelTextChanged(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (w.Parent || TitleWindow() != h) return; // a child's text (a clock's) is no title
    ws.GetBackend().SetTitle(AnsiToUtf8(w.Text));
    if (w.Icon) ws.GetBackend().SetIcon(*w.Icon);
}

// Works back from a minimized window's icon bounds to its cell, undoing the offset of 22 and 4
// that PlaceIcon adds: an icon at (26, 532) gives a cell from (4, 528) to (80, 600).
TRect IconCell(HWND h) {
    Window& w = WS().Checked(h);
    return {w.Bounds.Left - 22, w.Bounds.Top - 4, w.Bounds.Left + 54, w.Bounds.Top + 68};
}

void Show(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    w.Style |= WS_VISIBLE;
    // Cached visible regions and origins hold only for one layout count, so it moves on after the
    // style bit changes and before anything is invalidated.
    LayoutChanged();
    InvalidateWhole(h);
    if (!w.Parent) {
        if (w.Backing.Width() != w.Width() || w.Backing.Height() != w.Height()) {
            w.Backing.Resize(w.Width(), w.Height(), ColorToPixel(clWindow));
            LayoutChanged();
        }
        ws.InvalidateScreen(w.Minimized ? IconCell(h) : w.Bounds);
        TopLevelTextChanged(h);
    }
}

void Hide(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    LoseInput(h);
    if (!w.Parent && w.Minimized) ws.InvalidateScreen(IconCell(h));
    InvalidateUnder(h);
    if (w.Parent) {
        w.Style &= ~WS_VISIBLE;
        LayoutChanged();
    } else {
        // The windows below paint what they show again.
        ExposureScope exposed(h);
        // The bit is cleared between opening the scope and Apply, so that the scope can tell what
        // the window showed from what now comes into view.
        w.Style &= ~WS_VISIBLE;
        LayoutChanged();
        exposed.Apply();
        ActivateAnother(h);
    }
}

void HideForDestroy(HWND h) {
    Hide(h);
}

namespace {

// A child window that moved keeps the pixels it showed and still shows: they are copied in the
// top-level window's backing surface. `before` is what it showed, in its own coordinates.
void CopyMovedBits(HWND h, const Region& before, TPoint oldOrigin) {
    WindowSystem& ws = WS();
    Region keep = before;
    // What was shown before and is shown now, both in the window's coordinates. In a wide parent,
    // a child 100 wide moved from x = -20 to x = 10 showed 20 to 100 and now shows 0 to 100, so 20
    // to 100 is copied.
    keep.Intersect(ShownRegion(h));
    if (keep.IsEmpty()) return;
    Window& top = ws.Checked(TopLevelOf(h));
    TPoint origin = WindowOriginInBacking(h);
    TRect box = keep.BoundingBox();
    // Through a copy: the old and the new place may overlap.
    Surface bits(box.Width(), box.Height());
    DeviceContext from(&top.Backing), to(&bits);
    to.BitBlt(0, 0, box.Width(), box.Height(), from, oldOrigin.X + box.Left, oldOrigin.Y + box.Top);
    Region clip = keep;
    clip.Offset(origin.X, origin.Y);
    DeviceContext back(&top.Backing);
    back.SetClipRegion(clip);
    DeviceContext src(&bits);
    back.BitBlt(origin.X + box.Left, origin.Y + box.Top, box.Width(), box.Height(), src, 0, 0);
    if (top.Visible() && !top.Minimized)
        ws.InvalidateScreen(Offset(box, origin.X + top.Bounds.Left, origin.Y + top.Bounds.Top));
}

} // namespace

void MoveResize(HWND h, const TRect& nb, bool redraw) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    TRect old = w.Bounds;
    bool sized = old.Width() != nb.Width() || old.Height() != nb.Height();
    bool moved = old.Left != nb.Left || old.Top != nb.Top;
    bool shown = w.Visible() && !w.Minimized;
    // A move keeps the window's pixels, as the original copies the bits on the screen: only
    // what comes into view is painted, in the window and in the windows it uncovers. A new
    // size paints the window again.
    std::optional<ExposureScope> exposed;
    if (shown && redraw)
        exposed.emplace(h);
    else if (shown)
        InvalidateUnder(h);
    // Read before Bounds changes, because CopyMovedBits needs the place where the pixels still
    // lie.
    TPoint oldOrigin = w.Parent ? WindowOriginInBacking(h) : TPoint{};
    w.Bounds = nb;
    Reindex(h);
    if (!w.Parent && sized) w.Backing.Resize(nb.Width(), nb.Height(), ColorToPixel(clWindow));
    LayoutChanged();
    if (!w.Parent) {
        if (sized) InvalidateWhole(h);
        if (w.Visible()) {
            ws.InvalidateScreen(old);
            ws.InvalidateScreen(nb);
        }
    } else if (sized) {
        InvalidateWhole(h);
    } else if (exposed) {
        CopyMovedBits(h, *exposed->Before(h), oldOrigin);
    }
    if (exposed && w.Parent) {
        // The parent's part that the window no longer covers.
        Region uncovered(old);
        // A child 100 wide that moves 30 to the right leaves a strip 30 wide at its old left edge
        // for the parent to paint.
        uncovered.Subtract(nb);
        for (const TRect& r : uncovered.Rects())
            InvalidateClient(w.Parent, &r, true, false);
    }
    if (exposed) exposed->Apply();
    // Worked out before the messages go out: a WM_SIZE handler may destroy the window, hence the
    // Find before WM_MOVE. WM_MOVE carries the client area's corner, so a window at 100 with an
    // inset of 4 reports 104.
    TRect c = ClientAreaInWindow(w);
    if (sized)
        SendMessage(h, WM_SIZE, w.Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(c.Width(), c.Height()));
    if (moved && ws.Find(h))
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(nb.Left + c.Left, nb.Top + c.Top));
}

void Minimize(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (w.Parent || w.Minimized) return;
    // A maximized window's RestoreBounds already hold its normal place; saving the full-screen
    // bounds over them would lose it.
    if (!w.Maximized) w.RestoreBounds = w.Bounds;
    LoseInput(h);
    ws.InvalidateScreen(w.Bounds);
    ExposureScope exposed(h);
    w.Minimized = true;
    w.Style |= WS_VISIBLE | WS_MINIMIZE;
    LayoutChanged();
    exposed.Apply();
    // The icon gets its place only in the next composing, so the whole bottom strip is marked. On
    // a screen 600 high it starts at 524, above the cells, which start at 528.
    ws.InvalidateScreen(ws.ScreenRect().IsEmpty()
                            ? TRect{}
                            : TRect{0, ws.ScreenRect().Height() - 76, ws.ScreenRect().Width(),
                                    ws.ScreenRect().Height()});
    SendMessage(h, WM_SIZE, SIZE_MINIMIZED, 0);
    if (ws.Find(h)) ActivateAnother(h);
}

void Maximize(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (w.Parent) return;
    bool wasVisible = w.Visible();
    if (w.Minimized) {
        ws.InvalidateScreen(IconCell(h));
        w.Minimized = false;
        w.Style &= ~WS_MINIMIZE;
        w.Bounds = w.RestoreBounds;
    } else if (!w.Maximized) {
        w.RestoreBounds = w.Bounds;
    }
    w.Maximized = true;
    w.Style |= WS_MAXIMIZE;
    TRect in = NonClientInsets(w.Style, w.ExStyle);
    int f = in.Left; // the frame lies outside the screen, the caption at its top
    // With a frame of 4 on an 800 by 600 screen this gives -4, -4, 804, 604.
    TRect full{-f, -f, ws.ScreenRect().Width() + f, ws.ScreenRect().Height() + f};
    w.Bounds = TRect{}; // force the size message
    if (!wasVisible) w.Style |= WS_VISIBLE;
    LayoutChanged();
    MoveResize(h, full, true);
    if (ws.Find(h)) SetActiveWindow(h);
}

void Restore(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (w.Parent) return;
    if (w.Minimized) {
        ws.InvalidateScreen(IconCell(h));
        w.Minimized = false;
        w.Style &= ~WS_MINIMIZE;
        LayoutChanged();
        // Minimized while maximized: Maximized is still set, so Maximize takes neither of its
        // first two branches and RestoreBounds keeps the normal place.
        if (w.Maximized) {
            w.Bounds = w.RestoreBounds;
            LayoutChanged();
            Maximize(h);
            return;
        }
        // The bounds held are the icon's; against an empty rectangle MoveResize sees a change of
        // size, resizes the backing and sends WM_SIZE.
        w.Bounds = TRect{};
        LayoutChanged();
        MoveResize(h, w.RestoreBounds, true);
    } else if (w.Maximized) {
        w.Maximized = false;
        w.Style &= ~WS_MAXIMIZE;
        LayoutChanged();
        MoveResize(h, w.RestoreBounds, true);
    }
    if (!w.Visible()) Show(h);
    if (ws.Find(h)) SetActiveWindow(h);
}

} // namespace qx::Internal
