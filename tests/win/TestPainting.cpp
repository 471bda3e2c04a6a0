/*
 * Exercises the painting side of the window system: which windows receive WM_PAINT, in what order,
 * and which pixels their drawing may reach. The usual course is to create windows, call Pump so
 * that the paints caused by creation are done, change one thing, pump again and compare. What
 * happened is read from the fixture's Log of messages, from paint counters that filler classes
 * raise, or from pixels on the screen. The first Pump matters, because a creation paint left
 * pending would merge with the one under test and spoil the counts.
 */
#include "support/WinFixture.h"

namespace qx::test {

using PaintingTest = WinTest;

namespace {

// A procedure for child windows that fills its client area with one colour when painted.
void RegisterFiller(const char* name, TColor color, int* paints = nullptr) {
    // The lambda keeps its own copies of the colour and the counter's address. The counter must
    // therefore outlive every window of this class that can still be painted; the tests keep it as
    // a local declared before the windows.
    WNDCLASS cls;
    cls.ClassName = name;
    cls.WndProc = MakeWndProc([color, paints](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
        PAINTSTRUCT ps;
        // BeginPaint also takes the window's update region away. A procedure that drew without it
        // would leave the region pending and be asked to paint again and again.
        HDC dc = BeginPaint(h, ps);
        dc->FillRect(GetClientRect(h), color);
        EndPaint(h, ps);
        // Counted after EndPaint, so one count stands for one finished paint. Classes registered
        // without a counter skip this.
        if (paints) ++*paints;
        return 0;
    });
    RegisterClass(cls);
}

// With the window placed at (0,0) as well, client coordinates equal screen coordinates, so the
// tests can pass the same numbers to FillRect and to ScreenPixel.
constexpr DWORD Plain = WS_POPUP | WS_VISIBLE; // no frame: client (0,0) is the window's corner

} // namespace

TEST_F(PaintingTest, InvalidateWithEraseSendsEraseBeforePaint) {
    HWND h = TopLevel(0, 0, 40, 30, Plain);
    Pump();
    // Drops the paint and erase that creation caused; the counts below must come from the one
    // invalidation alone.
    Log.clear();
    TRect r{5, 5, 10, 10};
    InvalidateRect(h, &r, true);
    Pump();
    ASSERT_EQ(Count(h, WM_PAINT), 1);
    ASSERT_EQ(Count(h, WM_ERASEBKGND), 1);
    // The two ASSERTs above guarantee that both searches find an entry, so the iterator distances
    // compared below are real positions in the log.
    auto paint = std::find_if(Log.begin(), Log.end(), [](auto& e) { return e.Msg == WM_PAINT; });
    auto erase =
        std::find_if(Log.begin(), Log.end(), [](auto& e) { return e.Msg == WM_ERASEBKGND; });
    // The log notes a message when it arrives. WM_PAINT arrives first, and its handling calls
    // BeginPaint, which sends WM_ERASEBKGND while the paint is still under way, so the erase has
    // the higher index although it draws first.
    EXPECT_LT(paint - Log.begin(), erase - Log.begin()) << "erase comes from inside BeginPaint";
    Log.clear();
    InvalidateRect(h, &r, false);
    Pump();
    EXPECT_EQ(Count(h, WM_PAINT), 1);
    EXPECT_EQ(Count(h, WM_ERASEBKGND), 0) << "no erase asked for";
}

TEST_F(PaintingTest, UpdateRegionsAccumulateAndBeginPaintClipsToThem) {
    HWND h = TopLevel(0, 0, 40, 30, Plain);
    Pump();
    // Two rectangles that do not touch. Their bounding box is (0,0)-(25,25), which is what
    // GetUpdateRect reports, while the region itself still consists of the two separate pieces.
    TRect a{0, 0, 5, 5}, b{20, 20, 25, 25};
    InvalidateRect(h, &a, false);
    InvalidateRect(h, &b, false);
    TRect box;
    ASSERT_TRUE(GetUpdateRect(h, &box));
    EXPECT_EQ(box, (TRect{0, 0, 25, 25}));
    // Installed only after the first Pump, so the window has already been erased to white and any
    // red pixel must come from this handler.
    Handlers[WM_PAINT] = [&](HWND w, WPARAM, LPARAM) -> std::optional<LRESULT> {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, ps);
        dc->FillRect(GetClientRect(w), clRed); // only the update region may change
        EndPaint(w, ps);
        return 0;
    };
    Pump();
    EXPECT_EQ(ScreenPixel(2, 2), 0xFF0000u) << "inside the first rectangle";
    EXPECT_EQ(ScreenPixel(22, 22), 0xFF0000u) << "inside the second rectangle";
    // (12,12) lies inside the bounding box but in neither rectangle. A clip to the box instead of
    // the region would turn it red.
    EXPECT_EQ(ScreenPixel(12, 12), 0xFFFFFFu) << "between them stays as erased before";
    // A null rectangle only asks whether anything is pending. BeginPaint has emptied the region,
    // so the answer is no.
    EXPECT_FALSE(GetUpdateRect(h, nullptr));
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnce) {
    HWND h = TopLevel(0, 0, 40, 30, Plain);
    Pump();
    Log.clear();
    InvalidateRect(h, nullptr, false);
    // No Pump follows, so the paint can be in the log only if UpdateWindow called the window
    // procedure directly.
    UpdateWindow(h);
    EXPECT_EQ(Count(h, WM_PAINT), 1) << "sent, not posted";
    UpdateWindow(h);
    EXPECT_EQ(Count(h, WM_PAINT), 1) << "nothing left to paint";
}

