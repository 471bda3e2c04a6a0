// Window classes, creation and destruction, the window tree, geometry, visibility.
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "win/NonClient.h"
#include "win/Window.h"
#include "win/WindowSystem.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <optional>

namespace qx {

using Internal::StateOf;

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

// The list `w` stands in, topmost first. It follows `w.Parent` as it is now, so a change of parent
// has to take the window out of its old list first.
std::vector<HWND>& SiblingList(Window& w) {
    return w.Parent ? WS().Checked(w.Parent).Children : StateOf(WS()).FTopLevel;
}

// Smaller keys are nearer the top: each sibling list is kept sorted by ascending ZKey, which lets
// PlaceOf search by halves.
std::int64_t KeyOf(HWND h) {
    return WS().Checked(h).ZKey;
}

// The place of `h` in its sibling list, by its key; list.end() when it is not there.
std::vector<HWND>::iterator PlaceOf(std::vector<HWND>& list, HWND h) {
    // Checked throws for a stale handle, so a window must leave its list before it is freed, or
    // later searches here fail on it.
    const std::int64_t key = KeyOf(h);
    auto it =
        std::partition_point(list.begin(), list.end(), [key](HWND x) { return KeyOf(x) < key; });
    // The search stops at the first key not below that of `h`. For a window of another list that
    // is some other window, hence the comparison.
    return it != list.end() && *it == h ? it : list.end();
}

// Room between the keys of neighbours, so that most insertions need no renumbering.
constexpr std::int64_t KeyGap = std::int64_t(1) << 16;

// Puts `h`, which must not be in `list` at the time, before `at` and gives it a key that keeps the
// order. The first window gets 0, one put above it -65536, one put below it 65536.
void InsertSibling(std::vector<HWND>& list, std::vector<HWND>::iterator at, HWND h) {
    Window& w = WS().Checked(h);
    const bool first = at == list.begin(), last = at == list.end();
    if (first && last)
        w.ZKey = 0;
    else if (first)
        w.ZKey = KeyOf(list.front()) - KeyGap;
    else if (last)
        w.ZKey = KeyOf(list.back()) + KeyGap;
    else {
        const std::int64_t above = KeyOf(*(at - 1)), below = KeyOf(*at);
        if (below - above > 1) {
            // Halfway between the neighbours: between -65536 and 0 the key is -32768. Sixteen
            // insertions that keep halving the same gap bring it down to 1, and the next one
            // renumbers.
            w.ZKey = above + (below - above) / 2;
        } else {
            // No room left between the two: the whole list is numbered again.
            at = list.insert(at, h);
            // Keys become 65536, 131072 and so on in list order. `h` is already in its place but
            // has no fitting key until the loop is through, so nothing may search the list before
            // that.
            std::int64_t key = 0;
            for (HWND x : list)
                WS().Checked(x).ZKey = (key += KeyGap);
            Internal::LayoutChanged();
            Internal::MayNeedPaint();
            return;
        }
    }
    list.insert(at, h);
    Internal::LayoutChanged();
    Internal::MayNeedPaint();
}

// Into the sibling list of its parent (or the top-level list), on top, and into the index.
void Link(Window& w) {
    std::vector<HWND>& list = SiblingList(w);
    InsertSibling(list, list.begin(), w.Self);
    if (w.Parent)
        if (ChildIndex* index = WS().Checked(w.Parent).Index.get()) index->Add(w.Self, w.Bounds);
    w.Indexed = w.Bounds;
}

// Undoes Link. It must run while Parent, ZKey and Indexed still have the values Link or a later
// update gave them, as they tell where the window is filed. The index entry is removed by Indexed,
// the rectangle it was filed under, not by Bounds.
void Unlink(Window& w) {
    std::vector<HWND>& list = SiblingList(w);
    auto it = PlaceOf(list, w.Self);
    if (it != list.end()) list.erase(it);
    if (w.Parent)
        if (ChildIndex* index = WS().Checked(w.Parent).Index.get())
            index->Remove(w.Self, w.Indexed);
    Internal::LayoutChanged();
    Internal::MayNeedPaint();
}

} // namespace

