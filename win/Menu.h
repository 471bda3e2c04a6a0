#pragma once

// Menus of the window system, in the names and rules of the original: a menu is a list of
// items (text, command id, flags, or a popup menu of its own); a window's menu bar is part of
// its frame; drop-down and cascading popups are windows of the system, tracked by its modal
// menu loop. The chosen item's id reaches the owner window as WM_COMMAND.

#include "win/WinApi.h"

namespace qx {

// A menu handle, checked as window handles are: a destroyed menu's handle stays stale.
struct HMENU {
    std::uint32_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    friend bool operator==(HMENU, HMENU) = default;
};

// Item flags (the original's numbers).
enum : UINT {
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_HILITE = 0x0080,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
};
// TrackPopupMenu flags.
enum : UINT {
    TPM_LEFTALIGN = 0x0000,
    TPM_LEFTBUTTON = 0x0000,
    TPM_RIGHTBUTTON = 0x0002,
    TPM_CENTERALIGN = 0x0004,
    TPM_RIGHTALIGN = 0x0008,
};
// Messages of the menu loop; WM_INITMENUPOPUP's wParam is the popup's handle, its lParam the
// item's position in the parent menu (low word) and 1 for the system menu (high word).
enum : UINT {
    WM_INITMENU = 0x0116,
    WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F,
    WM_ENTERIDLE = 0x0121,
};
// The menu loop's entries in WM_SYSCOMMAND: a press on the menu bar (lParam: the screen point)
// and the keyboard (lParam: 0 for Alt or F10, else the character typed with Alt).
enum : WPARAM { SC_MOUSEMENU = 0xF090 };

HMENU CreateMenu();      // a menu bar
HMENU CreatePopupMenu(); // a drop-down, cascading or floating popup
// Destroys the menu and the popups of its items.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);

// `text` marks the mnemonic with '&'; a tab starts the short-cut text shown at the right.
// With MF_POPUP, `popup` is the item's popup menu, which the menu then owns.
bool AppendMenu(HMENU menu, UINT flags, UINT id, const String& text, HMENU popup = {});
bool InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, const String& text,
                HMENU popup = {}); // by position; past the end appends
bool ModifyMenu(HMENU menu, UINT item, UINT flags, UINT id, const String& text, HMENU popup = {});
// Takes the item out; its popup is kept (RemoveMenu) or destroyed (DeleteMenu).
bool RemoveMenu(HMENU menu, UINT item, UINT flags);
bool DeleteMenu(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);        // -1 for a stale handle
UINT GetMenuItemID(HMENU menu, int pos); // 0xFFFFFFFF for a popup or no item
HMENU GetSubMenu(HMENU menu, int pos);
// The item's flags, or 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
String GetMenuString(HMENU menu, UINT item, UINT flags);
// Return the previous state (MF_CHECKED or MF_GRAYED | MF_DISABLED bits), -1 for no item.
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
int EnableMenuItem(HMENU menu, UINT item, UINT flags);

// A window's menu bar: the frame grows a bar below the caption and the client area shrinks.
bool SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Redraws the bar after its items changed.
bool DrawMenuBar(HWND hwnd);
// Outer size for a client size, with a menu bar when `menu`.
TRect AdjustWindowRectEx(TRect client, DWORD style, bool menu, DWORD exStyle);

// Shows the popup at (x, y) on the screen and runs the menu loop until an item is chosen or the
// menu is cancelled; the chosen item's WM_COMMAND is posted to `owner`. False when the popup
// could not be shown (a menu loop already runs, no items, a stale handle).
bool TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
// The menu loop is running (for the popup's owner and tests).
bool InMenuLoop();
// Ends a running menu loop without choosing (as WM_CANCELMODE does).
void EndMenu();

} // namespace qx