TEST_F(PaintingTest, ParentPaintsBeforeChildrenAndChildrenClipParent) {
    int childPaints = 0;
    RegisterFiller("Blue", clBlue, &childPaints);
    RegisterFiller("Green", clLime);
    HWND parent = CreateWindowEx(0, "Green", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 40,
                                 30, NullWnd);
    // The child covers 10 to 20 in both directions, so (15,15) tests the child and (5,5) the
    // parent alone.
    HWND child = Child(parent, 10, 10, 10, 10, WS_CHILD | WS_VISIBLE, "Blue");
    Pump();
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu) << "child";
    EXPECT_EQ(ScreenPixel(5, 5), 0x00FF00u) << "parent";
    // Repainting the parent does not touch the child, which it clips.
    childPaints = 0;
    // A null rectangle means the whole client area, including the part under the child. Only the
    // parent's WS_CLIPCHILDREN keeps the child out of this repaint.
    InvalidateRect(parent, nullptr, true);
    Pump();
    EXPECT_EQ(childPaints, 0) << "a clip-children parent leaves its children alone";
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu);
    (void)child;
}

TEST_F(PaintingTest, ParentWithoutClipChildrenRepaintsThemToo) {
    int childPaints = 0;
    RegisterFiller("Blue", clBlue, &childPaints);
    RegisterFiller("Green", clLime);
    // The same set-up as in the previous test but without WS_CLIPCHILDREN, so the flag alone
    // accounts for the different count.
    HWND parent = CreateWindowEx(0, "Green", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, NullWnd);
    Child(parent, 10, 10, 10, 10, WS_CHILD | WS_VISIBLE, "Blue");
    Pump();
    childPaints = 0;
    InvalidateRect(parent, nullptr, true);
    Pump();
    EXPECT_EQ(childPaints, 1) << "the parent paints over the child, so the child paints again";
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu) << "and ends on top";
}

TEST_F(PaintingTest, SiblingsClipEachOtherOnlyWithClipSiblings) {
    RegisterFiller("Green", clLime);
    HWND parent = CreateWindowEx(0, "Green", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 40,
                                 30, NullWnd);
    Pump();
    // `top` is created last, so it is above `below` in z-order; they overlap at (15..20).
    HWND below = Child(parent, 5, 5, 15, 15, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND top = Child(parent, 15, 15, 15, 10, WS_CHILD | WS_VISIBLE);
    Pump();
    // Drawing directly through a context, outside any WM_PAINT, shows that the clipping belongs to
    // the context and not to the update region.
    HDC dc = GetDC(below);
    dc->FillRect(GetClientRect(below), clRed);
    ReleaseDC(below, dc);
    // `below` spans 5 to 20 and `top` starts at 15, so (17,17) is in the overlap and keeps the
    // white of `top`, while (10,10) belongs to `below` alone and turns red.
    EXPECT_EQ(ScreenPixel(17, 17), 0xFFFFFFu)
        << "the clip-siblings window leaves its upper sibling";
    EXPECT_EQ(ScreenPixel(10, 10), 0xFF0000u);
    dc = GetDC(top);
    dc->FillRect(GetClientRect(top), clBlue);
    ReleaseDC(top, dc);
    EXPECT_EQ(ScreenPixel(17, 17), 0x0000FFu);
    // Without WS_CLIPSIBLINGS the lower window draws over the upper one.
    SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Lets any repaint caused by the new z-order happen first, so that it cannot cover the direct
    // drawing that follows.
    Pump();
    dc = GetDC(top);
    dc->FillRect(GetClientRect(top), clBlue);
    ReleaseDC(top, dc);
    EXPECT_EQ(ScreenPixel(17, 17), 0x0000FFu) << "no clip-siblings: draws over the window above";
}

TEST_F(PaintingTest, ParentClipContextDrawsOverChildren) {
    RegisterFiller("Blue", clBlue);
    RegisterFiller("Green", clLime);
    HWND parent = CreateWindowEx(0, "Green", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 40,
                                 30, NullWnd);
    Child(parent, 10, 10, 10, 10, WS_CHILD | WS_VISIBLE, "Blue");
    Pump();
    HDC dc = GetDC(parent);
    // Inverting shows what was there before: green 00FF00 becomes FF00FF where the context may
    // draw, and the child's blue stays where it is clipped.
    dc->InvertRect({0, 0, 40, 30});
    ReleaseDC(parent, dc);
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu) << "a plain context of the parent clips the child";
    EXPECT_EQ(ScreenPixel(5, 5), 0xFF00FFu) << "inverted green";
    // DCX_PARENTCLIP is given without DCX_CLIPCHILDREN, so this context does not leave out the
    // child, whatever the parent's own style says.
    dc = GetDCEx(parent, nullptr, DCX_CACHE | DCX_PARENTCLIP);
    // Covers rows 12 and 13 only. At (15,13) the child's blue 0000FF becomes FFFF00, while row 15
    // keeps its colour and proves the rectangle was respected.
    dc->InvertRect({0, 12, 40, 14});
    ReleaseDC(parent, dc);
    EXPECT_EQ(ScreenPixel(15, 13), 0xFFFF00u) << "inverted blue: drawn over the child";
    EXPECT_EQ(ScreenPixel(15, 15), 0x0000FFu) << "outside the rectangle";
}

