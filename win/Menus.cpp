// Menu objects: items with their texts, ids, flags and popups, and a window's menu bar.
#include "rtl/Strings.h"
#include "win/MenuInternal.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <memory>
#include <unordered_map>

namespace qx {

namespace Internal {

namespace {

// Keeps menus in one table keyed by handle and looks the record up again on each call, so a
// destroyed handle is simply not found. Editing calls locate an item by command or position,
// change the record's item list or flags, then ask for the frames of windows with menus to be
// redrawn. A popup is a separate menu that its parent item names by handle, so removing an item
// and destroying its popup are different steps. Windows hold a handle too, which SetMenu assigns
// and DestroyMenu clears.
constexpr UINT NoItem = 0xFFFFFFFF;
constexpr int MenuFontHeight = -13; // "System", the menu font of the time

// Menus are not windows: they outlive a window system that is shut down and started again
// (as in tests), so their handles come from a counter of their own that never repeats.
struct MenuTable {
    std::unordered_map<std::uint32_t, std::unique_ptr<MenuRec>> Menus;
    // Starting at 1 keeps 0 from ever being handed out as a menu's handle.
    std::uint32_t Next = 1;
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

HMENU NewMenu(bool bar) {
    MenuTable& t = Table();
    HMENU h{t.Next++};
    auto rec = std::make_unique<MenuRec>();
    rec->IsBar = bar;
    t.Menus.emplace(h.Value, std::move(rec));
    return h;
}

// The item a by-command or by-position reference names, searching popups for a command.
struct ItemRef {
    MenuRec* Menu = nullptr;
    std::size_t Index = 0;
};

// By position, item is an index into this menu alone. By command, the search runs depth first in
// item order, so the first match wins when ids repeat. Popup items and separators never match by
// command and can only be reached by position. The result's Menu may be a nested popup rather than
// the menu passed in, and it is null when nothing is found.
ItemRef FindItem(HMENU menu, UINT item, UINT flags, int depth = 0) {
    MenuRec* m = FindMenu(menu);
    if (!m || depth > 32) return {};
    if (flags & MF_BYPOSITION) {
        if (item >= m->Items.size()) return {};
        return {m, item};
    }
    for (std::size_t i = 0; i < m->Items.size(); ++i) {
        const MenuItemRec& it = m->Items[i];
        if (!(it.Flags & MF_POPUP) && !IsSeparator(it) && it.Id == item) return {m, i};
        if (it.Flags & MF_POPUP)
            if (ItemRef r = FindItem(it.Popup, item, flags, depth + 1); r.Menu) return r;
    }
    return {};
}

MenuItemRec MakeItem(UINT flags, UINT id, const String& text, HMENU popup) {
    MenuItemRec it;
    // The position bit describes how the call names an item, not the item itself, so it is not
    // stored and GetMenuState does not report it.
    it.Flags = flags & ~MF_BYPOSITION;
    it.Id = flags & MF_POPUP ? 0 : id;
    it.Popup = flags & MF_POPUP ? popup : HMENU{};
    it.Text = flags & MF_SEPARATOR ? String() : text;
    return it;
}

// A popup must exist and must not contain the menu it is put into (no cycles).
bool Contains(HMENU outer, HMENU inner, int depth = 0) {
    // A menu counts as containing itself, which also refuses putting a menu directly into itself.
    // If A already holds B, inserting A into B asks Contains(A, B), gets true and is refused.
    if (outer == inner) return true;
    MenuRec* m = FindMenu(outer);
    if (!m || depth > 32) return false;
    for (const MenuItemRec& it : m->Items)
        if ((it.Flags & MF_POPUP) && Contains(it.Popup, inner, depth + 1)) return true;
    return false;
}

bool PopupFits(HMENU menu, UINT flags, HMENU popup) {
    if (!(flags & MF_POPUP)) return true;
    return FindMenu(popup) && !Contains(popup, menu);
}

// Bars of windows showing this menu need drawing again.
void MenuChanged() {
    // Menus can be built and edited while no window system is running; there are no frames to
    // redraw then.
    if (!WindowSystem::Running()) return;
    for (HWND h : StateOf(WindowSystem::Get()).FTopLevel)
        if (Window* w = WindowSystem::Get().Find(h); w && w->Menu) InvalidateFrame(h);
}

} // namespace

// The pointer stays good while other menus are added, because the table owns each record through
// its own allocation. It dangles once this menu is destroyed.
MenuRec* FindMenu(HMENU menu) {
    auto& menus = Table().Menus;
    auto it = menus.find(menu.Value);
    return it == menus.end() ? nullptr : it->second.get();
}

bool IsSeparator(const MenuItemRec& item) {
    return item.Flags & MF_SEPARATOR;
}

bool IsInactive(const MenuItemRec& item) {
    return item.Flags & (MF_GRAYED | MF_DISABLED);
}

// Stops at the first tab and drops each ampersand that marks the next character. "Save &&
// E&xit\tCtrl+Q" gives "Save & Exit" with mnemonic 'X': the doubled ampersand yields a literal one
// and sets no mnemonic. The first marked character wins, and an ampersand at the very end is kept
// as text.
String ItemLabel(const String& text, char* mnemonic) {
    String out;
    if (mnemonic) *mnemonic = 0;
    std::size_t end = text.find('\t');
    if (end == String::npos) end = text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '&' && i + 1 < end) {
            ++i;
            if (text[i] != '&' && mnemonic && !*mnemonic)
                *mnemonic = AnsiUpperCase(text.substr(i, 1))[0];
        }
        out += text[i];
    }
    return out;
}

String ItemShortCut(const String& text) {
    std::size_t tab = text.find('\t');
    return tab == String::npos ? String() : text.substr(tab + 1);
}

int FindMnemonic(const MenuRec& menu, unsigned char ch) {
    char want = AnsiUpperCase(String(1, char(ch)))[0];
    for (std::size_t i = 0; i < menu.Items.size(); ++i) {
        char m = 0;
        ItemLabel(menu.Items[i].Text, &m);
        // Zero means the item has no mnemonic, so it must not match even when the wanted character
        // is itself zero.
        if (m && m == want) return int(i);
    }
    return -1;
}

FontRef MenuFont() {
    return Font::Create(LogFont{"System", MenuFontHeight});
}

} // namespace Internal

