// The modal menu loop: the popups of a menu bar or a floating popup menu, opened as windows of
// the system, with the mouse captured by the owner and every key read by the loop itself, as
// the original tracks its menus. Other messages (paint, timers, posted ones) go on being
// dispatched while a menu is open.
#include "rtl/ScopeExit.h"
#include "win/DcGuard.h"
#include "win/MenuInternal.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <optional>

namespace qx {

namespace Internal {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

constexpr const char* PopupClassName = "#32768"; // the original's class of menu windows
constexpr int ItemExtra = 4;                     // item height beyond the font's cell
constexpr int SeparatorHeight = 8;
constexpr int TextLeft = 12;  // room for the check mark
constexpr int TextRight = 12; // room for the arrow of a cascading item
constexpr int ShortcutGap = 24;
constexpr int NoItem = -1;

struct Level {
    HMENU Menu;
    HWND Wnd;
    int Hot = NoItem;
};

struct Tracker {
    HWND Owner;
    HMENU Bar; // the owner's menu bar; null for a floating popup
    int BarHot = NoItem;
    UINT Flags = 0; // TPM_*
    std::vector<Level> Levels;
    bool Ended = false;
    std::optional<UINT> Chosen;
    bool ToSystemMenu = false; // Left or Right went past the end of the bar
};

Tracker* Active = nullptr;

// Geometry of a popup: rows of items in client coordinates.
int ItemHeight() {
    DeviceContext dc;
    dc.SetFont(MenuFont());
    return dc.GetTextMetrics().Height + ItemExtra;
}

int RowHeight(const MenuItemRec& it, int itemHeight) {
    return IsSeparator(it) ? SeparatorHeight : itemHeight;
}

TSize PopupClientSize(const MenuRec& m) {
    DeviceContext dc;
    dc.SetFont(MenuFont());
    int label = 0, shortcut = 0, height = 0, ih = ItemHeight();
    for (const MenuItemRec& it : m.Items) {
        height += RowHeight(it, ih);
        if (IsSeparator(it)) continue;
        label = std::max(label, dc.TextExtent(ItemLabel(it.Text)).cx);
        shortcut = std::max(shortcut, dc.TextExtent(ItemShortCut(it.Text)).cx);
    }
    return {TextLeft + label + (shortcut ? ShortcutGap + shortcut : 0) + TextRight, height};
}

TRect RowRect(const MenuRec& m, int index, int clientWidth) {
    int y = 0, ih = ItemHeight();
    for (int i = 0; i < index; ++i)
        y += RowHeight(m.Items[std::size_t(i)], ih);
    return {0, y, clientWidth, y + RowHeight(m.Items[std::size_t(index)], ih)};
}

int RowAt(const Level& l, TPoint screen) {
    const MenuRec* m = FindMenu(l.Menu);
    if (!m || !IsWindow(l.Wnd)) return NoItem;
    TPoint p = ScreenToClient(l.Wnd, screen);
    TRect c = GetClientRect(l.Wnd);
    if (!c.Contains(p)) return NoItem;
    for (int i = 0; i < int(m->Items.size()); ++i)
        if (RowRect(*m, i, c.Width()).Contains(p))
            return IsSeparator(m->Items[std::size_t(i)]) ? NoItem : i;
    return NoItem;
}

const MenuItemRec* ItemOf(HMENU menu, int index) {
    const MenuRec* m = FindMenu(menu);
    if (!m || index < 0 || std::size_t(index) >= m->Items.size()) return nullptr;
    return &m->Items[std::size_t(index)];
}

// A check mark of the time: a short stroke down and a long one up.
void PaintCheck(DeviceContext& dc, int x, int cy, TColor c) {
    for (int i = 0; i < 7; ++i) {
        int y = i < 3 ? cy + i - 1 : cy + 4 - i + 1;
        dc.FillRect({x + i, y, x + i + 1, y + 2}, c);
    }
}

// The arrow of a cascading item: a triangle pointing right.
void PaintArrow(DeviceContext& dc, int x, int cy, TColor c) {
    for (int i = 0; i < 4; ++i)
        dc.FillRect({x + i, cy - 3 + i, x + i + 1, cy + 4 - i}, c);
}

void PaintPopup(HWND h) {
    const TPaintCycle paint(h);
    HDC dc = paint.Dc();
    const Level* level = nullptr;
    if (Active)
        for (const Level& l : Active->Levels)
            if (l.Wnd == h) level = &l;
    const MenuRec* m = level ? FindMenu(level->Menu) : nullptr;
    if (m) {
        TRect c = GetClientRect(h);
        dc->SetFont(MenuFont());
        dc->SetBkMode(TRANSPARENT);
        for (int i = 0; i < int(m->Items.size()); ++i) {
            const MenuItemRec& it = m->Items[std::size_t(i)];
            TRect r = RowRect(*m, i, c.Width());
            if (IsSeparator(it)) {
                dc->FillRect(r, clMenu);
                int y = r.Top + r.Height() / 2;
                dc->FillRect({r.Left, y, r.Right, y + 1}, clMenuText);
                continue;
            }
            bool hot = level->Hot == i;
            TColor text = IsInactive(it) ? clGrayText : hot ? clHighlightText : clMenuText;
            dc->FillRect(r, hot ? clHighlight : clMenu);
            dc->SetTextColor(text);
            int cy = r.Top + r.Height() / 2;
            if (it.Flags & MF_CHECKED) PaintCheck(*dc, r.Left + 2, cy, text);
            TRect tr{r.Left + TextLeft, r.Top, r.Right - TextRight, r.Bottom};
            dc->DrawText(it.Text.substr(0, it.Text.find('\t')), tr,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            String shortcut = ItemShortCut(it.Text);
            if (!shortcut.empty())
                dc->DrawText(shortcut, tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (it.Flags & MF_POPUP) PaintArrow(*dc, r.Right - TextRight + 4, cy, text);
        }
    }
}

LRESULT PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: PaintPopup(h); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(h, msg, wp, lp);
    }
}

void RegisterPopupClass() {
    if (IsClassRegistered(PopupClassName)) return;
    WNDCLASS cls;
    cls.ClassName = PopupClassName;
    cls.Style = CS_SAVEBITS;
    cls.WndProc = MakeWndProc(PopupProc);
    cls.Background = clMenu;
    RegisterClass(cls);
}

void Repaint(const Level& l) {
    if (IsWindow(l.Wnd)) InvalidateRect(l.Wnd, nullptr, false);
}

void CloseLevels(Tracker& t, std::size_t from) {
    while (t.Levels.size() > from) {
        HWND w = t.Levels.back().Wnd;
        t.Levels.pop_back();
        if (IsWindow(w)) DestroyWindow(w);
    }
}

int FirstSelectable(HMENU menu, int from, int step) {
    const MenuRec* m = FindMenu(menu);
    if (!m || m->Items.empty()) return NoItem;
    int n = int(m->Items.size());
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = i == NoItem ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!IsSeparator(m->Items[std::size_t(i)])) return i;
    }
    return NoItem;
}

