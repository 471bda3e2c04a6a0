// Moving and sizing windows: the frame's tracking outline, moves that keep a window's pixels,
// and what comes into view being painted, and only that.
#include "support/WinFixture.h"
#include "win/Window.h"

#include <functional>
#include <vector>

namespace qx::test {
namespace {

constexpr TColor Mark = clRed;
// Client area of an overlapped window in its own coordinates: frame 4, caption 19.
constexpr int ClientLeft = 4, ClientTop = 23;

class WindowMoveTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // Each paint records what it was asked to paint and marks the client's top-left corner.
        Handlers[WM_PAINT] = [this](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
            Painted.push_back({h, System().Checked(h).Update});
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, ps);
            dc->FillRect({0, 0, 10, 10}, Mark);
            EndPaint(h, ps);
            return 0;
        };
    }
    struct Paint {
        HWND Hwnd;
        Region Update;
    };
    std::vector<Paint> Painted;
    int Paints(HWND h) const {
        int n = 0;
        for (const Paint& p : Painted)
            if (p.Hwnd == h) ++n;
        return n;
    }
    // Everything the window was asked to paint since the record was cleared.
    Region PaintedOf(HWND h) const {
        Region all;
        for (const Paint& p : Painted)
            if (p.Hwnd == h) all.Unite(p.Update);
        return all;
    }
    void Settle() {
        Pump();
        Painted.clear();
        Log.clear();
    }
    Pixel Inverted(Pixel p) { return p ^ 0x00FFFFFF; }
};

TEST_F(WindowMoveTest, CaptionDragShowsAnOutlineAndMovesTheWindowOnceAtTheRelease) {
    HWND top = TopLevel(100, 100, 200, 150);
    Settle();
    // Where the outline's right side will run after a move by (30, 20): the desktop now.
    const int x = 326, y = 200; // x + y even: a pixel the grey pattern inverts
    Pixel desktop = ScreenPixel(x, y), next = ScreenPixel(x + 1, y);
    System().InjectMouseButton(MouseButton::Left, true, {200, 110});
    System().InjectMouseMove({215, 120});
    System().InjectMouseMove({230, 130});
    Pump();
    EXPECT_EQ(GetWindowRect(top), Bounds(100, 100, 200, 150)) << "not moved while tracking";
    EXPECT_EQ(Count(top, WM_MOVE), 0);
    EXPECT_EQ(ScreenPixel(x, y), Inverted(desktop)) << "the outline over the desktop";
    EXPECT_EQ(ScreenPixel(x + 1, y), next) << "every other pixel";
    EXPECT_EQ(ScreenPixel(x - 4, y), desktop) << "four pixels wide";
    // Over the window itself too: its caption under the outline's left side.
    Pixel caption = System().Checked(top).Backing.GetPixel(31, 21);
    EXPECT_EQ(ScreenPixel(131, 121), Inverted(caption));

    System().InjectMouseButton(MouseButton::Left, false, {230, 130});
    Pump();
    EXPECT_EQ(GetWindowRect(top), Bounds(130, 120, 200, 150));
    EXPECT_EQ(Count(top, WM_MOVE), 1) << "one move, at the release";
    EXPECT_EQ(Count(top, WM_SIZE), 0);
    EXPECT_EQ(Paints(top), 0) << "the window was wholly on the screen";
    EXPECT_EQ(ScreenPixel(120, 110), desktop) << "the outline is gone";
    EXPECT_EQ(ScreenPixel(130 + ClientLeft, 120 + ClientTop), ColorToPixel(Mark))
        << "the window's pixels went with it";
}

TEST_F(WindowMoveTest, EscapeCancelsTheTracking) {
    HWND top = TopLevel(100, 100, 200, 150);
    Settle();
    Pixel before = ScreenPixel(181, 121); // under the outline's top side
    System().InjectMouseButton(MouseButton::Left, true, {200, 110});
    System().InjectMouseMove({230, 130});
    Pump();
    ASSERT_EQ(ScreenPixel(181, 121), Inverted(before));
    System().InjectKey(VK_ESCAPE, true);
    System().InjectKey(VK_ESCAPE, false);
    Pump();
    EXPECT_EQ(ScreenPixel(181, 121), before) << "the outline is gone";
    EXPECT_EQ(Count(top, WM_KEYDOWN), 0) << "the key belonged to the tracking";
    System().InjectMouseMove({260, 160});
    System().InjectMouseButton(MouseButton::Left, false, {260, 160});
    Pump();
    EXPECT_EQ(GetWindowRect(top), Bounds(100, 100, 200, 150));
    EXPECT_EQ(Count(top, WM_MOVE), 0);
}