using namespace Internal;

HMENU CreateMenu() {
    return NewMenu(true);
}

HMENU CreatePopupMenu() {
    return NewMenu(false);
}

bool DestroyMenu(HMENU menu) {
    MenuRec* m = FindMenu(menu);
    if (!m) return false;
    // The items are moved out first because erasing the menu frees the record m points to. Erasing
    // before the recursion also means that a popup reached twice is not found the second time, so
    // the call just returns false.
    std::vector<MenuItemRec> items = std::move(m->Items);
    Table().Menus.erase(menu.Value);
    for (const MenuItemRec& it : items)
        if (it.Flags & MF_POPUP) DestroyMenu(it.Popup);
    // A window whose bar it was keeps no stale handle.
    if (WindowSystem::Running())
        for (HWND h : StateOf(WindowSystem::Get()).FTopLevel)
            if (Window* w = WindowSystem::Get().Find(h); w && w->Menu == menu) SetMenu(h, {});
    return true;
}

bool IsMenu(HMENU menu) {
    return FindMenu(menu) != nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, UINT id, const String& text, HMENU popup) {
    MenuRec* m = FindMenu(menu);
    if (!m) return false;
    return InsertMenu(menu, UINT(m->Items.size()), flags | MF_BYPOSITION, id, text, popup);
}

bool InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, const String& text, HMENU popup) {
    MenuRec* m = FindMenu(menu);
    if (!m || !PopupFits(menu, flags, popup)) return false;
    // The position is clamped, so 9 in a menu of three items inserts at index 3, the end.
    std::size_t at = std::min<std::size_t>(position, m->Items.size());
    m->Items.insert(m->Items.begin() + std::ptrdiff_t(at), MakeItem(flags, id, text, popup));
    MenuChanged();
    return true;
}

// The flags serve twice: they say how to find the old item and become the flags of the new one, so
// any state not passed again, such as a check mark, is lost.
bool ModifyMenu(HMENU menu, UINT item, UINT flags, UINT id, const String& text, HMENU popup) {
    ItemRef r = FindItem(menu, item, flags);
    if (!r.Menu || !PopupFits(menu, flags, popup)) return false;
    MenuItemRec& it = r.Menu->Items[r.Index];
    // Read before the assignment below overwrites the item, or the old popup's handle would be
    // lost.
    HMENU old = it.Flags & MF_POPUP ? it.Popup : HMENU{};
    it = MakeItem(flags, id, text, popup);
    // The popup it replaced goes, as the original's ModifyMenu destroys it.
    if (old && old != it.Popup) DestroyMenu(old);
    MenuChanged();
    return true;
}