// SetWindowProc and DestroyWindow compare the shared pointers, not the functions inside: two calls
// with the same function give procedures that count as different.
WNDPROC MakeWndProc(WndProcFn fn) {
    return std::make_shared<const WndProcFn>(std::move(fn));
}

// Class names ignore case, as the key is the upper-case name. A second registration under the same
// name returns false and leaves the first one in force.
bool RegisterClass(const WNDCLASS& cls) {
    auto& classes = StateOf(WS()).FClasses;
    String key = AnsiUpperCase(cls.ClassName);
    if (classes.count(key)) return false;
    classes[key] = cls;
    return true;
}

bool IsClassRegistered(const String& className) {
    return StateOf(WS()).FClasses.count(AnsiUpperCase(className)) != 0;
}

// Makes the window hidden, links it on top of its siblings, then sends WM_NCCREATE, WM_CREATE,
// WM_SIZE and WM_MOVE, and shows it last. Throws for an unknown class or a child without a live
// parent; returns null when a handler refuses or destroys the window.
HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, void* createParams,
                    HWND owner) {
    WindowSystem& ws = WS();
    auto it = StateOf(ws).FClasses.find(AnsiUpperCase(className));
    if (it == StateOf(ws).FClasses.end())
        throw EInvalidOperation("unknown window class " + className);
    if (style & WS_CHILD) {
        if (!ws.Find(parent)) throw EInvalidOperation("child window without a valid parent");
    } else {
        parent = NullWnd;
        if (owner && !ws.Find(owner)) owner = NullWnd;
    }
    auto w = std::make_unique<Window>();
    w->Parent = parent;
    w->Owner = owner;
    // The pointer stays good while more classes are registered, since a std::map does not move its
    // elements.
    w->Class = &it->second;
    w->Proc = it->second.WndProc;
    // Held back until the end: ShowWindow does its work only for a window that is not visible yet.
    // The handlers still see the full style in the CREATESTRUCT.
    w->Style = style & ~WS_VISIBLE;
    w->ExStyle = exStyle;
    w->Text = windowName;
    w->Bounds = Bounds(x, y, std::max(0, width), std::max(0, height));
    w->RestoreBounds = w->Bounds;
    HWND h = ws.NewWindow(std::move(w));
    Window& win = ws.Checked(h);
    // Above its owner's other windows: a new top-level window goes on top.
    Link(win);
    // Only top-level windows own a backing surface; child windows are drawn into that of their
    // top-level window.
    if (!parent) win.Backing.Resize(win.Width(), win.Height(), ColorToPixel(clWindow));
    win.FramePending = true;
    // The update region is in client coordinates, so it starts at (0, 0) and has the size of the
    // client area without the frame.
    win.Update.Set(Bounds(0, 0, ClientAreaInWindow(win).Width(), ClientAreaInWindow(win).Height()));
    win.ErasePending = true;
    Internal::PaintPending(win);
    Internal::LayoutChanged(); // its backing

    CREATESTRUCT cs;
    cs.CreateParams = createParams;
    cs.Parent = parent;
    cs.X = x;
    cs.Y = y;
    cs.Width = width;
    cs.Height = height;
    cs.Style = style;
    cs.ExStyle = exStyle;
    cs.WindowName = windowName;
    cs.ClassName = className;
    // A result of 0 refuses the window. When the handler has destroyed it already, the test fails
    // and the next one returns null without sending WM_CREATE.
    if (SendMessage(h, WM_NCCREATE, 0, LPARAM(&cs)) == 0 && ws.Find(h)) {
        DestroyWindow(h);
        return NullWnd;
    }
    // WM_CREATE refuses with -1, not 0. From here on each message may destroy the window, so the
    // handle is looked up again before each further step.
    if (!ws.Find(h) || SendMessage(h, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        if (ws.Find(h)) DestroyWindow(h);
        return NullWnd;
    }
    if (!ws.Find(h)) return NullWnd;
    TRect client = ClientAreaInWindow(ws.Checked(h));
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    // WM_MOVE reports the origin of the client area: with x = 100 and a frame 4 pixels wide on the
    // left it says 104.
    if (ws.Find(h)) SendMessage(h, WM_MOVE, 0, MAKELPARAM(x + client.Left, y + client.Top));
    if ((style & WS_VISIBLE) && ws.Find(h)) ShowWindow(h, SW_SHOW);
    return ws.Find(h) ? h : NullWnd;
}

// Takes down owned windows, then this one: hidden, capture released, WM_DESTROY, its children,
// WM_NCDESTROY, and last the bookkeeping. Handlers run in between, so the handle is looked up
// again after them. False for a stale handle or a window already being destroyed.
bool DestroyWindow(HWND h) {
    WindowSystem& ws = WS();
    Window* w = ws.Find(h);
    if (!w || w->Destroying) return false;
    // A handler that calls DestroyWindow on the same window again gets false instead of starting a
    // second teardown.
    w->Destroying = true;
    // Owned top-level windows go first.
    std::vector<HWND> owned;
    // Collected first, because each destruction takes a window out of FTopLevel and would upset a
    // loop over it.
    for (HWND t : StateOf(ws).FTopLevel)
        if (Window* o = ws.Find(t); o && o->Owner == h) owned.push_back(t);
    for (HWND t : owned)
        DestroyWindow(t);

    if (w->Visible()) Internal::HideForDestroy(h);
    // Done while the children are still linked: IsChild climbs the parent links to see whether the
    // capture lies inside this window.
    if (StateOf(ws).FCapture == h || IsChild(h, StateOf(ws).FCapture)) ReleaseCapture();
    SendMessage(h, WM_DESTROY);
    // Children after the parent's WM_DESTROY, as the original does.
    if ((w = ws.Find(h))) {
        // A copy, since each child removes itself from `w->Children` as it goes.
        std::vector<HWND> children = w->Children;
        for (HWND c : children)
            DestroyWindow(c);
    }
    if (!(w = ws.Find(h))) return true;
    SendMessage(h, WM_NCDESTROY);
    if (!(w = ws.Find(h))) return true;

    Internal::ForgetWindow(h);
    // Before FreeWindow, because finding the place in the sibling list needs a live handle.
    Unlink(*w);
    // A window that dies with a replaced procedure gives back the hook SetWindowProc counted for
    // it.
    if (w->Proc != w->Class->WndProc && StateOf(ws).FHooks > 0) --StateOf(ws).FHooks;
    ws.FreeWindow(h);
    return true;
}

// Asks Running first, so it answers false also when no window system is up.
bool IsWindow(HWND h) {
    return WindowSystem::Running() && WS().Find(h) != nullptr;
}

WNDPROC GetWindowProc(HWND h) {
    return WS().Checked(h).Proc;
}

// Returns the previous procedure, which the new one can pass messages on to through
// CallWindowProc. FHooks counts windows whose procedure differs from their class's, not
// replacements: class to own adds one, own to another own adds nothing, back to the class's takes
// one off.
WNDPROC SetWindowProc(HWND h, WNDPROC proc) {
    Window& w = WS().Checked(h);
    WNDPROC old = w.Proc;
    bool wasHooked = old != w.Class->WndProc, hooked = proc != w.Class->WndProc;
    if (hooked && !wasHooked) ++StateOf(WS()).FHooks;
    if (!hooked && wasHooked && StateOf(WS()).FHooks > 0) --StateOf(WS()).FHooks;
    w.Proc = std::move(proc);
    return old;
}

LRESULT CallWindowProc(const WNDPROC& proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Both a null pointer and an empty function inside it fall back to the default handling.
    if (!proc || !*proc) return DefWindowProc(h, msg, wp, lp);
    return (*proc)(h, msg, wp, lp);
}

DWORD GetWindowStyle(HWND h) {
    return WS().Checked(h).Style;
}

void SetWindowStyle(HWND h, DWORD style) {
    Window& w = WS().Checked(h);
    // These bits go with other work (messages, focus, sibling lists) done by ShowWindow,
    // EnableWindow and SetParent, so they are kept from the old style. Passing a style without
    // WS_VISIBLE does not hide the window.
    DWORD keep = w.Style & (WS_VISIBLE | WS_DISABLED | WS_CHILD);
    DWORD old = w.Style;
    w.Style = (style & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD)) | keep;
    Internal::LayoutChanged();
    // The frame is worked out again only when its thickness differs on some side.
    if (NonClientInsets(old, w.ExStyle) != NonClientInsets(w.Style, w.ExStyle))
        Internal::FrameChanged(h);
}

