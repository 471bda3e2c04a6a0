// The system menu: a popup of the window commands below the system-menu box. It holds the
// capture and the keyboard while open, as the menu mode of the time does, and sends the chosen
// command to its window as WM_SYSCOMMAND.
#include "rtl/Strings.h"
#include "win/DcGuard.h"
#include "win/MenuInternal.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace qx::Internal {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

constexpr const char* MenuClassName = "#SysMenu";
constexpr int MenuFontHeight = -13; // "System", the menu font of the time
constexpr int ItemExtra = 4;        // item height beyond the font's cell
constexpr int SeparatorHeight = 8;
constexpr int TextLeft = 12; // room for a check mark, as every menu keeps it
constexpr int TextRight = 12;
constexpr int ShortcutGap = 24; // between an item's text and its shortcut
constexpr int NoItem = -1;

struct MenuItem {
    const char* Label; // UTF-8; '&' marks the mnemonic
    const char* Shortcut;
    WPARAM Command; // 0: separator
};

constexpr std::array<MenuItem, 7> Items{{
    {"&Wiederherstellen", "", SC_RESTORE},
    {"&Verschieben", "", SC_MOVE},
    {"&Größe ändern", "", SC_SIZE},
    {"Mi&nimieren", "", SC_MINIMIZE},
    {"Ma&ximieren", "", SC_MAXIMIZE},
    {"", "", 0},
    {"&Schließen", "Alt+F4", SC_CLOSE},
}};
constexpr int ItemCount = int(Items.size());

bool IsSeparator(int i) {
    return Items[std::size_t(i)].Command == 0;
}

using MenuState = SystemMenuState;
static_assert(Items.size() == SystemMenuItems);
static_assert(NoItem == NoSystemMenuItem);

std::optional<MenuState>& State() {
    return StateOf(WS()).FSystemMenu;
}

FontRef MenuFont() {
    return Font::Create(LogFont{"System", MenuFontHeight});
}

// The label as shown, and its mnemonic in upper case (0: none).
String StripPrefix(const String& label, char* mnemonic) {
    String out;
    if (mnemonic) *mnemonic = 0;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) {
            ++i;
            if (label[i] != '&' && mnemonic && !*mnemonic)
                *mnemonic = AnsiUpperCase(label.substr(i, 1))[0];
        }
        out += label[i];
    }
    return out;
}

int ItemHeight(const DeviceContext& dc) {
    return dc.GetTextMetrics().Height + ItemExtra;
}

int RowHeight(int i, int itemHeight) {
    return IsSeparator(i) ? SeparatorHeight : itemHeight;
}

TSize MenuClientSize() {
    DeviceContext dc;
    dc.SetFont(MenuFont());
    int label = 0, shortcut = 0, height = 0, ih = ItemHeight(dc);
    for (int i = 0; i < ItemCount; ++i) {
        const MenuItem& it = Items[std::size_t(i)];
        height += RowHeight(i, ih);
        if (IsSeparator(i)) continue;
        label = std::max(label, dc.TextExtent(StripPrefix(A(it.Label), nullptr)).cx);
        shortcut = std::max(shortcut, dc.TextExtent(A(it.Shortcut)).cx);
    }
    int width = TextLeft + label + (shortcut ? ShortcutGap + shortcut : 0) + TextRight;
    return {width, height};
}

// Rows in client coordinates.
TRect ItemRect(int index, int clientWidth, int itemHeight) {
    int y = 0;
    for (int i = 0; i < index; ++i)
        y += RowHeight(i, itemHeight);
    return {0, y, clientWidth, y + RowHeight(index, itemHeight)};
}

int ItemAt(HWND menu, TPoint client) {
    TRect c = GetClientRect(menu);
    if (!c.Contains(client)) return NoItem;
    DeviceContext dc;
    dc.SetFont(MenuFont());
    int ih = ItemHeight(dc);
    for (int i = 0; i < ItemCount; ++i)
        if (ItemRect(i, c.Width(), ih).Contains(client)) return IsSeparator(i) ? NoItem : i;
    return NoItem;
}

