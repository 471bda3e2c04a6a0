/*
 * Injects mouse and key input into the window system and checks which window receives which
 * message, and how capture, focus, activation, disabling and the cursor clip change that. The
 * tests count entries in the fixture's Log by window and message, and put functions into Handlers
 * where a window has to react. Tests that inject input pump the queue before they look at the
 * result. Where earlier messages would disturb the counts, the Log is cleared first.
 */
#include "support/WinFixture.h"

namespace qx::test {

using InputTest = WinTest;

namespace {
// No caption or border, so a window's client coordinates start at its corner: for one at 0, 0 they
// equal screen coordinates.
constexpr DWORD Plain = WS_POPUP | WS_VISIBLE;
}

TEST_F(InputTest, SecondPressSoonIsADoubleClickForClassesThatAskForIt) {
    HWND dbl = CreateWindowEx(0, "TestDbl", "", Plain, 0, 0, 50, 50, NullWnd);
    HWND plain = CreateWindowEx(0, "TestWnd", "", Plain, 100, 0, 50, 50, NullWnd);
    Pump();
    auto clickTwice = [&](TPoint p, std::uint64_t gapMs) {
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
        // The first click is pumped before the clock moves, so the two presses are handled gapMs
        // apart.
        Backend().SetNow(Backend().NowMs() + gapMs);
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
    };
    clickTwice({10, 10}, 200);
    EXPECT_EQ(Count(dbl, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(dbl, WM_LBUTTONDBLCLK), 1) << "the second press is a double click";
    EXPECT_EQ(Count(dbl, WM_LBUTTONUP), 2);
    clickTwice({110, 10}, 200);
    EXPECT_EQ(Count(plain, WM_LBUTTONDOWN), 2) << "no CS_DBLCLKS: two presses";
    EXPECT_EQ(Count(plain, WM_LBUTTONDBLCLK), 0);
    Log.clear();
    // A long pause, so the next press cannot pair with the earlier clicks and starts a new
    // sequence.
    Backend().SetNow(Backend().NowMs() + 5000);
    clickTwice({10, 10}, 600);
    EXPECT_EQ(Count(dbl, WM_LBUTTONDOWN), 2) << "too slow for a double click";
    Log.clear();
    Backend().SetNow(Backend().NowMs() + 5000);
    // No time passes between these presses; only the 10 pixels between them keep the second from
    // being a double click.
    System().InjectMouseButton(MouseButton::Left, true, {10, 10});
    System().InjectMouseButton(MouseButton::Left, false, {10, 10});
    System().InjectMouseButton(MouseButton::Left, true, {20, 10});
    Pump();
    EXPECT_EQ(Count(dbl, WM_LBUTTONDOWN), 2) << "too far apart for a double click";
}

TEST_F(InputTest, CaptureGetsTheReleaseOutsideTheWindow) {
    HWND a = TopLevel(0, 0, 50, 50, Plain);
    HWND b = TopLevel(100, 0, 50, 50, Plain);
    Handlers[WM_LBUTTONDOWN] = [&](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Without the capture, the release at 120, 10 would go to b, which covers columns 100 to
        // 149.
        SetCapture(h);
        return 0;
    };
    Handlers[WM_LBUTTONUP] = [&](HWND, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ReleaseCapture();
        return 0;
    };
    Pump();
    System().InjectMouseButton(MouseButton::Left, true, {10, 10});
    System().InjectMouseMove({120, 10});
    System().InjectMouseButton(MouseButton::Left, false, {120, 10});
    Pump();
    EXPECT_EQ(Count(a, WM_LBUTTONUP), 1) << "the capturing window gets the release";
    EXPECT_EQ(Count(b, WM_LBUTTONUP), 0);
    auto up = std::find_if(Log.begin(), Log.end(), [&](auto& e) { return e.Msg == WM_LBUTTONUP; });
    EXPECT_EQ(GET_X_LPARAM(up->L), 120) << "in the capturing window's coordinates, outside it";
    EXPECT_FALSE(GetCapture());
}

TEST_F(InputTest, CaptureLossIsTold) {
    HWND a = TopLevel(0, 0, 50, 50, Plain);
    HWND b = TopLevel(100, 0, 50, 50, Plain);
    SetCapture(a);
    SetCapture(b);
    EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1) << "the window that lost the capture is told";
    // No other window takes the capture here; it just ends, as the empty GetCapture below shows.
    EnableWindow(b, false);
    EXPECT_EQ(Count(b, WM_CAPTURECHANGED), 1) << "disabling a window takes its capture";
    EXPECT_FALSE(GetCapture());
}

TEST_F(InputTest, ClipCursorConfinesTheInjectedCursor) {
    TopLevel(0, 0, 200, 200, Plain);
    TRect r{10, 20, 60, 70};
    ClipCursor(&r);
    ASSERT_TRUE(Backend().CursorClip());
    System().InjectMouseMove({500, 5});
    Pump();
    // The right edge is exclusive and the top edge inclusive: 500 is held to 60 - 1 = 59, and 5 is
    // raised to 20.
    EXPECT_EQ(GetCursorPos(), (TPoint{59, 20})) << "kept inside the rectangle";
    ClipCursor(nullptr);
    EXPECT_FALSE(Backend().CursorClip());
    System().InjectMouseMove({500, 5});
    Pump();
    EXPECT_EQ(GetCursorPos(), (TPoint{500, 5}));
}

TEST_F(InputTest, DisabledWindowGetsNoInput) {
    HWND owner = TopLevel(0, 0, 100, 100, Plain);
    HWND modal = TopLevel(200, 0, 100, 100, Plain, 0, owner);
    Pump();
    EnableWindow(owner, false);
    // Drops the messages of creation and activation, so only the injected input can be counted.
    Log.clear();
    System().InjectMouseButton(MouseButton::Left, true, {10, 10});
    System().InjectMouseButton(MouseButton::Left, false, {10, 10});
    System().InjectMouseMove({20, 20});
    Pump();
    EXPECT_EQ(Count(owner, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(owner, WM_MOUSEMOVE), 0);
    EXPECT_EQ(GetActiveWindow(), modal) << "a click on the disabled owner brings its modal window";
    SetFocus(owner);
    EXPECT_NE(GetFocus(), owner) << "a disabled window takes no focus";
}

TEST_F(InputTest, DisabledChildPassesTheClickToNobody) {
    HWND parent = TopLevel(0, 0, 100, 100, Plain);
    HWND child = Child(parent, 10, 10, 20, 20);
    Pump();
    EnableWindow(child, false);
    // 15, 15 is inside the child, which covers 10 to 29 both ways; since it is disabled, the press
    // goes to the window beneath.
    System().InjectMouseButton(MouseButton::Left, true, {15, 15});
    Pump();
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(parent, WM_LBUTTONDOWN), 1) << "the parent under it gets the press";
}

TEST_F(InputTest, FocusMovesWithKillAndSetFocusAndKeysGoThere) {
    HWND top = TopLevel(0, 0, 100, 100, Plain);
    HWND a = Child(top, 0, 0, 20, 20);
    HWND b = Child(top, 30, 0, 20, 20);
    Pump();
    SetFocus(a);
    SetFocus(b);
    EXPECT_EQ(Count(a, WM_KILLFOCUS), 1);
    EXPECT_EQ(Count(b, WM_SETFOCUS), 1);
    // Keys carry no position: the window with the focus gets them, here b.
    System().InjectKey('A', true);
    System().InjectKey('A', false);
    Pump();
    EXPECT_EQ(Count(b, WM_KEYDOWN), 1);
    EXPECT_EQ(Count(b, WM_CHAR), 1) << "translated into a character";
    EXPECT_EQ(Count(b, WM_KEYUP), 1);
    EXPECT_EQ(Count(a, WM_KEYDOWN), 0);
}

TEST_F(InputTest, AltF4ClosesTheWindow) {
    HWND top = TopLevel(0, 0, 100, 100);
    Pump();
    ASSERT_EQ(GetActiveWindow(), top);
    // Alt goes down first and up last, so that F4 is pressed while it is held.
    System().InjectKey(VK_MENU, true);
    System().InjectKey(VK_F4, true);
    System().InjectKey(VK_F4, false);
    System().InjectKey(VK_MENU, false);
    Pump();
    EXPECT_FALSE(IsWindow(top)) << "Alt+F4: close, and the default close destroys it";
}

TEST_F(InputTest, AltLetterIsASystemCharacter) {
    HWND top = TopLevel(0, 0, 100, 100);
    Pump();
    System().InjectKey(VK_MENU, true);
    System().InjectKey('S', true);
    System().InjectKey('S', false);
    System().InjectKey(VK_MENU, false);
    Pump();
    auto sc = std::find_if(Log.begin(), Log.end(), [&](auto& e) { return e.Msg == WM_SYSCHAR; });
    ASSERT_NE(sc, Log.end());
    // The key was injected as 'S', but with Shift up the character is the lower-case letter.
    EXPECT_EQ(sc->W, WPARAM('s'));
    EXPECT_EQ(Count(top, WM_CHAR), 0);
}

TEST_F(InputTest, ActivationFollowsClicksAndTellsBothWindows) {
    HWND a = TopLevel(0, 0, 100, 100);
    HWND b = TopLevel(200, 0, 100, 100);
    Pump();
    EXPECT_EQ(GetActiveWindow(), b) << "the last shown";
    Log.clear();
    System().InjectMouseButton(MouseButton::Left, true, {50, 50});
    System().InjectMouseButton(MouseButton::Left, false, {50, 50});
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // One message each: b is told it lost the activation, a that it gained it.
    EXPECT_EQ(Count(b, WM_ACTIVATE), 1);
    EXPECT_EQ(Count(a, WM_ACTIVATE), 1);
    EXPECT_EQ(GetTopLevelWindows().front(), a) << "brought to the top";
}

TEST_F(InputTest, CaptionDragMovesTheWindow) {
    HWND top = TopLevel(100, 100, 200, 150);
    Pump();
    TPoint caption{200, 112};
    // Confirms that the press will land on the caption; the drag below proves nothing otherwise.
    ASSERT_EQ(SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(caption.X, caption.Y)),
              LRESULT(HTCAPTION));
    System().InjectMouseButton(MouseButton::Left, true, caption);
    System().InjectMouseMove({230, 142});
    System().InjectMouseButton(MouseButton::Left, false, {230, 142});
    Pump();
    // The cursor went 30 pixels right and down, from 200, 112 to 230, 142, so the corner goes from
    // 100, 100 to 130, 130.
    EXPECT_EQ(GetWindowRect(top).TopLeft(), (TPoint{130, 130}));
}

} // namespace qx::test