// Shows `menu` with its top-left corner at a screen point, moved to stay on the screen: a
// cascade that does not fit right of its parent opens left of `avoidLeft` (the parent's left
// edge; -1 for none).
bool OpenPopup(Tracker& t, HMENU menu, int indexInParent, TPoint at, int avoidLeft,
               bool selectFirst) {
    SendMessage(t.Owner, WM_INITMENUPOPUP, WPARAM(menu.Value), MAKELPARAM(indexInParent, 0));
    const MenuRec* m = FindMenu(menu);
    if (t.Ended || !m || m->Items.empty()) return false;
    RegisterPopupClass();
    TRect border = NonClientInsets(WS_POPUP | WS_BORDER, 0);
    TSize client = PopupClientSize(*m);
    int cx = client.cx + border.Left + border.Right, cy = client.cy + border.Top + border.Bottom;
    int sw = WS().Screen().Width(), sh = WS().Screen().Height();
    if (at.X + cx > sw) at.X = avoidLeft >= 0 && avoidLeft - cx >= 0 ? avoidLeft - cx : sw - cx;
    if (at.Y + cy > sh) at.Y = sh - cy;
    at.X = std::max(at.X, 0);
    at.Y = std::max(at.Y, 0);
    // Disabled so that it never takes the activation: its input comes through the loop.
    HWND w = CreateWindowEx(0, PopupClassName, "", WS_POPUP | WS_BORDER | WS_DISABLED, at.X, at.Y,
                            cx, cy, NullWnd, nullptr, TopLevelOf(t.Owner));
    if (!w) return false;
    t.Levels.push_back({menu, w, selectFirst ? FirstSelectable(menu, NoItem, 1) : NoItem});
    ShowWindow(w, SW_SHOWNA);
    return true;
}

void SetBarHot(Tracker& t, int index) {
    MenuRec* bar = FindMenu(t.Bar);
    if (!bar) return;
    for (std::size_t i = 0; i < bar->Items.size(); ++i) {
        UINT& f = bar->Items[i].Flags;
        f = int(i) == index ? f | MF_HILITE : f & ~MF_HILITE;
    }
    t.BarHot = index;
    if (IsWindow(t.Owner)) DrawMenuBar(t.Owner);
}

