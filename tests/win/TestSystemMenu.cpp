/*
 * Drives a window's system menu with injected mouse and keyboard input and checks what opens, what
 * is drawn, which commands are sent and how the menu ends. Input goes into the window system's
 * queue and takes effect when the queue is pumped, so a test can stop between a press and its
 * release. The menu is a top-level window of its own, found by class name, and its rectangle gives
 * the points to click and the pixels to read. Chosen commands are read back from the fixture's
 * message log, which grows until it is cleared.
 */
#include "support/WinFixture.h"

#include "rtl/Strings.h"

#include <optional>

namespace qx::test {

namespace {

// WS_OVERLAPPEDWINDOW brings the system menu, the sizing border and both the minimize and maximize
// boxes, so which items are disabled depends only on the window's state.
constexpr DWORD Sizeable = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr int WinX = 100, WinY = 50;
constexpr TPoint BoxPt{WinX + 10, WinY + 10}; // inside the system-menu box

} // namespace

// The helpers keep no state: each call looks the menu up again, so its answer is current even
// after the menu has closed or another has opened.
class SystemMenuTest : public WinTest {
protected:
    // Serves both as the handle and as the test for an open menu: NullWnd means none is open.
    HWND Menu() {
        for (HWND t : GetTopLevelWindows())
            if (GetClassName(t) == "#SysMenu") return t;
        return NullWnd;
    }
    // Pumps with the button still down, so the state between press and release can be checked.
    void Press(TPoint p) {
        System().InjectMouseButton(MouseButton::Left, true, p);
        Pump();
    }
    void Release(TPoint p) {
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
    }
    void Click(TPoint p) {
        Press(p);
        Release(p);
    }
    // Alt stays down around the whole Space stroke, and the pump comes only after all four events
    // are queued.
    void AltSpace() {
        System().InjectKey(VK_MENU, true);
        System().InjectKey(VK_SPACE, true);
        System().InjectKey(VK_SPACE, false);
        System().InjectKey(VK_MENU, false);
        Pump();
    }
    // Keeps the order of arrival. SC_KEYMENU is left out because it is the request to open the
    // menu from the keyboard, not a choice made in it.
    std::vector<WPARAM> Commands(HWND h) const {
        std::vector<WPARAM> out;
        for (auto& r : Log)
            if (r.Hwnd == h && r.Msg == WM_SYSCOMMAND && r.W != SC_KEYMENU) out.push_back(r.W);
        return out;
    }
    // Rows of the menu whose left column shows the highlight.
    std::optional<int> HighlightTop() {
        // The scan runs down one column near the left edge and stops at the first highlighted row,
        // so the result is the top of the highlighted item in screen coordinates. Comparing two
        // results tells which item is lower.
        TRect r = GetWindowRect(Menu());
        for (int y = r.Top; y < r.Bottom; ++y)
            if (ScreenPixel(r.Left + 2, y) == ColorToPixel(clHighlight)) return y;
        return std::nullopt;
    }
    // Measured from the menu's current rectangle, so the menu must be open when this is called.
    TPoint FirstItem() {
        TRect r = GetWindowRect(Menu());
        return {r.Left + 20, r.Top + 4};
    }
    TPoint LastItem() { // "Schließen"
        TRect r = GetWindowRect(Menu());
        return {r.Left + 20, r.Bottom - 4};
    }
};

// The open menu and the input waiting for it belong to the window system: a shutdown ends
// them, and a system started again (whose handles repeat the old ones) has neither.
TEST_F(SystemMenuTest, AShutdownLeavesNoMenuAndNoInputForTheNextSystem) {
    TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Press(BoxPt);
    ASSERT_TRUE(Menu());
    // Not pumped, so the key is still waiting in the queue when the system shuts down.
    System().InjectKey(VK_DOWN, true);
    WindowSystem::Shutdown();
    WinTest::SetUp();
    // Handles repeat, so old entries could otherwise be taken for messages of the new window.
    Log.clear();
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    // Asked before the pump, which would use up any leftover input and hide it.
    EXPECT_FALSE(System().HasPendingInput());
    Pump();
    EXPECT_FALSE(Menu()) << "no menu open";
    // Enter would choose the highlighted item if the old menu were still taking the keys.
    Key(VK_RETURN);
    EXPECT_TRUE(Commands(h).empty()) << "no command chosen in a menu of the old system";
    EXPECT_EQ(GetCapture(), NullWnd);
}

TEST_F(SystemMenuTest, PressOnTheBoxOpensTheMenuBelowIt) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Press(BoxPt);
    HWND menu = Menu();
    ASSERT_TRUE(menu) << "menu window";
    EXPECT_TRUE(IsWindowVisible(menu));
    EXPECT_EQ(GetOwner(menu), h) << "owned by the window";
    TRect r = GetWindowRect(menu);
    // With the window at (100, 50) this is (104, 72).
    EXPECT_EQ((TPoint{r.Left, r.Top}), (TPoint{WinX + 4, WinY + 22})) << "below the box";
    EXPECT_EQ(GetCapture(), menu) << "the menu takes the mouse";
    EXPECT_EQ(GetActiveWindow(), h) << "the window stays active";
    EXPECT_EQ(ScreenPixel(r.Left, r.Top + 5), ColorToPixel(clWindowFrame)) << "menu border";
    EXPECT_EQ(ScreenPixel(r.Left + 3, r.Top + 5), ColorToPixel(clMenu)) << "menu background";
    Release(BoxPt);
    EXPECT_EQ(Menu(), menu) << "releasing on the box leaves the menu open";
    EXPECT_TRUE(Commands(h).empty()) << "no command yet";
}

