/*
 * Checks the menu calls on handles: building and editing items, refusing bad handles and nesting,
 * and fitting a bar into a window's frame. Items are addressed by position within one menu or by
 * command, and the command search goes down into popups. A popup belongs to the menu that holds
 * it, so destroying the outer one destroys it too.
 */
#include "support/WinFixture.h"

#include "win/Menu.h"
#include "win/NonClient.h"

namespace qx::test {

class MenuApiTest : public WinTest {};

TEST_F(MenuApiTest, ItemsByPositionAndByCommandThroughPopups) {
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 11, "&Neu\tStrg+N"));
    ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, "ignored"));
    ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 12, "&Grau"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, 0, "&Datei", file));
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu) << "a popup has no id";
    EXPECT_EQ(GetMenuItemID(file, 2), 12u);
    EXPECT_EQ(GetMenuString(bar, 11, MF_BYCOMMAND), "&Neu\tStrg+N") << "found in the popup";
    EXPECT_EQ(GetMenuString(file, 1, MF_BYPOSITION), "") << "a separator has no text";
    EXPECT_EQ(EnableMenuItem(bar, 12, MF_ENABLED), MF_GRAYED) << "the old state comes back";
    EXPECT_EQ(GetMenuState(file, 12, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Position 0 is the item with command 11, so the next line finds the mark by command.
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), 0);
    EXPECT_TRUE(GetMenuState(file, 11, MF_BYCOMMAND) & MF_CHECKED);
    // file now holds 10, 11, the separator and 12; item 10 becomes 13 and is then removed, which
    // leaves three.
    EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION, 10, "&Oben"));
    EXPECT_EQ(GetMenuItemID(file, 0), 10u);
    EXPECT_TRUE(ModifyMenu(file, 10, MF_BYCOMMAND, 13, "&Unten"));
    EXPECT_EQ(GetMenuItemID(file, 0), 13u);
    EXPECT_TRUE(RemoveMenu(file, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuState(file, 99, MF_BYCOMMAND), 0xFFFFFFFFu) << "no such item";
    EXPECT_FALSE(RemoveMenu(file, 7, MF_BYPOSITION));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file)) << "DeleteMenu destroys the item's popup";
    EXPECT_TRUE(DestroyMenu(bar));
}

TEST_F(MenuApiTest, StaleHandlesAndCyclesAreRefused) {
    HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(a, MF_POPUP, 0, "b", b));
    // b already sits in a, so this would close a ring.
    EXPECT_FALSE(AppendMenu(b, MF_POPUP, 0, "a", a)) << "a menu inside itself";
    EXPECT_FALSE(AppendMenu(a, MF_POPUP, 0, "self", a));
    EXPECT_TRUE(DestroyMenu(a));
    EXPECT_FALSE(IsMenu(b)) << "destroyed with the menu it was in";
    // Two destroyed handles and an empty one have to be refused alike.
    for (HMENU stale : {a, b, HMENU{}}) {
        EXPECT_FALSE(AppendMenu(stale, MF_STRING, 1, "x"));
        EXPECT_EQ(GetMenuItemCount(stale), -1);
        EXPECT_FALSE(DestroyMenu(stale));
        EXPECT_FALSE(TrackPopupMenu(stale, 0, 10, 10, TopLevel(0, 0, 100, 100)));
    }
    HMENU empty = CreatePopupMenu(), bar = CreateMenu();
    HWND owner = TopLevel(0, 0, 100, 100);
    EXPECT_FALSE(TrackPopupMenu(empty, 0, 10, 10, owner)) << "nothing to show";
    EXPECT_FALSE(TrackPopupMenu(bar, 0, 10, 10, owner)) << "a bar is no popup";
    EXPECT_FALSE(InMenuLoop());
    DestroyMenu(empty);
    DestroyMenu(bar);
}

TEST_F(MenuApiTest, ABarInTheFrameAndItsHitTest) {
    HWND h = TopLevel(50, 40, 300, 200);
    Pump();
    TRect before = GetClientRect(h);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&Eins");
    Log.clear();
    ASSERT_TRUE(SetMenu(h, bar));
    TRect after = GetClientRect(h);
    // The bar takes its height plus one more row from the client area.
    EXPECT_EQ(after.Height(), before.Height() - NonClient::MenuBarHeight - 1);
    EXPECT_EQ(Count(h, WM_SIZE), 1) << "the client area changed size";
    // The reverse calculation: client size plus frame, caption and bar must give back the height
    // of 200 the window was created with.
    TRect outer = AdjustWindowRectEx(after, WS_OVERLAPPEDWINDOW, true, 0);
    EXPECT_EQ(outer.Height(), 200);
    // Screen position 5 pixels below the caption: the window's top at 40, then frame and caption.
    int barY = 40 + NonClient::FrameWidth + NonClient::CaptionHeight + 5;
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(150, barY)), HTMENU);
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(150, barY + 20)), HTCLIENT);
    HWND child = Child(h, 0, 0, 10, 10);
    EXPECT_FALSE(SetMenu(child, bar)) << "child windows have no bar";
    // Destroyed while still attached: the window has to drop it and give the rows back to the
    // client area.
    DestroyMenu(bar);
    EXPECT_FALSE(GetMenu(h)) << "a destroyed bar leaves the frame";
    EXPECT_EQ(GetClientRect(h).Height(), before.Height());
}

} // namespace qx::test