void Choose(Tracker& t, UINT id) {
    t.Chosen = id;
    t.Ended = true;
}

void OpenBarItem(Tracker& t, int index, bool selectFirst) {
    CloseLevels(t, 0);
    SetBarHot(t, index);
    const MenuItemRec* it = ItemOf(t.Bar, index);
    if (!it || !(it->Flags & MF_POPUP) || IsInactive(*it)) return;
    Window* w = WS().Find(t.Owner);
    std::vector<TRect> rects = w ? MenuBarItemRects(*w) : std::vector<TRect>{};
    if (std::size_t(index) >= rects.size()) return;
    TPoint o = WindowOriginOnScreen(t.Owner);
    OpenPopup(t, it->Popup, index,
              {o.X + rects[std::size_t(index)].Left, o.Y + rects[std::size_t(index)].Bottom}, -1,
              selectFirst);
}

void OpenCascade(Tracker& t, std::size_t level, bool selectFirst) {
    CloseLevels(t, level + 1);
    const Level& l = t.Levels[level];
    const MenuItemRec* it = ItemOf(l.Menu, l.Hot);
    const MenuRec* m = FindMenu(l.Menu);
    if (!it || !m || !(it->Flags & MF_POPUP) || IsInactive(*it)) return;
    TRect wr = GetWindowRect(l.Wnd);
    TRect row = RowRect(*m, l.Hot, GetClientRect(l.Wnd).Width());
    TPoint top = ClientToScreen(l.Wnd, {0, row.Top});
    OpenPopup(t, it->Popup, l.Hot, {wr.Right, top.Y - 1}, wr.Left, selectFirst);
}

void SetHot(Tracker& t, std::size_t level, int index) {
    Level& l = t.Levels[level];
    // Keeps the cascade that belongs to the item the mouse is still on.
    bool keep = index == l.Hot && t.Levels.size() > level + 1;
    if (!keep) CloseLevels(t, level + 1);
    if (l.Hot == index) return;
    l.Hot = index;
    Repaint(l);
}

// Enter, a mnemonic or a release on an item: a cascade opens, a command is chosen, a grey
// item does nothing.
void Activate(Tracker& t, std::size_t level, bool byKey) {
    const MenuItemRec* it = ItemOf(t.Levels[level].Menu, t.Levels[level].Hot);
    if (!it || IsSeparator(*it) || IsInactive(*it)) return;
    if (it->Flags & MF_POPUP) {
        if (t.Levels.size() == level + 1) OpenCascade(t, level, byKey);
        return;
    }
    Choose(t, it->Id);
}

void ActivateBarItem(Tracker& t, int index, bool byKey) {
    const MenuItemRec* it = ItemOf(t.Bar, index);
    if (!it || IsInactive(*it)) {
        SetBarHot(t, index);
        return;
    }
    if (it->Flags & MF_POPUP)
        OpenBarItem(t, index, byKey);
    else
        Choose(t, it->Id);
}

int LevelAt(const Tracker& t, TPoint screen) {
    for (int i = int(t.Levels.size()) - 1; i >= 0; --i)
        if (IsWindow(t.Levels[std::size_t(i)].Wnd) &&
            GetWindowRect(t.Levels[std::size_t(i)].Wnd).Contains(screen))
            return i;
    return -1;
}

int BarItemAt(const Tracker& t, TPoint screen) {
    if (!t.Bar) return NoItem;
    Window* w = WS().Find(t.Owner);
    if (!w) return NoItem;
    TPoint o = WindowOriginOnScreen(t.Owner);
    return MenuBarItemAt(*w, {screen.X - o.X, screen.Y - o.Y});
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}

bool IsKeyMessage(UINT m) {
    return m >= WM_KEYDOWN && m <= WM_SYSCHAR;
}

