// A window's visible region is kept between paints while nothing moves; every change that can
// alter what the window shows must make it again. Each case paints the window once (the region
// is kept), makes one change, paints it again in another colour, and reads the screen: the new
// colour must lie exactly where the window shows now.
#include "support/WinFixture.h"
#include "win/Menu.h"

namespace qx::test {

namespace {

constexpr DWORD Plain = WS_POPUP | WS_VISIBLE; // no frame: client (0,0) is the window's corner

// The windows of every case: the top-level window T holds the target X, overlapped by its
// sibling S above it; U is a second top-level window, away from T at the start.
struct Scene {
    HWND T, X, S, U;
    HWND P; // a parent X may be given
};

struct Case {
    const char* Name;
    std::function<void(Scene&)> Prepare; // before the first paint; may be empty
    std::function<void(Scene&)> Change;
    // What X shows after the change, in T's client coordinates (mapped to the screen by where
    // T's client area lies then).
    std::function<Region(Scene&)> Shows;
};

const TRect XAt{20, 20, 80, 60};
const TRect SAt{50, 30, 110, 70};

Region Minus(TRect r, std::initializer_list<TRect> cut) {
    Region rgn(r);
    for (const TRect& c : cut)
        rgn.Subtract(c);
    return rgn;
}

Region Base(Scene&) {
    return Minus(XAt, {SAt});
}

Region Whole(Scene&) {
    return Region(XAt);
}

void Move(HWND h, TRect r) {
    MoveWindow(h, r.Left, r.Top, r.Width(), r.Height(), true);
}

const Case Cases[] = {
    {"SiblingAboveMovesAway",
     {},
     [](Scene& s) {
         Move(s.S, {100, 100, 160, 140});
     },
     Whole},
    {"SiblingAboveMovesOver",
     [](Scene& s) {
         Move(s.S, {100, 100, 160, 140});
     },
     [](Scene& s) { Move(s.S, SAt); }, Base},
    {"WindowMoves",
     {},
     [](Scene& s) {
         Move(s.X, {0, 80, 60, 120});
     },
     [](Scene&) {
         return Region(TRect{0, 80, 60, 120});
     }},
    {"WindowIsSized",
     {},
     [](Scene& s) {
         Move(s.X, {20, 20, 120, 40});
     },
     [](Scene&) {
         return Minus({20, 20, 120, 40}, {SAt});
     }},
    {"SiblingAboveHidden", {}, [](Scene& s) { ShowWindow(s.S, SW_HIDE); }, Whole},
    {"SiblingAboveShown", [](Scene& s) { ShowWindow(s.S, SW_HIDE); },
     [](Scene& s) { ShowWindow(s.S, SW_SHOW); }, Base},
    {"WindowRaisedAboveSibling",
     {},
     [](Scene& s) { SetWindowPos(s.X, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
     Whole},
    {"SiblingLoweredBelow",
     {},
     [](Scene& s) { SetWindowPos(s.S, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
     Whole},
    {"SiblingGetsAnotherParent", {}, [](Scene& s) { SetParent(s.S, s.U); }, Whole},
    {"SiblingDestroyed", {}, [](Scene& s) { DestroyWindow(s.S); }, Whole},
    {"SiblingMadeAbove",
     {},
     [](Scene& s) { CreateWindowEx(0, "TestWnd", "", WS_CHILD | WS_VISIBLE, 10, 40, 30, 30, s.T); },
     [](Scene&) {
         return Minus(XAt, {SAt, {10, 40, 40, 70}});
     }},
    {"ChildMadeInClippingWindow",
     [](Scene& s) { SetWindowStyle(s.X, GetWindowStyle(s.X) | WS_CLIPCHILDREN); },
     [](Scene& s) { CreateWindowEx(0, "TestWnd", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, s.X); },
     [](Scene&) {
         return Minus(XAt, {SAt, {20, 20, 30, 30}});
     }},
    {"OtherTopLevelMovesOver",
     {},
     [](Scene& s) {
         Move(s.U, {0, 0, 40, 40});
     },
     [](Scene&) {
         return Minus(XAt, {SAt, {0, 0, 40, 40}});
     }},
    {"OtherTopLevelMovesAway",
     [](Scene& s) {
         Move(s.U, {0, 0, 40, 40});
     },
     [](Scene& s) {
         Move(s.U, {400, 400, 500, 500});
     },
     Base},
    {"OtherTopLevelRaisedOver",
     [](Scene& s) {
         Move(s.U, {0, 0, 40, 40});
         SetWindowPos(s.T, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
     },
     [](Scene& s) { SetWindowPos(s.U, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
     [](Scene&) {
         return Minus(XAt, {SAt, {0, 0, 40, 40}});
     }},
    {"OtherTopLevelHidden",
     [](Scene& s) {
         Move(s.U, {0, 0, 40, 40});
     },
     [](Scene& s) { ShowWindow(s.U, SW_HIDE); }, Base},
    {"ParentMoves",
     [](Scene& s) {
         s.P = CreateWindowEx(0, "TestWnd", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 100, s.T);
         SetParent(s.X, s.P);
     },
     [](Scene& s) {
         Move(s.P, {10, 5, 160, 105});
     },
     [](Scene&) { return Region(Offset(XAt, 10, 5)); }},
    {"TopLevelMoves",
     {},
     [](Scene& s) {
         Move(s.T, {30, 10, 230, 160});
     },
     Base},
    {"TopLevelPartlyOffTheScreen",
     {},
     [](Scene& s) {
         Move(s.T, {-40, 0, 160, 150});
     },
     Base}, // not where it lies off the screen
    {"TopLevelHidden",
     {},
     [](Scene& s) { ShowWindow(s.T, SW_HIDE); },
     [](Scene&) { return Region(); }},
    {"TopLevelShown", [](Scene& s) { ShowWindow(s.T, SW_HIDE); },
     [](Scene& s) { ShowWindow(s.T, SW_SHOW); }, Base},
    {"TopLevelRestored", [](Scene& s) { ShowWindow(s.T, SW_MINIMIZE); },
     [](Scene& s) { ShowWindow(s.T, SW_RESTORE); }, Base},
    {"WindowHidden",
     {},
     [](Scene& s) { ShowWindow(s.X, SW_HIDE); },
     [](Scene&) { return Region(); }},
    {"FrameGiven",
     {},
     [](Scene& s) { SetWindowStyle(s.T, GetWindowStyle(s.T) | WS_BORDER); },
     Base}, // the client area, X and S with it, moves in by the border
    {"MenuBarGiven",
     {},
     [](Scene& s) {
         HMENU bar = CreateMenu();
         AppendMenu(bar, MF_STRING, 1, "&Datei");
         SetMenu(s.T, bar);
     },
     Base},
    {"MenuBarDestroyed",
     [](Scene& s) {
         HMENU bar = CreateMenu();
         AppendMenu(bar, MF_STRING, 1, "&Datei");
         SetMenu(s.T, bar);
     },
     [](Scene& s) { DestroyMenu(GetMenu(s.T)); }, Base},
};

class VisibleRegionCacheTest : public WinTest, public ::testing::WithParamInterface<Case> {
protected:
    Scene Make() {
        Scene s;
        s.T = TopLevel(0, 0, 200, 150, Plain);
        s.X = Child(s.T, XAt.Left, XAt.Top, XAt.Width(), XAt.Height(),
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
        s.S = Child(s.T, SAt.Left, SAt.Top, SAt.Width(), SAt.Height());
        s.U = TopLevel(400, 400, 100, 100, Plain);
        Pump();
        return s;
    }

    // Fills X's whole client area through its own context, clipped to what it shows.
    static void PaintX(const Scene& s, TColor color) {
        HDC dc = GetDC(s.X);
        dc->FillRect(GetClientRect(s.X), color);
        ReleaseDC(s.X, dc);
    }
};

TEST_P(VisibleRegionCacheTest, PaintAfterTheChangeDrawsWhereTheWindowShows) {
    const Case& c = GetParam();
    Scene s = Make();
    if (c.Prepare) c.Prepare(s);
    Pump();
    PaintX(s, clAqua); // the region is made and kept
    PaintX(s, clAqua); // and taken from where it is kept
    c.Change(s);
    Pump();
    PaintX(s, clFuchsia);
    Region expected = c.Shows(s);
    const TPoint origin = ClientToScreen(s.T, {0, 0});
    expected.Offset(origin.X, origin.Y);
    expected.Intersect(System().ScreenRect());
    const Pixel marker = ColorToPixel(clFuchsia);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 260; ++x) {
            const bool painted = ScreenPixel(x, y) == marker;
            if (painted == expected.Contains({x, y})) continue;
            if (!wrong++)
                first = std::to_string(x) + "," + std::to_string(y) +
                        (painted ? " painted outside" : " not painted inside");
        }
    EXPECT_EQ(wrong, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(EveryChange, VisibleRegionCacheTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace qx::test