DWORD GetWindowExStyle(HWND h) {
    return WS().Checked(h).ExStyle;
}

void SetWindowExStyle(HWND h, DWORD exStyle) {
    Window& w = WS().Checked(h);
    DWORD old = w.ExStyle;
    w.ExStyle = exStyle;
    Internal::LayoutChanged();
    if (NonClientInsets(w.Style, old) != NonClientInsets(w.Style, w.ExStyle))
        Internal::FrameChanged(h);
}

void* GetWindowUserData(HWND h) {
    return WS().Checked(h).UserData;
}
void SetWindowUserData(HWND h, void* data) {
    WS().Checked(h).UserData = data;
}
String GetClassName(HWND h) {
    return WS().Checked(h).Class->ClassName;
}
String GetWindowText(HWND h) {
    return WS().Checked(h).Text;
}

void SetWindowText(HWND h, const String& text) {
    Window& w = WS().Checked(h);
    if (w.Text == text) return;
    w.Text = text;
    // In the Windows API WS_CAPTION is two bits, one of them WS_BORDER, so all of them must be
    // set; a plain border shows no title.
    if (!w.IsChild() && (w.Style & WS_CAPTION) == WS_CAPTION) Internal::InvalidateFrame(h);
    Internal::TopLevelTextChanged(h);
}

