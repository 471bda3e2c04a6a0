// Showing, hiding, moving, sizing, minimizing and maximizing windows.
#include "rtl/Strings.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

namespace qx::Internal {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

HWND TitleWindow() {
    // The desktop window shows the oldest top-level window with a caption.
    WindowSystem& ws = WS();
    for (auto it = ws.FTopLevel.rbegin(); it != ws.FTopLevel.rend(); ++it)
        if ((ws.Checked(*it).Style & WS_CAPTION) == WS_CAPTION && !ws.Checked(*it).Owner)
            return *it;
    return NullWnd;
}

void ActivateAnother(HWND h) {
    WindowSystem& ws = WS();
    if (ws.FActive != h) return;
    Window& w = ws.Checked(h);
    HWND next = NullWnd;
    if (w.Owner && ws.Find(w.Owner)) {
        Window& o = ws.Checked(w.Owner);
        if (o.Visible() && o.Enabled()) next = w.Owner;
    }
    for (HWND t : ws.FTopLevel) {
        if (next) break;
        Window& o = ws.Checked(t);
        if (t != h && o.Visible() && o.Enabled() && !o.Minimized) next = t;
    }
    if (next)
        SetActiveWindow(next);
    else {
        SendMessage(h, WM_NCACTIVATE, 0, 0);
        SendMessage(h, WM_ACTIVATE, WA_INACTIVE, 0);
        if (ws.FActive == h) ws.FActive = NullWnd;
    }
}

void LoseInput(HWND h) {
    WindowSystem& ws = WS();
    if (ws.FCapture && (ws.FCapture == h || IsChild(h, ws.FCapture))) ReleaseCapture();
    if (ws.FFocus && (ws.FFocus == h || IsChild(h, ws.FFocus))) {
        HWND f = ws.FFocus;
        ws.FFocus = NullWnd;
        SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
}

} // namespace

void TopLevelTextChanged(HWND h) {
    WindowSystem& ws = WS();
    if (TitleWindow() != h) return;
    Window& w = ws.Checked(h);
    ws.GetBackend().SetTitle(AnsiToUtf8(w.Text));
    if (w.Icon) ws.GetBackend().SetIcon(*w.Icon);
}

TRect IconCell(HWND h) {
    Window& w = WS().Checked(h);
    return {w.Bounds.Left - 22, w.Bounds.Top - 4, w.Bounds.Left + 54, w.Bounds.Top + 68};
}

void Show(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    w.Style |= WS_VISIBLE;
    InvalidateWhole(h);
    if (!w.Parent) {
        if (w.Backing.Width() != w.Width() || w.Backing.Height() != w.Height())
            w.Backing.Resize(w.Width(), w.Height(), ColorToPixel(clWindow));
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
    w.Style &= ~WS_VISIBLE;
    if (!w.Parent) ActivateAnother(h);
}

void HideForDestroy(HWND h) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    LoseInput(h);
    if (!w.Parent && w.Minimized) ws.InvalidateScreen(IconCell(h));
    InvalidateUnder(h);
    w.Style &= ~WS_VISIBLE;
    if (!w.Parent) ActivateAnother(h);
}

void MoveResize(HWND h, const TRect& nb, bool redraw) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    TRect old = w.Bounds;
    bool sized = old.Width() != nb.Width() || old.Height() != nb.Height();
    bool moved = old.Left != nb.Left || old.Top != nb.Top;
    if (w.Visible() && !w.Minimized) InvalidateUnder(h);
    w.Bounds = nb;
    Reindex(h);
    if (!w.Parent) {
        if (sized) w.Backing.Resize(nb.Width(), nb.Height(), ColorToPixel(clWindow));
        if (sized || redraw) InvalidateWhole(h);
        if (w.Visible()) ws.InvalidateScreen(nb);
    } else if (redraw || sized) {
        InvalidateWhole(h);
    }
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
    if (!w.Maximized) w.RestoreBounds = w.Bounds;
    LoseInput(h);
    ws.InvalidateScreen(w.Bounds);
    w.Minimized = true;
    w.Style |= WS_VISIBLE | WS_MINIMIZE;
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
    TRect full{-f, -f, ws.ScreenRect().Width() + f, ws.ScreenRect().Height() + f};
    w.Bounds = TRect{}; // force the size message
    if (!wasVisible) w.Style |= WS_VISIBLE;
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
        if (w.Maximized) {
            w.Bounds = w.RestoreBounds;
            Maximize(h);
            return;
        }
        w.Bounds = TRect{};
        MoveResize(h, w.RestoreBounds, true);
    } else if (w.Maximized) {
        w.Maximized = false;
        w.Style &= ~WS_MAXIMIZE;
        MoveResize(h, w.RestoreBounds, true);
    }
    if (!w.Visible()) Show(h);
    if (ws.Find(h)) SetActiveWindow(h);
}

} // namespace qx::Internal