TEST_F(PaintingTest, MovingAChildRepaintsWhatItUncovers) {
    RegisterFiller("Blue", clBlue);
    RegisterFiller("Green", clLime);
    HWND parent = CreateWindowEx(0, "Green", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 40,
                                 30, NullWnd);
    HWND child = Child(parent, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, "Blue");
    Pump();
    EXPECT_EQ(ScreenPixel(5, 5), 0x0000FFu);
    // The child goes from 0..10 to x 20..30, y 10..20. The two places do not overlap, so the old
    // one must be repainted by the parent and the new one by the child.
    MoveWindow(child, 20, 10, 10, 10);
    Pump();
    EXPECT_EQ(ScreenPixel(5, 5), 0x00FF00u) << "uncovered parent area repainted";
    EXPECT_EQ(ScreenPixel(25, 15), 0x0000FFu) << "child at its new place";
    ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(ScreenPixel(25, 15), 0x00FF00u) << "hidden child: parent shows";
}

TEST_F(PaintingTest, SizeableWindowHasTheClassicClientArea) {
    HWND h = TopLevel(0, 0, 643, 480);
    TRect c = GetClientRect(h);
    // The frame takes 643 - 635 = 8 pixels of width, 4 on each side, and 480 - 453 = 27 of height:
    // 23 above the client area, as its origin (4,23) shows, and 4 below.
    EXPECT_EQ(c.Width(), 635);
    EXPECT_EQ(c.Height(), 453);
    EXPECT_EQ(ClientToScreen(h, {0, 0}), (TPoint{4, 23}));
    // The reverse calculation, from the client size to the outer size, must agree with the window
    // made above.
    TRect outer = AdjustWindowRectEx({0, 0, 635, 453}, WS_OVERLAPPEDWINDOW, 0);
    EXPECT_EQ(outer.Width(), 643);
    EXPECT_EQ(outer.Height(), 480);
}

TEST_F(PaintingTest, OnlyChangedRectanglesAreComposed) {
    HWND h = TopLevel(100, 100, 200, 100, Plain);
    Pump();
    // Presents everything that creating the window changed. Without this, the difference measured
    // below would include the whole new window.
    System().Compose();
    long long before = Backend().PixelsPresented();
    HDC dc = GetDC(h);
    dc->IntersectClipRect({10, 10, 20, 49});
    dc->FillRect({10, 10, 20, 49}, clRed);
    ReleaseDC(h, dc);
    System().Compose();
    // PixelsPresented is a running total, hence the difference. The rectangle is 10 wide and 49 -
    // 10 = 39 high, which makes 390 pixels.
    EXPECT_EQ(Backend().PixelsPresented() - before, 10 * 39) << "only the drawn rectangle";
}