void SetWindowIcon(HWND h, std::shared_ptr<const IconImage> icon) {
    Window& w = WS().Checked(h);
    w.Icon = std::move(icon);
    if (w.Minimized) WS().InvalidateScreen(Internal::IconCell(h));
    Internal::TopLevelTextChanged(h);
}

// For a top-level window this is the owner, not null, unless it has none.
HWND GetParent(HWND h) {
    Window& w = WS().Checked(h);
    return w.IsChild() ? w.Parent : w.Owner;
}

HWND GetOwner(HWND h) {
    return WS().Checked(h).Owner;
}

// Moves the window with its children into another sibling list, on top, or to the top level when
// `newParent` is null. Bounds keeps its numbers without conversion. Returns the former parent.
HWND SetParent(HWND h, HWND newParent) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    HWND old = w.Parent;
    if (newParent == old) return old;
    // A loop in the parent links would keep walks such as IsChild from ever ending.
    if (newParent && (newParent == h || IsChild(h, newParent)))
        throw EInvalidOperation("a window cannot become a child of itself");
    bool visible = w.Visible();
    // Once here for the old place and once more below for the new one, as what lies under the
    // window depends on its parent.
    if (visible) Internal::InvalidateUnder(h);
    // A top-level window that becomes a child uncovers the windows that were under it.
    std::optional<Internal::ExposureScope> exposed;
    // Must begin before Unlink, while the other windows still show what they did with this one on
    // top of them.
    if (visible && !old) exposed.emplace(h);
    Unlink(w);
    w.Parent = newParent;
    Link(w);
    if (newParent) {
        w.Style |= WS_CHILD;
        // A child draws into its top-level window's surface, so its own is let go; the other
        // branch makes a fresh one.
        w.Backing = Surface();
    } else {
        w.Style &= ~WS_CHILD;
        w.Backing.Resize(w.Width(), w.Height(), ColorToPixel(clWindow));
    }
    Internal::LayoutChanged();
    Internal::InvalidateWhole(h);
    if (visible) Internal::InvalidateUnder(h);
    if (exposed) exposed->Apply();
    return old;
}

