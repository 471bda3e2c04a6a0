/*
 * These tests build a frameless parent with a grid of small children and check how the window tree
 * treats them: sibling order, clipping, repainting, paint order and the life of handles. Each test
 * calls MakeGrid first, which fills Parent and Kids. Pump then lets pending work run before pixels
 * or the Log are examined, and clearing the Log after the setup keeps earlier paints out of the
 * counts. Expected orders are derived from Kids, which is in creation order and so runs from the
 * bottom window to the topmost.
 */
#include "support/WinFixture.h"

#include <algorithm>
#include <random>
#include <vector>

namespace qx::test {

namespace {

constexpr DWORD Plain = WS_POPUP | WS_VISIBLE; // no frame: client (0,0) is the window's corner
// More children than the window system walks one by one: its index of children is in use.
constexpr int ManyChildren = 48;

class WindowTreeTest : public WinTest {
protected:
    // A frameless parent of 200 x 150 with a grid of small children (8 x 8, 10 apart).
    void MakeGrid(int n, DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS) {
        // Sixteen children go in a row: child 17 sits at (10, 10). The 48 of ManyChildren make
        // three rows that end at x 157 and y 27, inside the parent.
        Parent = TopLevel(0, 0, 200, 150, Plain);
        for (int i = 0; i < n; ++i)
            Kids.push_back(Child(Parent, i % 16 * 10, i / 16 * 10, 8, 8, childStyle));
    }
    std::vector<HWND> ChainOf(HWND parent) {
        std::vector<HWND> chain;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            chain.push_back(h);
        return chain;
    }
    // Keeps the sequence of the Log, so a window painted twice appears twice.
    std::vector<HWND> PaintOrder() const {
        std::vector<HWND> order;
        for (const Received& r : Log)
            if (r.Msg == WM_PAINT) order.push_back(r.Hwnd);
        return order;
    }
    void Fill(HWND h, TColor color) {
        HDC dc = GetDC(h);
        dc->FillRect(GetClientRect(h), color);
        ReleaseDC(h, dc);
    }