// Once a search for a window to paint has found none, the queue has no paint to look for
// until something changes; every kind of change that gives a window a paint ends that.
TEST_F(PaintingTest, AfterAFruitlessSearchEveryNewPaintIsStillFound) {
    int paintsA = 0, paintsB = 0, paintsC = 0;
    RegisterFiller("FillA", clRed, &paintsA);
    RegisterFiller("FillB", clLime, &paintsB);
    RegisterFiller("FillC", clBlue, &paintsC);
    HWND top = TopLevel(0, 0, 120, 80, Plain);
    HWND a = Child(top, 0, 0, 40, 40, WS_CHILD | WS_VISIBLE, "FillA");
    HWND b = Child(top, 60, 0, 40, 40, WS_CHILD | WS_VISIBLE, "FillB");
    Pump();
    ASSERT_EQ(paintsA, 1);
    ASSERT_EQ(paintsB, 1);
    // No work left means the search has come up empty, the state from which each of the following
    // steps must wake it.
    EXPECT_FALSE(System().HasWork()) << "everything painted";

    InvalidateRect(b, nullptr, false);
    EXPECT_TRUE(System().HasWork());
    Pump();
    EXPECT_EQ(paintsB, 2) << "an invalidation after the search";
    EXPECT_EQ(paintsA, 1);

    ShowWindow(a, SW_HIDE);
    Pump();
    InvalidateRect(a, nullptr, false); // hidden: nothing to paint yet
    Pump();
    EXPECT_EQ(paintsA, 1);
    EXPECT_FALSE(System().HasWork());
    // The count of A goes up by exactly one, although it was invalidated while hidden and is now
    // shown: both lead to a single paint.
    ShowWindow(a, SW_SHOW);
    Pump();
    EXPECT_EQ(paintsA, 2) << "shown again";
    EXPECT_EQ(ScreenPixel(5, 5), 0xFF0000u);

    HWND c = Child(top, 0, 50, 20, 20, WS_CHILD | WS_VISIBLE, "FillC");
    Pump();
    EXPECT_EQ(paintsC, 1) << "a window made after the search";
    EXPECT_EQ(ScreenPixel(5, 55), 0x0000FFu);
    MoveWindow(c, 20, 50, 30, 20, true);
    Pump();
    EXPECT_EQ(paintsC, 2) << "a window sized after the search";
    EXPECT_FALSE(System().HasWork());
}

// The windows invalidated since everything was painted are painted in the order of the walk
// over all windows: a parent before its children, siblings and top-level windows from the top
// of the z-order down; also when so many are invalidated that the walk over all of them takes
// over, and after it again.
TEST_F(PaintingTest, InvalidatedWindowsPaintInTreeOrder) {
    HWND top = TopLevel(0, 0, 200, 100, Plain);
    HWND c1 = Child(top, 0, 0, 40, 40);
    HWND c2 = Child(top, 50, 0, 40, 40);
    HWND c3 = Child(top, 100, 0, 40, 40); // topmost of the three
    HWND g = Child(c1, 5, 5, 10, 10);
    HWND other = TopLevel(300, 0, 50, 50, Plain); // above `top`
    Pump();
    const auto paintOrder = [&] {
        std::vector<HWND> order;
        for (const Received& r : Log)
            if (r.Msg == WM_PAINT) order.push_back(r.Hwnd);
        return order;
    };
    for (int round = 0; round < 3; ++round) {
        Log.clear();
        // The order of these calls is deliberately unlike the expected one, so a queue that
        // painted first come, first served would fail.
        InvalidateRect(g, nullptr, false);
        InvalidateRect(other, nullptr, false);
        InvalidateRect(c2, nullptr, false);
        // `top` does not clip its children, so invalidating it where they lie would make them
        // paint too. The children end at y 40 and the small windows made below at 57, so a strip
        // from 60 touches neither.
        TRect below{0, 60, 200, 100}; // under no child
        InvalidateRect(top, &below, false);
        InvalidateRect(c3, nullptr, false);
        Pump();
        // `c1` is missing because only its child `g` was invalidated; `g` still takes its turn at
        // the place of `c1`, the lowest of the three.
        EXPECT_EQ(paintOrder(), (std::vector<HWND>{other, top, c3, c2, g})) << "round " << round;
        if (round != 0) continue;
        // Many at once: more than the list of invalidated windows holds.
        std::vector<HWND> many;
        // Tiles of 4 by 2 pixels, 50 in a row and six rows, fill x 0 to 200 and y 45 to 57 without
        // overlapping each other or the older children.
        for (int i = 0; i < 300; ++i)
            many.push_back(Child(top, (i % 50) * 4, 45 + (i / 50) * 2, 4, 2));
        Pump();
        Log.clear();
        for (HWND h : many)
            InvalidateRect(h, nullptr, false);
        Pump();
        std::vector<HWND> expected(many.rbegin(), many.rend()); // the last made is topmost
        EXPECT_EQ(paintOrder(), expected);
        for (HWND h : many)
            DestroyWindow(h);
        // Paints what the destroyed windows uncovered, so the next round starts with nothing
        // pending.
        Pump();
    }
    EXPECT_FALSE(System().HasWork());
}

} // namespace qx::test