HWND GetWindow(HWND h, int relation) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (relation == GW_CHILD) return w.Children.empty() ? NullWnd : w.Children.front();
    if (relation == GW_OWNER) return w.Owner;
    std::vector<HWND>& list = SiblingList(w);
    auto it = PlaceOf(list, h);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // Next means lower in the z-order, previous means higher; null at either end.
    case GW_HWNDNEXT: return (it + 1) != list.end() ? *(it + 1) : NullWnd;
    case GW_HWNDPREV: return it != list.begin() ? *(it - 1) : NullWnd;
    default: return NullWnd;
    }
}

// A copy, so the caller may create or destroy children while going through it.
std::vector<HWND> GetChildren(HWND h) {
    return WS().Checked(h).Children;
}
std::vector<HWND> GetTopLevelWindows() {
    return StateOf(WS()).FTopLevel;
}

// True at any depth below `parent`, but not for the window itself, and false for a stale `h`.
bool IsChild(HWND parent, HWND h) {
    WindowSystem& ws = WS();
    for (Window* w = ws.Find(h); w && w->Parent; w = ws.Find(w->Parent))
        if (w->Parent == parent) return true;
    return false;
}

TRect GetWindowBounds(HWND h) {
    return WS().Checked(h).Bounds;
}

TRect GetClientRect(HWND h) {
    TRect c = ClientAreaInWindow(WS().Checked(h));
    return {0, 0, c.Width(), c.Height()};
}

TRect GetWindowRect(HWND h) {
    Window& w = WS().Checked(h);
    TPoint o = Internal::WindowOriginOnScreen(h);
    return Bounds(o.X, o.Y, w.Width(), w.Height());
}

TPoint ClientToScreen(HWND h, TPoint p) {
    TPoint o = Internal::ClientOriginOnScreen(h);
    return {p.X + o.X, p.Y + o.Y};
}

TPoint ScreenToClient(HWND h, TPoint p) {
    TPoint o = Internal::ClientOriginOnScreen(h);
    return {p.X - o.X, p.Y - o.Y};
}

// A null handle on either side stands for the screen. With client origins at (100, 50) and (120,
// 80), the point (30, 40) is (130, 90) on the screen and becomes (10, 10).
TPoint MapWindowPoint(HWND from, HWND to, TPoint p) {
    if (from) p = ClientToScreen(from, p);
    if (to) p = ScreenToClient(to, p);
    return p;
}

// The window rectangle around a wanted client area. With insets of 4, 23, 4 and 4, a client of (0,
// 0, 200, 100) gives (-4, -23, 204, 104).
TRect AdjustWindowRectEx(TRect client, DWORD style, DWORD exStyle) {
    TRect in = NonClientInsets(style, exStyle);
    return {client.Left - in.Left, client.Top - in.Top, client.Right + in.Right,
            client.Bottom + in.Bottom};
}