// Only the item goes. A popup it opened stays in the table, and its handle can be inserted
// elsewhere or destroyed by the caller.
bool RemoveMenu(HMENU menu, UINT item, UINT flags) {
    ItemRef r = FindItem(menu, item, flags);
    if (!r.Menu) return false;
    r.Menu->Items.erase(r.Menu->Items.begin() + std::ptrdiff_t(r.Index));
    MenuChanged();
    return true;
}

bool DeleteMenu(HMENU menu, UINT item, UINT flags) {
    ItemRef r = FindItem(menu, item, flags);
    if (!r.Menu) return false;
    // The handle is taken before the removal, since afterwards the same index would name the
    // following item or none.
    HMENU popup = r.Menu->Items[r.Index].Flags & MF_POPUP ? r.Menu->Items[r.Index].Popup : HMENU{};
    RemoveMenu(menu, item, flags);
    if (popup) DestroyMenu(popup);
    return true;
}

int GetMenuItemCount(HMENU menu) {
    MenuRec* m = FindMenu(menu);
    return m ? int(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    MenuRec* m = FindMenu(menu);
    if (!m || pos < 0 || std::size_t(pos) >= m->Items.size()) return NoItem;
    const MenuItemRec& it = m->Items[std::size_t(pos)];
    // A popup's stored id is 0, so it is reported as NoItem to keep it apart from a real command
    // 0.
    return it.Flags & MF_POPUP ? NoItem : it.Id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    MenuRec* m = FindMenu(menu);
    if (!m || pos < 0 || std::size_t(pos) >= m->Items.size()) return {};
    const MenuItemRec& it = m->Items[std::size_t(pos)];
    return it.Flags & MF_POPUP ? it.Popup : HMENU{};
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    ItemRef r = FindItem(menu, item, flags);
    // NoItem has every bit set, so callers must compare with it before testing single flags;
    // otherwise a missing item looks checked and grayed.
    return r.Menu ? r.Menu->Items[r.Index].Flags : NoItem;
}

String GetMenuString(HMENU menu, UINT item, UINT flags) {
    ItemRef r = FindItem(menu, item, flags);
    return r.Menu ? r.Menu->Items[r.Index].Text : String();
}

// Returns the previous check bit, where 0 means unchecked and -1 means no such item. Leaving
// MF_CHECKED out of the flags clears the mark.
int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    ItemRef r = FindItem(menu, item, flags);
    if (!r.Menu) return -1;
    UINT& f = r.Menu->Items[r.Index].Flags;
    int old = int(f & MF_CHECKED);
    f = (f & ~MF_CHECKED) | (flags & MF_CHECKED);
    MenuChanged();
    return old;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    ItemRef r = FindItem(menu, item, flags);
    if (!r.Menu) return -1;
    UINT& f = r.Menu->Items[r.Index].Flags;
    int old = int(f & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so passing neither enables the item, and its other flags
    // are untouched.
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    MenuChanged();
    return old;
}

// An empty handle takes the bar away. The menu being replaced is not destroyed and remains the
// caller's to reuse or destroy.
bool SetMenu(HWND h, HMENU menu) {
    Window* w = WindowSystem::Get().Find(h);
    if (!w || w->IsChild()) return false;
    if (menu && !FindMenu(menu)) return false;
    if (w->Menu == menu) return true;
    // Measured before the handle changes, to compare with the inset afterwards. Swapping one bar
    // for another normally leaves both nonzero, so a redraw of the frame is enough.
    bool hadBar = MenuBarInset(*w) != 0;
    w->Menu = menu;
    LayoutChanged();
    // The client area keeps its place on the screen only when the frame stays the same.
    if (hadBar != (MenuBarInset(*w) != 0))
        FrameChanged(h);
    else
        InvalidateFrame(h);
    return true;
}

HMENU GetMenu(HWND h) {
    Window* w = WindowSystem::Get().Find(h);
    // The handle is checked against the table, so a window still holding a destroyed menu's handle
    // reports no menu.
    return w && FindMenu(w->Menu) ? w->Menu : HMENU{};
}

bool DrawMenuBar(HWND h) {
    Window* w = WindowSystem::Get().Find(h);
    if (!w || !w->Menu) return false;
    InvalidateFrame(h);
    return true;
}

TRect AdjustWindowRectEx(TRect client, DWORD style, bool menu, DWORD exStyle) {
    TRect r = AdjustWindowRectEx(client, style, exStyle);
    // The bar lies above the client area, so only the top edge moves up; child windows carry no
    // bar and get no extra room.
    if (menu && !(style & WS_CHILD)) r.Top -= NonClient::MenuBarHeight + NonClient::BorderWidth;
    return r;
}

} // namespace qx