TEST_F(WindowMoveTest, MoveFromTheSystemMenuTracksUntilEnter) {
    HWND top = TopLevel(100, 100, 200, 150);
    System().InjectMouseMove({150, 150});
    Settle();
    SendMessage(top, WM_SYSCOMMAND, SC_MOVE, 0);
    System().InjectMouseMove({175, 160});
    Pump();
    EXPECT_EQ(GetWindowRect(top), Bounds(100, 100, 200, 150));
    System().InjectKey(VK_RETURN, true);
    System().InjectKey(VK_RETURN, false);
    Pump();
    EXPECT_EQ(GetWindowRect(top), Bounds(125, 110, 200, 150)) << "Enter takes the outline";
    EXPECT_EQ(Count(top, WM_KEYDOWN), 0);
    EXPECT_EQ(Count(top, WM_MOVE), 1);
}

TEST_F(WindowMoveTest, SizingByTheFrameSizesOnceAtTheRelease) {
    HWND top = TopLevel(100, 100, 200, 150);
    Settle();
    TPoint corner{298, 248};
    ASSERT_EQ(SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(corner.X, corner.Y)),
              LRESULT(HTBOTTOMRIGHT));
    System().InjectMouseButton(MouseButton::Left, true, corner);
    for (int step = 1; step <= 4; ++step)
        System().InjectMouseMove({corner.X + 10 * step, corner.Y + 5 * step});
    Pump();
    EXPECT_EQ(Count(top, WM_SIZE), 0);
    EXPECT_EQ(GetWindowRect(top), Bounds(100, 100, 200, 150));
    System().InjectMouseButton(MouseButton::Left, false, {corner.X + 40, corner.Y + 20});
    Pump();
    EXPECT_EQ(GetWindowRect(top), Bounds(100, 100, 240, 170));
    EXPECT_EQ(Count(top, WM_SIZE), 1);
    EXPECT_EQ(Paints(top), 1) << "a new size paints the window again, once";
}

// A move by MoveWindow paints only what was hidden before: under another window or off the
// screen. Each case moves window A; B, when there, lies above it.
TEST_F(WindowMoveTest, AMovePaintsExactlyWhatComesIntoView) {
    struct Case {
        const char* Name;
        TRect A;                // before
        TPoint To;              // A's new top-left
        std::optional<TRect> B; // a window above A
        Region Expected;        // A's paint, client coordinates
    };
    // B covers A's right part from x 150 (window coordinates) on, rows 0..99.
    const Case cases[] = {
        {"over the desktop", Bounds(100, 100, 200, 150), {140, 130}, std::nullopt, Region()},
        {"out from under another",
         Bounds(100, 100, 200, 150),
         {0, 100},
         Bounds(250, 100, 100, 100),
         Region(TRect{150 - ClientLeft, 0, 196 - ClientLeft, 100 - ClientTop})},
        {"further under the other",
         Bounds(100, 100, 200, 150),
         {120, 100},
         Bounds(250, 100, 100, 100),
         Region()},
        {"in from off the screen",
         Bounds(-50, 100, 200, 150),
         {50, 100},
         std::nullopt,
         Region(TRect{0, 0, 50 - ClientLeft, 150 - ClientTop - 4})},
    };
    for (const Case& c : cases) {
        HWND a = TopLevel(c.A.Left, c.A.Top, c.A.Width(), c.A.Height());
        HWND b = c.B ? TopLevel(c.B->Left, c.B->Top, c.B->Width(), c.B->Height()) : NullWnd;
        Settle();
        MoveWindow(a, c.To.X, c.To.Y, c.A.Width(), c.A.Height(), true);
        Pump();
        EXPECT_TRUE(PaintedOf(a).SameArea(c.Expected)) << c.Name;
        EXPECT_LE(Paints(a), 1) << c.Name;
        if (b) {
            EXPECT_EQ(Paints(b), 0) << c.Name << ": the window above keeps its pixels";
        }
        EXPECT_EQ(ScreenPixel(c.To.X + ClientLeft + 20, c.To.Y + ClientTop + 20),
                  ColorToPixel(clWhite))
            << c.Name;
        DestroyWindow(a);
        if (b) DestroyWindow(b);
    }
}