void PaintMenu(HWND menu) {
    const TPaintCycle paint(menu);
    HDC dc = paint.Dc();
    TRect c = GetClientRect(menu);
    dc->SetFont(MenuFont());
    dc->SetBkMode(TRANSPARENT);
    int ih = ItemHeight(*dc);
    const MenuState* s = State() && State()->Menu == menu ? &*State() : nullptr;
    for (int i = 0; i < ItemCount; ++i) {
        TRect r = ItemRect(i, c.Width(), ih);
        if (IsSeparator(i)) {
            dc->FillRect(r, clMenu);
            int y = r.Top + r.Height() / 2;
            dc->FillRect({r.Left, y, r.Right, y + 1}, clMenuText);
            continue;
        }
        bool hot = s && s->Hot == i, enabled = s && s->Enabled[std::size_t(i)];
        dc->FillRect(r, hot ? clHighlight : clMenu);
        dc->SetTextColor(!enabled ? clGrayText : hot ? clHighlightText : clMenuText);
        TRect text{r.Left + TextLeft, r.Top, r.Right - TextRight, r.Bottom};
        dc->DrawText(A(Items[std::size_t(i)].Label), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        String shortcut = A(Items[std::size_t(i)].Shortcut);
        if (!shortcut.empty())
            dc->DrawText(shortcut, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void SetHot(int hot) {
    MenuState& s = *State();
    if (s.Hot == hot) return;
    s.Hot = hot;
    InvalidateRect(s.Menu, nullptr, false);
}

void CloseMenu() {
    auto& state = State();
    if (!state) return;
    MenuState s = *state;
    state.reset(); // first, so that the capture change below finds the menu closed
    WindowSystem& ws = WS();
    // The focus went to the menu without telling anyone; it goes back the same way.
    if (StateOf(ws).FFocus == s.Menu || !StateOf(ws).FFocus)
        StateOf(ws).FFocus = ws.Find(s.PrevFocus) ? s.PrevFocus : NullWnd;
    if (StateOf(ws).FCapture == s.Menu) ReleaseCapture();
    if (ws.Find(s.Menu)) DestroyWindow(s.Menu);
}

void Choose(int index) {
    if (!State() || index == NoItem || IsSeparator(index)) return;
    if (!State()->Enabled[std::size_t(index)]) return;
    HWND target = State()->Target;
    CloseMenu();
    if (IsWindow(target)) SendMessage(target, WM_SYSCOMMAND, Items[std::size_t(index)].Command, 0);
}

void MoveHot(int step) {
    int hot = State()->Hot;
    for (int n = 0; n < ItemCount; ++n) {
        hot = hot == NoItem ? (step > 0 ? 0 : ItemCount - 1) : (hot + step + ItemCount) % ItemCount;
        if (!IsSeparator(hot)) break;
    }
    SetHot(hot);
}

bool OnSystemBox(const MenuState& s, TPoint screen) {
    Window* w = WS().Find(s.Target);
    if (!w) return false;
    TRect box = NonClient::PartRect(*w, HTSYSMENU);
    TRect wr = GetWindowRect(s.Target);
    return Offset(box, wr.Left, wr.Top).Contains(screen);
}

void ButtonDown(HWND menu, LPARAM lp) {
    TPoint client{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    TPoint screen = ClientToScreen(menu, client);
    if (GetWindowRect(menu).Contains(screen)) {
        SetHot(ItemAt(menu, client));
        return;
    }
    // A press outside ends the menu; a second quick press on the box closes the window, as a
    // double click on the box does.
    const MenuState s = *State();
    int tol = GetSystemMetrics(SM_CXDOUBLECLK);
    bool twice =
        s.ByMouse && OnSystemBox(s, screen) && WS().Now() - s.OpenedAt <= GetDoubleClickTime() &&
        std::abs(screen.X - s.OpenedPt.X) <= tol && std::abs(screen.Y - s.OpenedPt.Y) <= tol;
    CloseMenu();
    if (twice && IsWindow(s.Target)) SendMessage(s.Target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void KeyDown(WPARAM vk, LPARAM lp) {
    switch (vk) {
    case VK_ESCAPE:
    case VK_MENU: CloseMenu(); return;
    case VK_LEFT:
    case VK_RIGHT: {
        // On to the window's menu bar, when it has one.
        HWND target = State()->Target;
        if (!GetMenu(target)) return;
        CloseMenu();
        TrackMenuBarFromSystemMenu(target, vk == VK_LEFT);
        return;
    }
    case VK_UP: MoveHot(-1); return;
    case VK_DOWN: MoveHot(1); return;
    case VK_RETURN: Choose(State()->Hot); return;
    case VK_SPACE:
        if (lp & KF_ALTDOWN_LPARAM) CloseMenu(); // Alt+Space again
        return;
    case VK_F4:
        if (lp & KF_ALTDOWN_LPARAM)
            for (int i = 0; i < ItemCount; ++i)
                if (Items[std::size_t(i)].Command == SC_CLOSE) Choose(i);
        return;
    default: break;
    }
    bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if (!letter) return;
    for (int i = 0; i < ItemCount; ++i) {
        char m = 0;
        StripPrefix(A(Items[std::size_t(i)].Label), &m);
        if (m && WPARAM(static_cast<unsigned char>(m)) == vk) {
            Choose(i); // a disabled item does nothing, and the menu stays
            return;
        }
    }
}

// Which commands the window's state and styles allow, as the menu of the time greys them.
bool Applies(const Window& w, WPARAM command) {
    bool normal = !w.Minimized && !w.Maximized;
    switch (command) {
    case SC_RESTORE: return !normal;
    case SC_MOVE: return !w.Maximized;
    case SC_SIZE: return (w.Style & WS_THICKFRAME) && normal;
    case SC_MINIMIZE: return (w.Style & WS_MINIMIZEBOX) && !w.Minimized;
    case SC_MAXIMIZE: return (w.Style & WS_MAXIMIZEBOX) && !w.Maximized;
    case SC_CLOSE: return true;
    default: return false;
    }
}

// The menu's window has gone or been hidden.
bool TargetGone(const MenuState& s) {
    return !IsWindow(s.Target) || !IsWindowVisible(s.Target);
}

LRESULT MenuProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    bool mine = State() && State()->Menu == h;
    switch (msg) {
    case WM_PAINT: PaintMenu(h); return 0;
    case WM_DESTROY:
        if (mine) CloseMenu();
        return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (mine) CloseMenu();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!mine) return 0;
        if (TargetGone(*State())) {
            CloseMenu();
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return 0; // the menu keeps the keyboard to itself
    default: return DefWindowProc(h, msg, wp, lp);
    }
    TPoint client{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_MOUSEMOVE: SetHot(ItemAt(h, client)); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: ButtonDown(h, lp); break;
    case WM_LBUTTONUP: Choose(ItemAt(h, client)); break; // outside: no item, nothing happens
    default: KeyDown(wp, lp); break;
    }
    return 0;
}

void RegisterMenuClass() {
    if (IsClassRegistered(MenuClassName)) return;
    WNDCLASS cls;
    cls.ClassName = MenuClassName;
    cls.Style = CS_SAVEBITS;
    cls.WndProc = MakeWndProc(MenuProc);
    cls.Background = clMenu;
    RegisterClass(cls);
}

} // namespace

void ShowSystemMenu(HWND h) {
    WindowSystem& ws = WS();
    bool again = State() && State()->Target == h;
    CloseSystemMenu();
    Window* w = ws.Find(h);
    if (again || !w || !(w->Style & WS_SYSMENU) || !IsWindowVisible(h) || !IsWindowEnabled(h))
        return;
    RegisterMenuClass();

    MenuState s;
    s.Target = h;
    for (std::size_t i = 0; i < Items.size(); ++i)
        s.Enabled[i] = Applies(*w, Items[i].Command);
    s.ByMouse = (StateOf(ws).FButtons & MK_LBUTTON) != 0;
    s.OpenedAt = ws.Now();
    s.OpenedPt = StateOf(ws).FCursorPos;
    if (!s.ByMouse) // from the keyboard: the first command that applies is ready for Enter
        for (int i = 0; i < ItemCount && s.Hot == NoItem; ++i)
            if (s.Enabled[std::size_t(i)]) s.Hot = i;

    // Below the system-menu box; above the icon of a minimized window; always on the screen.
    TRect border = NonClientInsets(WS_POPUP | WS_BORDER, 0);
    TSize client = MenuClientSize();
    int cx = client.cx + border.Left + border.Right, cy = client.cy + border.Top + border.Bottom;
    TRect wr = GetWindowRect(h);
    TRect box = NonClient::PartRect(*w, HTSYSMENU);
    TPoint at = w->Minimized     ? TPoint{wr.Left, wr.Top - cy}
                : !box.IsEmpty() ? TPoint{wr.Left + box.Left, wr.Top + box.Bottom}
                                 : TPoint{wr.Left, wr.Top};
    at.X = std::clamp(at.X, 0, std::max(0, ws.ScreenRect().Width() - cx));
    at.Y = std::clamp(at.Y, 0, std::max(0, ws.ScreenRect().Height() - cy));

    // Disabled so that it is never a candidate for activation; its input comes through the
    // capture and the keyboard it takes below.
    HWND menu = CreateWindowEx(0, MenuClassName, "", WS_POPUP | WS_BORDER | WS_DISABLED, at.X, at.Y,
                               cx, cy, NullWnd, nullptr, TopLevelOf(h));
    if (!menu) return;
    s.Menu = menu;
    s.PrevFocus = StateOf(ws).FFocus;
    State() = s;
    ShowWindow(menu, SW_SHOWNA);
    if (!State() || State()->Menu != menu) return;
    // The keyboard goes to the menu without focus messages: for the window, its focus stays
    // where it was while the menu is up.
    StateOf(ws).FFocus = menu;
    SetCapture(menu);
}

void CloseSystemMenu() {
    CloseMenu();
}

} // namespace qx::Internal
