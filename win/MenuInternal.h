#pragma once

// The menus' records and the menu bar's layout, shared by the files of the menus in win/.

#include "win/Menu.h"
#include "win/Window.h"

#include <vector>

namespace qx::Internal {

struct MenuItemRec {
    UINT Flags = 0;
    UINT Id = 0;
    HMENU Popup;
    String Text; // '&' marks the mnemonic, a tab starts the short-cut text
};

struct MenuRec {
    bool IsBar = false;
    std::vector<MenuItemRec> Items;
};

MenuRec* FindMenu(HMENU menu);
bool IsSeparator(const MenuItemRec& item);
bool IsInactive(const MenuItemRec& item); // grey or disabled: cannot be chosen
// The text before the tab with the '&' marks taken out, and the mnemonic in upper case
// (0: none); the text after the tab.
String ItemLabel(const String& text, char* mnemonic = nullptr);
String ItemShortCut(const String& text);
// The index of the item whose mnemonic is `ch` (either case), -1 when none.
int FindMnemonic(const MenuRec& menu, unsigned char ch);

FontRef MenuFont();

// The menu bar in the window's own coordinates (below the caption), empty without a menu.
TRect MenuBarRect(const Window& w);
// Height the bar adds to the frame: the bar and the line below it; 0 without a menu.
int MenuBarInset(const Window& w);
// Each bar item's rectangle in window coordinates.
std::vector<TRect> MenuBarItemRects(const Window& w);
void PaintMenuBar(const Window& w, DeviceContext& dc);
// The bar item under a point in window coordinates, -1 when none.
int MenuBarItemAt(const Window& w, TPoint windowPt);

// The menu loop for a window's bar: opened by a press on the bar or from the keyboard.
void TrackMenuBar(HWND hwnd, WPARAM command, LPARAM lp);
// Left or Right in the system menu: the bar's last or first title opens; false without a bar.
bool TrackMenuBarFromSystemMenu(HWND hwnd, bool last);

} // namespace qx::Internal