TEST_F(WindowMoveTest, AWindowThatMovesAwayUncoversExactlyTheOverlapBelow) {
    HWND a = TopLevel(100, 100, 200, 150);
    HWND b = TopLevel(150, 150, 100, 50); // above A, inside its client area
    Settle();
    MoveWindow(b, 600, 400, 100, 50, true);
    Pump();
    EXPECT_EQ(Paints(b), 0);
    Region expected(Bounds(150 - 100 - ClientLeft, 150 - 100 - ClientTop, 100, 50));
    EXPECT_TRUE(PaintedOf(a).SameArea(expected));

    // Hiding it uncovers the same way.
    MoveWindow(b, 150, 150, 100, 50, true);
    Settle();
    ShowWindow(b, SW_HIDE);
    Pump();
    EXPECT_TRUE(PaintedOf(a).SameArea(expected));
}

TEST_F(WindowMoveTest, RaisingAWindowPaintsWhatWasUnderTheOthers) {
    HWND a = TopLevel(100, 100, 200, 150);
    HWND b = TopLevel(150, 150, 100, 50);
    Settle();
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    EXPECT_TRUE(PaintedOf(a).SameArea(
        Region(Bounds(150 - 100 - ClientLeft, 150 - 100 - ClientTop, 100, 50))));
    EXPECT_EQ(Paints(b), 0);
}

TEST_F(WindowMoveTest, ACoveredWindowDrawsOnlyWhereItIsSeen) {
    HWND a = TopLevel(100, 100, 200, 150);
    TopLevel(200, 50, 200, 300); // over A's right half
    Settle();
    HDC dc = GetDC(a);
    EXPECT_EQ(dc->ClipBox(), Bounds(0, 0, 200 - 100 - ClientLeft, 150 - ClientTop - 4));
    ReleaseDC(a, dc);
    // Hints and menus save what lies under them: they hide nothing.
    WNDCLASS saving;
    saving.ClassName = "Saving";
    saving.Style = CS_SAVEBITS;
    saving.WndProc = MakeWndProc(DefWindowProc);
    RegisterClass(saving);
    HWND hint = CreateWindowEx(WS_EX_TOPMOST, "Saving", "", WS_POPUP | WS_VISIBLE, 110, 130, 40, 20,
                               NullWnd);
    Settle();
    dc = GetDC(a);
    EXPECT_EQ(dc->ClipBox(), Bounds(0, 0, 200 - 100 - ClientLeft, 150 - ClientTop - 4));
    ReleaseDC(a, dc);
    DestroyWindow(hint);
    Pump();
    EXPECT_EQ(Paints(a), 0) << "nothing to paint again when the hint goes";
}

TEST_F(WindowMoveTest, AChildWindowMovedKeepsItsPixels) {
    HWND top = TopLevel(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(top, 10, 10, 50, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND above = Child(top, 100, 10, 50, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    MoveWindow(child, 30, 20, 50, 40, true);
    Pump();
    EXPECT_EQ(Paints(child), 0) << "seen wholly before and after";
    EXPECT_EQ(ScreenPixel(ClientLeft + 30, ClientTop + 20), ColorToPixel(Mark));
    Region uncovered(Bounds(10, 10, 50, 40));
    uncovered.Subtract(Bounds(30, 20, 50, 40));
    EXPECT_TRUE(PaintedOf(top).SameArea(uncovered)) << "the parent paints what it got back";

    // Half under the sibling above: only that half is painted, when it comes out again.
    MoveWindow(child, 75, 20, 50, 40, true);
    Settle();
    MoveWindow(child, 30, 20, 50, 40, true);
    Pump();
    EXPECT_TRUE(PaintedOf(child).SameArea(Region(Bounds(25, 0, 25, 30))));
    EXPECT_EQ(Paints(above), 0);
}

} // namespace
} // namespace qx::test