void Mouse(Tracker& t, const MSG& msg) {
    UINT m =
        msg.Message >= WM_MOUSEMOVE ? msg.Message : msg.Message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    bool right = m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_RBUTTONDBLCLK;
    bool down = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
                m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDOWN;
    bool up = m == WM_LBUTTONUP || m == WM_RBUTTONUP;
    int level = LevelAt(t, msg.Pt);
    int barItem = level < 0 ? BarItemAt(t, msg.Pt) : NoItem;
    if (m == WM_MOUSEMOVE) {
        if (level >= 0) {
            std::size_t l = std::size_t(level);
            SetHot(t, l, RowAt(t.Levels[l], msg.Pt));
            if (t.Levels[l].Hot != NoItem && t.Levels.size() == l + 1) OpenCascade(t, l, false);
        } else if (barItem != NoItem && barItem != t.BarHot &&
                   (!t.Levels.empty() || (StateOf(WS()).FButtons & (MK_LBUTTON | MK_RBUTTON)))) {
            OpenBarItem(t, barItem, false);
        } else if (level < 0 && !t.Levels.empty()) {
            Level& last = t.Levels.back();
            if (last.Hot != NoItem) {
                last.Hot = NoItem;
                Repaint(last);
            }
        }
        return;
    }
    if (down) {
        if (level >= 0) {
            std::size_t l = std::size_t(level);
            SetHot(t, l, RowAt(t.Levels[l], msg.Pt));
            if (t.Levels[l].Hot != NoItem && t.Levels.size() == l + 1) OpenCascade(t, l, false);
        } else if (barItem != NoItem) {
            // A press on the title of the open menu closes it, as a second click does.
            if (barItem == t.BarHot && !t.Levels.empty())
                t.Ended = true;
            else
                OpenBarItem(t, barItem, false);
        } else {
            t.Ended = true; // a press outside every menu cancels it and is eaten
        }
        return;
    }
    if (!up || (right && !t.Bar && !(t.Flags & TPM_RIGHTBUTTON))) return;
    if (level >= 0) {
        std::size_t l = std::size_t(level);
        if (RowAt(t.Levels[l], msg.Pt) != NoItem) Activate(t, l, false);
    } else if (barItem != NoItem && barItem == t.BarHot) {
        const MenuItemRec* it = ItemOf(t.Bar, barItem);
        if (it && !(it->Flags & MF_POPUP) && !IsInactive(*it)) Choose(t, it->Id);
    }
}

void MoveBar(Tracker& t, int step) {
    bool open = !t.Levels.empty();
    int next = FirstSelectable(t.Bar, t.BarHot, step);
    if (next == NoItem) return;
    // Past the first or the last title the keys go on to the system menu, as in the original.
    bool wrapped = step > 0 ? next <= t.BarHot : next >= t.BarHot;
    if (wrapped && (GetWindowStyle(t.Owner) & WS_SYSMENU)) {
        t.ToSystemMenu = true;
        t.Ended = true;
        return;
    }
    if (open)
        OpenBarItem(t, next, true);
    else
        SetBarHot(t, next);
}

void KeyDown(Tracker& t, WPARAM vk) {
    std::size_t n = t.Levels.size();
    switch (vk) {
    case VK_MENU:
    case VK_F10: t.Ended = true; return;
    case VK_ESCAPE:
        if (n > 1 || (n == 1 && t.Bar))
            CloseLevels(t, n - 1); // back to the parent; the bar keeps its title selected
        else
            t.Ended = true;
        return;
    case VK_UP:
    case VK_DOWN: {
        int step = vk == VK_DOWN ? 1 : -1;
        if (n == 0) {
            if (vk == VK_DOWN) ActivateBarItem(t, t.BarHot, true);
            return;
        }
        Level& l = t.Levels.back();
        CloseLevels(t, n);
        int next = FirstSelectable(l.Menu, l.Hot, step);
        if (next != l.Hot) {
            l.Hot = next;
            Repaint(l);
        }
        return;
    }
    case VK_LEFT:
        if (n > 1)
            CloseLevels(t, n - 1);
        else if (t.Bar)
            MoveBar(t, -1);
        return;
    case VK_RIGHT: {
        if (n > 0) {
            const MenuItemRec* it = ItemOf(t.Levels.back().Menu, t.Levels.back().Hot);
            if (it && (it->Flags & MF_POPUP) && !IsInactive(*it)) {
                OpenCascade(t, n - 1, true);
                return;
            }
        }
        if (t.Bar) MoveBar(t, 1);
        return;
    }
    case VK_RETURN:
        if (n == 0)
            ActivateBarItem(t, t.BarHot, true);
        else
            Activate(t, n - 1, true);
        return;
    default: return;
    }
}

void Mnemonic(Tracker& t, unsigned char ch) {
    if (ch <= ' ') return;
    std::size_t n = t.Levels.size();
    const MenuRec* m = FindMenu(n ? t.Levels.back().Menu : t.Bar);
    if (!m) return;
    int i = FindMnemonic(*m, ch);
    if (i == NoItem) return;
    if (n == 0) {
        ActivateBarItem(t, i, true);
        return;
    }
    Level& l = t.Levels.back();
    if (l.Hot != i) {
        l.Hot = i;
        Repaint(l);
    }
    Activate(t, n - 1, true);
}