TEST_F(SystemMenuTest, DisabledItemsAreGrey) {
    TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    TRect r = GetWindowRect(Menu());
    // Counts pixels of one colour across the menu's full width; the bottom row is not included.
    auto count = [&](int top, int bottom, TColor c) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += ScreenPixel(x, y) == ColorToPixel(c);
        return n;
    };
    // Skips the one-pixel border. For a menu whose top is 72, the first check reads rows 73 to 82.
    int first = r.Top + 1, last = r.Bottom - 1;
    EXPECT_GT(count(first, first + 10, clGrayText), 0) << "Wiederherstellen is grey";
    EXPECT_EQ(count(last - 10, last, clGrayText), 0) << "Schliessen is not";
    EXPECT_GT(count(last - 10, last, clMenuText), 0) << "Schliessen is in the menu text colour";
}

TEST_F(SystemMenuTest, AltSpaceOpensAndEscapeCloses) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    ASSERT_EQ(GetFocus(), h);
    AltSpace();
    HWND menu = Menu();
    ASSERT_TRUE(menu) << "Alt+Space opens the menu";
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu()) << "Escape closes it";
    // The saved handle shows that the window was destroyed, not merely that it left the top-level
    // list.
    EXPECT_FALSE(IsWindow(menu)) << "the menu window is gone";
    EXPECT_FALSE(GetCapture()) << "no capture is left behind";
    EXPECT_EQ(GetFocus(), h) << "the keyboard is back with the window";
    EXPECT_TRUE(Commands(h).empty()) << "Escape chooses nothing";
    EXPECT_TRUE(IsWindow(h));
}

TEST_F(SystemMenuTest, SchliessenSendsCloseAndTheWindowIsDestroyed) {
    struct Case {
        const char* How;
        // False keeps the button down from the box to the item, so one press and one release make
        // the whole choice.
        bool ReleaseOnBox;
        std::function<void()> Choose;
    };
    const Case cases[] = {
        {"click", true, [this] { Click(LastItem()); }},
        {"mnemonic", true, [this] { Key('S'); }},
        {"drag from the box", false,
         [this] {
             // Needs no pump of its own: the one in Release handles the move first, then the
             // button.
             System().InjectMouseMove(LastItem());
             Release(LastItem());
         }},
    };
    for (const Case& c : cases) {
        Log.clear();
        // A new window for each case, since choosing the item destroys it.
        HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
        Pump();
        Press(BoxPt);
        if (c.ReleaseOnBox) Release(BoxPt);
        ASSERT_TRUE(Menu()) << c.How;
        c.Choose();
        EXPECT_EQ(Commands(h), (std::vector<WPARAM>{SC_CLOSE})) << c.How;
        EXPECT_FALSE(IsWindow(h)) << c.How << ": closed by the default WM_CLOSE";
        EXPECT_FALSE(Menu()) << c.How << ": no menu left";
        EXPECT_FALSE(GetCapture()) << c.How << ": no capture left";
    }
}