    HWND Parent;
    std::vector<HWND> Kids;
};

} // namespace

TEST_F(WindowTreeTest, ZOrderFollowsEveryKindOfMove) {
    MakeGrid(ManyChildren);
    // The model: topmost first, as GetWindow walks them.
    std::vector<HWND> model(Kids.rbegin(), Kids.rend());
    EXPECT_EQ(ChainOf(Parent), model) << "newest on top";
    std::mt19937 rng(3);
    for (int step = 0; step < 300; ++step) {
        // The model never runs empty: one of 48 handles is taken out and put back in each step, so
        // model[0] is valid below.
        HWND h = model[rng() % model.size()];
        // Removed before a neighbour is chosen, so a window is never asked to go behind itself.
        model.erase(std::find(model.begin(), model.end(), h));
        const unsigned kind = rng() % 4;
        if (kind == 0) {
            SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            model.insert(model.begin(), h);
        } else if (kind == 1) {
            SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            model.push_back(h);
        } else {
            // Often behind the same window, so that the room between two keys runs out.
            HWND after = kind == 2 ? model[0] : model[rng() % model.size()];
            SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            model.insert(std::find(model.begin(), model.end(), after) + 1, h);
        }
        ASSERT_EQ(ChainOf(Parent), model) << "step " << step;
    }
    EXPECT_EQ(GetChildren(Parent), model) << "the list itself";
    EXPECT_EQ(GetWindow(model[5], GW_HWNDPREV), model[4]) << "previous sibling";
    EXPECT_EQ(GetWindow(model[5], GW_HWNDLAST), model.back()) << "last sibling";
    DestroyWindow(model[5]);
    model.erase(model.begin() + 5);
    EXPECT_EQ(ChainOf(Parent), model) << "after a destruction";
}

TEST_F(WindowTreeTest, ManyChildrenClipSiblingsAboveThem) {
    MakeGrid(ManyChildren);
    // Above all of the grid: a window over the first child's right half.
    HWND over = Child(Parent, 4, 0, 10, 8, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    Pump();
    Fill(over, clBlue);
    // The child spans columns 0 to 7 and the other window 4 to 13, so column 2 turns red while
    // column 6 must keep its blue.
    Fill(Kids[0], clRed);
    EXPECT_EQ(ScreenPixel(2, 2), 0xFF0000u) << "the child's own part";
    EXPECT_EQ(ScreenPixel(6, 2), 0x0000FFu) << "the window above it stays";
    Fill(over, clBlue);
    Fill(Kids[1], clLime);
    EXPECT_EQ(ScreenPixel(12, 2), 0x0000FFu) << "also over the second child";
    EXPECT_EQ(ScreenPixel(16, 2), 0x00FF00u) << "beside it";
    // Moved away, it no longer clips them.
    MoveWindow(over, 100, 100, 10, 8, true);
    Pump();
    Fill(Kids[0], clRed);
    EXPECT_EQ(ScreenPixel(6, 2), 0xFF0000u) << "the moved window left";
    EXPECT_EQ(ScreenPixel(102, 102), 0x0000FFu) << "the moved window took its pixels along";
    // Below the grid, it is cut by the children instead.
    SetWindowPos(over, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MoveWindow(over, 4, 0, 10, 8, true);
    Pump();
    Fill(over, clBlue);
    // Column 6 is still red from the last fill of Kids[0]. Columns 8 and 9 belong to no child, so
    // there the blue gets through.
    EXPECT_EQ(ScreenPixel(6, 2), 0xFF0000u) << "now under the first child";
    EXPECT_EQ(ScreenPixel(8, 2), 0x0000FFu) << "in the gap between the children";
}

TEST_F(WindowTreeTest, DestroyingAChildRepaintsWhatWasUnderIt) {
    MakeGrid(ManyChildren);
    // Columns 0 to 29 cover children 0, 1 and 2, which end at column 27. Child 3 starts at column
    // 30.
    HWND cover = Child(Parent, 0, 0, 30, 8, WS_CHILD | WS_VISIBLE);
    Pump();
    Log.clear();
    DestroyWindow(cover);
    Pump();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Count(Kids[std::size_t(i)], WM_PAINT), 1) << "child " << i << " was under it";
    EXPECT_EQ(Count(Kids[3], WM_PAINT), 0) << "child 3 was not";
    EXPECT_EQ(Count(Parent, WM_PAINT), 1) << "the parent";
}

TEST_F(WindowTreeTest, PaintsGoParentFirstThenChildrenTopmostFirst) {
    MakeGrid(ManyChildren);
    Pump();
    Log.clear();
    InvalidateRect(Parent, nullptr, true);
    Pump();
    std::vector<HWND> expected{Parent};
    // The newest child is on top, so creation order is reversed to get topmost first.
    expected.insert(expected.end(), Kids.rbegin(), Kids.rend());
    EXPECT_EQ(PaintOrder(), expected);
}

TEST_F(WindowTreeTest, AWindowInvalidatedDuringAnotherPaintIsPaintedToo) {
    MakeGrid(ManyChildren);
    Pump();
    // While the bottom child paints, the topmost one (painted already) asks again.
    HWND bottom = Kids.front(), topmost = Kids.back();
    bool asked = false;
    Handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The flag limits the extra request to one, which the expected count of 48 + 2 relies on.
        if (h == bottom && !asked) {
            asked = true;
            InvalidateRect(topmost, nullptr, true);
        }
        return std::nullopt;
    };
    InvalidateRect(Parent, nullptr, true);
    Log.clear();
    Pump();
    const std::vector<HWND> order = PaintOrder();
    ASSERT_EQ(order.size(), Kids.size() + 2) << "the parent, every child, one more";
    EXPECT_EQ(order[order.size() - 2], bottom) << "the bottom child painted last of the round";
    EXPECT_EQ(order.back(), topmost) << "then the one that asked again";
    MSG msg;
    EXPECT_FALSE(PeekMessage(msg, PM_NOREMOVE)) << "nothing left to paint";
}

TEST_F(WindowTreeTest, HandlesOfDestroyedWindowsStayStale) {
    MakeGrid(ManyChildren);
    const int live = System().LiveWindows();
    std::vector<HWND> gone(Kids.begin(), Kids.begin() + 10);
    for (HWND h : gone)
        DestroyWindow(h);
    EXPECT_EQ(System().LiveWindows(), live - 10) << "counted down";
    std::vector<HWND> fresh;
    // Row 140 lies below the grid. Ten new windows replace the ten destroyed, so a reused handle
    // value would show up here.
    for (int i = 0; i < 10; ++i)
        fresh.push_back(Child(Parent, 0, 140, 4, 4));
    EXPECT_EQ(System().LiveWindows(), live) << "counted up";
    for (HWND h : gone) {
        EXPECT_FALSE(IsWindow(h)) << "an old handle stays invalid";
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), h), 0) << "and is not handed out again";
    }
}

} // namespace qx::test