void Key(Tracker& t, const MSG& msg) {
    switch (msg.Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        TranslateMessage(msg);
        KeyDown(t, msg.WParam);
        return;
    case WM_CHAR:
    case WM_SYSCHAR: Mnemonic(t, static_cast<unsigned char>(msg.WParam)); return;
    default: return; // releases
    }
}

bool OwnerGone(const Tracker& t) {
    if (!IsWindow(t.Owner)) return true;
    if (t.Bar && !IsWindowVisible(t.Owner)) return true;
    return GetCapture() != t.Owner; // the capture taken away ends the menu
}

void RunLoop(Tracker& t) {
    if (t.Ended) return;
    SetCapture(t.Owner);
    while (!t.Ended && !OwnerGone(t)) {
        MSG msg;
        if (!PeekMessage(msg, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.Message == WM_QUIT) {
            PostQuitMessage(int(msg.WParam)); // for the program's own loop
            break;
        }
        if (IsMouseMessage(msg.Message))
            Mouse(t, msg);
        else if (IsKeyMessage(msg.Message))
            Key(t, msg);
        else
            DispatchMessage(msg);
    }
}

// Sets up the first popup or bar title with `open`, runs the loop, and posts the chosen
// command to the owner afterwards. The system is left as it was also when a handler's
// exception leaves the loop.
template <class Open> bool Track(Tracker& t, Open open) {
    auto finish = OnScopeExit([&t] {
        CloseLevels(t, 0);
        SetBarHot(t, NoItem);
        Active = nullptr;
        if (GetCapture() == t.Owner) ReleaseCapture();
    });
    Active = &t;
    SendMessage(t.Owner, WM_INITMENU, WPARAM((t.Bar ? t.Bar : HMENU{}).Value), 0);
    if (!open()) return false;
    RunLoop(t);
    if (t.Chosen && IsWindow(t.Owner)) PostMessage(t.Owner, WM_COMMAND, *t.Chosen, 0);
    return true;
}

} // namespace

void TrackMenuBar(HWND h, WPARAM command, LPARAM lp) {
    Window* w = WS().Find(h);
    if (Active || !w || !w->Menu || !FindMenu(w->Menu) || !IsWindowEnabled(h)) return;
    Tracker t;
    t.Owner = h;
    t.Bar = w->Menu;
    int item = NoItem;
    if (command == SC_MOUSEMENU)
        item = BarItemAt(t, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    else if (lp == 0)
        item = FirstSelectable(t.Bar, NoItem, 1);
    else
        item = FindMnemonic(*FindMenu(t.Bar), static_cast<unsigned char>(lp));
    if (item == NoItem) return;
    Track(t, [&] {
        if (command == SC_MOUSEMENU)
            OpenBarItem(t, item, false);
        else if (lp == 0)
            SetBarHot(t, item); // Alt or F10: the first title, nothing open yet
        else
            ActivateBarItem(t, item, true);
        return true;
    });
    if (t.ToSystemMenu && IsWindow(h)) ShowSystemMenu(h);
}

bool TrackMenuBarFromSystemMenu(HWND h, bool last) {
    Window* w = WS().Find(h);
    if (Active || !w || !w->Menu || !FindMenu(w->Menu) || !IsWindowEnabled(h)) return false;
    Tracker t;
    t.Owner = h;
    t.Bar = w->Menu;
    int item = FirstSelectable(t.Bar, NoItem, last ? -1 : 1);
    if (item == NoItem) return false;
    Track(t, [&] {
        ActivateBarItem(t, item, true);
        return true;
    });
    if (t.ToSystemMenu && IsWindow(h)) ShowSystemMenu(h);
    return true;
}

} // namespace Internal

using namespace Internal;

bool TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
    const MenuRec* m = FindMenu(menu);
    if (Active || !m || m->IsBar || !IsWindow(owner)) return false;
    Tracker t;
    t.Owner = owner;
    t.Flags = flags;
    return Track(t, [&] {
        // Aligned to the point as asked, with the items as the owner has just set them up.
        const MenuRec* now = FindMenu(menu);
        int cx = (now ? PopupClientSize(*now).cx : 0) + 2 * NonClient::BorderWidth;
        int left = flags & TPM_RIGHTALIGN ? x - cx : flags & TPM_CENTERALIGN ? x - cx / 2 : x;
        return OpenPopup(t, menu, 0, {left, y}, -1, false);
    });
}

bool InMenuLoop() {
    return Active != nullptr;
}

void EndMenu() {
    if (Active) Active->Ended = true;
}

} // namespace qx