TEST_F(SystemMenuTest, DisabledItemsDoNothing) {
    // Without WS_THICKFRAME, WS_MINIMIZEBOX and WS_MAXIMIZEBOX, sizing, minimizing and maximizing
    // do not apply; moving and closing still do.
    HWND h =
        TopLevel(WinX, WinY, 643, 480, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_DLGMODALFRAME);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    Click(FirstItem()); // "Wiederherstellen": the window is neither minimized nor maximized
    EXPECT_TRUE(Menu()) << "a click on a disabled item keeps the menu open";
    for (WPARAM vk : {WPARAM('W'), WPARAM('G'), WPARAM('N'), WPARAM('X')}) {
        Key(vk);
        EXPECT_TRUE(Menu()) << "mnemonic of a disabled item: " << char(vk);
    }
    Key(VK_RETURN); // the highlight is on the disabled item clicked
    EXPECT_TRUE(Menu());
    EXPECT_TRUE(Commands(h).empty()) << "no command for disabled items";
    Key('V');
    EXPECT_EQ(Commands(h), (std::vector<WPARAM>{SC_MOVE})) << "Verschieben applies to a dialog";
    EXPECT_FALSE(Menu());
}

TEST_F(SystemMenuTest, ItemsFollowTheWindowsState) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    AltSpace();
    Key('X');
    EXPECT_TRUE(IsZoomed(h)) << "Maximieren";
    AltSpace();
    Key('X');
    EXPECT_TRUE(Menu()) << "Maximieren is disabled when maximized";
    // Goes to the menu that the disabled item left open, so no second Alt+Space is needed.
    Key('W');
    EXPECT_FALSE(IsZoomed(h)) << "Wiederherstellen restores a maximized window";
    AltSpace();
    Key('N');
    EXPECT_TRUE(IsIconic(h)) << "Minimieren";
    // Four letters were typed but three commands sent: the second X found its item disabled.
    EXPECT_EQ(Commands(h), (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE}));
}

TEST_F(SystemMenuTest, HighlightFollowsKeysAndEnterChooses) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    AltSpace();
    ASSERT_TRUE(Menu());
    auto first = HighlightTop();
    ASSERT_TRUE(first) << "from the keyboard the first command that applies is highlighted";
    Key(VK_DOWN);
    auto second = HighlightTop();
    ASSERT_TRUE(second);
    EXPECT_GT(*second, *first) << "Down moves the highlight down";
    // The highlight is on the second command that applies: one Up returns to the first, the next
    // reaches the disabled item above it.
    Key(VK_UP);
    Key(VK_UP);
    auto top = HighlightTop();
    ASSERT_TRUE(top);
    EXPECT_LT(*top, *first) << "Up reaches the disabled first item too";
    Key(VK_UP); // wraps to "Schließen", over the separator
    auto last = HighlightTop();
    ASSERT_TRUE(last);
    EXPECT_GT(*last, *second) << "Up from the top wraps to the bottom";
    Key(VK_DOWN); // back to "Wiederherstellen", disabled
    Key(VK_RETURN);
    EXPECT_TRUE(Menu()) << "Enter on a disabled item does nothing";
    // Counted from the disabled top item, where the highlight stayed after Enter.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN); // "Minimieren"
    Key(VK_RETURN);
    EXPECT_FALSE(Menu());
    EXPECT_EQ(Commands(h), (std::vector<WPARAM>{SC_MINIMIZE}));
    EXPECT_TRUE(IsIconic(h));
}