bool SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (flags & SWP_SHOWWINDOW)
        return ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) return ShowWindow(h, SW_HIDE);
    TRect nb = w.Bounds;
    // Starting from the current bounds, each part is replaced unless its flag keeps it. Bounds
    // (10, 20, 110, 70) with SWP_NOMOVE, cx = 80 and cy = -5 become (10, 20, 90, 20).
    if (!(flags & SWP_NOMOVE)) nb = Bounds(x, y, nb.Width(), nb.Height());
    if (!(flags & SWP_NOSIZE))
        nb.Right = nb.Left + std::max(0, cx), nb.Bottom = nb.Top + std::max(0, cy);
    bool zorder = !(flags & SWP_NOZORDER);
    if (zorder) {
        // What a window shows more than before (the raised window, or those it went below)
        // is painted again.
        Internal::ExposureScope exposed(h);
        std::vector<HWND>& list = SiblingList(w);
        // Taken out before `insertAfter` is looked up, so that the place found fits the shortened
        // list. The child index stays as it is, since the bounds do not change here.
        if (auto it = PlaceOf(list, h); it != list.end()) list.erase(it);
        if (insertAfter == HWND_BOTTOM)
            InsertSibling(list, list.end(), h);
        else if (insertAfter == HWND_TOP || !insertAfter || !ws.Find(insertAfter))
            InsertSibling(list, list.begin(), h);
        else {
            auto it = PlaceOf(list, insertAfter);
            // Directly below `insertAfter`. When that is no sibling, or is `h` itself, which has
            // just been taken out, the window goes on top.
            InsertSibling(list, it == list.end() ? list.begin() : it + 1, h);
        }
        exposed.Apply();
        if (w.Visible() && !w.Parent) WS().InvalidateScreen(w.Bounds);
    }
    if (nb == w.Bounds) return true;
    Internal::MoveResize(h, nb, !(flags & SWP_NOREDRAW));
    return true;
}

bool MoveWindow(HWND h, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(h, NullWnd, x, y, width, height,
                        UINT(SWP_NOZORDER | SWP_NOACTIVATE) | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

bool BringWindowToTop(HWND h) {
    return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before, not whether the call succeeded.
bool ShowWindow(HWND h, int cmd) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    bool was = w.Visible();
    switch (cmd) {
    case SW_HIDE:
        if (!was) return false;
        // Sent while the window is still in its old state; the handler may destroy it, hence the
        // check that follows.
        SendMessage(h, WM_SHOWWINDOW, 0, 0);
        if (!ws.Find(h)) return was;
        Internal::Hide(h);
        return was;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: Internal::Minimize(h); return was;
    case SW_SHOWMAXIMIZED: Internal::Maximize(h); return was;
    case SW_RESTORE: Internal::Restore(h); return was;
    default: break;
    }
    if (!was) {
        SendMessage(h, WM_SHOWWINDOW, 1, 0);
        if (!ws.Find(h)) return was;
        Internal::Show(h);
    }
    // Also reached by a window that was visible already, so showing it again activates it.
    // Children, disabled windows and the two no-activate commands are left out.
    if (!w.IsChild() && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && w.Enabled())
        SetActiveWindow(h);
    return was;
}

// True only when the window and all its ancestors are visible. For a stale handle the loop does
// not run, and the last line gives false.
bool IsWindowVisible(HWND h) {
    WindowSystem& ws = WS();
    for (Window* w = ws.Find(h); w; w = w->Parent ? ws.Find(w->Parent) : nullptr)
        if (!w->Visible()) return false;
    return ws.Find(h) != nullptr;
}

bool IsIconic(HWND h) {
    return WS().Checked(h).Minimized;
}
bool IsZoomed(HWND h) {
    return WS().Checked(h).Maximized;
}

// Returns whether the window was disabled before. Without a change nothing is sent; otherwise
// WM_ENABLE follows once the style and the input are settled.
bool EnableWindow(HWND h, bool enable) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    bool wasDisabled = !w.Enabled();
    if (enable == !wasDisabled) return wasDisabled;
    if (!enable) {
        // A window that is disabled loses the input it holds.
        w.Style |= WS_DISABLED;
        // A captured or focused descendant counts too: disabling a panel takes the focus from an
        // edit field inside it.
        if (StateOf(ws).FCapture && (StateOf(ws).FCapture == h || IsChild(h, StateOf(ws).FCapture)))
            ReleaseCapture();
        if (StateOf(ws).FFocus && (StateOf(ws).FFocus == h || IsChild(h, StateOf(ws).FFocus)))
            SetFocus(NullWnd);
    } else {
        w.Style &= ~WS_DISABLED;
    }
    SendMessage(h, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

// No ancestor is looked up here, unlike in IsWindowVisible.
bool IsWindowEnabled(HWND h) {
    return WS().Checked(h).Enabled();
}

} // namespace qx