TEST_F(SystemMenuTest, HighlightFollowsTheMouse) {
    TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    EXPECT_FALSE(HighlightTop()) << "opened by the mouse: nothing highlighted";
    System().InjectMouseMove(LastItem());
    Pump();
    auto hot = HighlightTop();
    ASSERT_TRUE(hot);
    EXPECT_GT(*hot, GetWindowRect(Menu()).Bottom - 30) << "the last item lights up";
    // Outside the menu, which still gets the move because it holds the capture.
    System().InjectMouseMove({500, 400});
    Pump();
    EXPECT_FALSE(HighlightTop()) << "outside the menu nothing is highlighted";
}

TEST_F(SystemMenuTest, PressElsewhereClosesWithoutCommand) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    // Inside the owner's client area but clear of the menu.
    Click({400, 300});
    EXPECT_FALSE(Menu()) << "a press outside closes the menu";
    EXPECT_FALSE(GetCapture());
    EXPECT_TRUE(Commands(h).empty());
    EXPECT_EQ(GetFocus(), h);
}

TEST_F(SystemMenuTest, DoubleClickOnTheBoxClosesTheWindow) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Click(BoxPt);
    // The clock is not set forward between the clicks, so this press counts as the second half of
    // a double click.
    Click(BoxPt);
    EXPECT_FALSE(IsWindow(h)) << "double click on the box";
    EXPECT_FALSE(Menu());
    EXPECT_FALSE(GetCapture());
}

TEST_F(SystemMenuTest, SlowSecondPressOnTheBoxOnlyClosesTheMenu) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    // One millisecond past the limit, so the next press starts a new click.
    Backend().SetNow(Backend().NowMs() + GetDoubleClickTime() + 1);
    Click(BoxPt);
    EXPECT_TRUE(IsWindow(h)) << "too slow for a double click";
    EXPECT_FALSE(Menu()) << "the press toggles the menu closed";
    EXPECT_TRUE(Commands(h).empty());
}

TEST_F(SystemMenuTest, MenuNeverOutlivesItsWindowOrActivation) {
    HWND h = TopLevel(WinX, WinY, 643, 480, Sizeable);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    DestroyWindow(h);
    // Checked without a pump: the menu must be gone by the time DestroyWindow returns.
    EXPECT_FALSE(Menu()) << "destroying the window takes the menu with it";
    EXPECT_FALSE(GetCapture());

    // Placed where the first window stood, so BoxPt lies on this window's box; the other window is
    // clear of it.
    HWND a = TopLevel(WinX, WinY, 300, 200, Sizeable);
    HWND b = TopLevel(500, 300, 300, 200, Sizeable);
    Pump();
    // The window to be clicked is made active first, so that activating the other one later is a
    // real change.
    SetActiveWindow(a);
    Pump();
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    SetActiveWindow(b);
    EXPECT_FALSE(Menu()) << "another window's activation closes the menu";
    EXPECT_FALSE(GetCapture());

    DestroyWindow(b); // alone, so that hiding it activates nothing that would close the menu
    SetActiveWindow(a);
    Backend().SetNow(Backend().NowMs() + GetDoubleClickTime() + 1); // no double click on the box
    Click(BoxPt);
    ASSERT_TRUE(Menu());
    ShowWindow(a, SW_HIDE);
    // Hiding alone is not expected to close the menu; this move is the input at which it goes.
    System().InjectMouseMove({600, 600});
    Pump();
    EXPECT_FALSE(Menu()) << "a hidden window's menu goes at the next input";
    EXPECT_FALSE(GetCapture());
}

TEST_F(SystemMenuTest, WindowWithoutSystemMenuStyleGetsNone) {
    // A caption and a sizing border but no WS_SYSMENU, so neither the mouse nor the keyboard may
    // open a menu.
    TopLevel(WinX, WinY, 300, 200, WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
    Pump();
    Click(BoxPt);
    AltSpace();
    EXPECT_FALSE(Menu());
    EXPECT_FALSE(GetCapture());
}

} // namespace qx::test
