/*
 * Checks the layout, hit testing and painting of window frames, captions, caption buttons, scroll
 * bar areas and minimized icons. Pure frame tests build a Window by hand with MakeWindow, pass it
 * to NonClient and read single pixels from a Surface, without any desktop. The NonClientTest cases
 * create real windows through the fixture, call Pump after creation, activation or injected input,
 * and then read window state or screen pixels. Both kinds rest on the same measurements: a 4-pixel
 * sizing or dialog frame, 18-pixel caption parts and 1-pixel separator lines, so changing one of
 * these shifts literal coordinates in many tests.
 */
#include "support/WinFixture.h"

#include "win/NonClient.h"
#include "win/Window.h"

#include <algorithm>
#include <cstdlib>

namespace qx::test {

namespace {

constexpr DWORD Sizeable = WS_OVERLAPPEDWINDOW; // caption, system menu, sizing frame, both buttons
// No sizing frame and no minimize or maximize box. Alone it gives a 1-pixel border, with the
// client starting at (1, 20); together with WS_EX_DLGMODALFRAME the frame is 4 pixels wide and the
// client starts at (4, 23).
constexpr DWORD DialogLike = WS_CAPTION | WS_SYSMENU;
constexpr Pixel Sentinel = 0xFF00FF; // a colour the frames never use

// The window gets no handle and is not registered anywhere, so NonClient is tested from styles,
// bounds and text alone. Its bounds start at the origin, which makes window coordinates and
// surface coordinates the same.
Window MakeWindow(DWORD style, DWORD exStyle, int width, int height, const char* text = "Titel") {
    Window w;
    w.Style = style;
    w.ExStyle = exStyle;
    w.Bounds = Bounds(0, 0, width, height);
    w.Text = text;
    return w;
}

// The frame painted alone on a surface of the window's size, filled with the sentinel first.
Surface Painted(const Window& w, bool active) {
    // A pixel that still holds the sentinel afterwards was left alone by Paint, which is how the
    // tests tell client area from frame.
    Surface s(w.Width(), w.Height(), Sentinel);
    DeviceContext dc(&s);
    NonClient::Paint(w, dc, active);
    return s;
}

// Surfaces are read back as Pixel values while expectations name TColor constants; converting here
// puts both sides of a comparison in one representation.
Pixel Px(TColor c) {
    return ColorToPixel(c);
}

} // namespace

using NonClientTest = WinTest;

// From the top there are 4 frame rows, 18 caption rows and 1 line, so the client starts at row 23.
// The width loses 4 on either side, 643 - 8 = 635, and the height loses 23 above and 4 below, 480
// - 27 = 453.
TEST_F(NonClientTest, SizeableCaptionedWindowHasTheClassicClientArea) {
    HWND h = TopLevel(100, 50, 643, 480, Sizeable | WS_VISIBLE);
    Pump();
    EXPECT_EQ(GetClientRect(h), (TRect{0, 0, 635, 453})) << "643 x 480 gives 635 x 453";
    // The window stands at (100, 50), so the client origin is at 100 + 4 and 50 + 23 on the
    // screen.
    EXPECT_EQ(ClientToScreen(h, {0, 0}), (TPoint{104, 73})) << "client at (4, 23) in the window";
    EXPECT_EQ(ScreenPixel(104, 73), Px(clWhite)) << "first client pixel belongs to the client";
    EXPECT_EQ(ScreenPixel(104, 72), Px(clWindowFrame)) << "the caption's line is just above";
    EXPECT_EQ(ScreenPixel(103, 73), Px(clWindowFrame)) << "the frame's inner line is just left";
}

TEST_F(NonClientTest, TheDesktopWindowGetsTheTitleInUtf8) {
    // Window texts are code page 1252; the desktop's title is UTF-8.
    HWND h = TopLevel(100, 50, 300, 200, Sizeable | WS_VISIBLE);
    // The first text is split before its final "e" because a hex escape takes in every hex digit
    // that follows; unsplit, \xdf and the "e" would form one escape. The second uses 0x84, 0x93
    // and 0x80, which code page 1252 maps to U+201E, U+201C and U+20AC, so copying byte values to
    // code points would fail. The third is plain ASCII and must pass unchanged.
    struct Case {
        const char* Text; // code page 1252
        const char* Utf8;
    } cases[] = {
        {"Gr\xfc\xdf"
         "e",
         "Gr\u00fc\u00dfe"},
        {"\x84QxTools\x93 \x80", "\u201eQxTools\u201c \u20ac"},
        {"QxTools V 1.0f Demo", "QxTools V 1.0f Demo"},
    };
    for (const Case& c : cases) {
        SetWindowText(h, c.Text);
        EXPECT_EQ(Backend().Title(), c.Utf8) << c.Utf8;
    }
}

// Paint must fill the whole frame and leave the whole client area alone. The client rectangle
// comes from ClientAreaInWindow, so this test holds painting and layout to each other for many
// style combinations; the tests with literal coordinates pin the absolute positions.
TEST(NonClientPaint, CoversExactlyTheNonClientPixels) {
    struct Case {
        const char* Name;
        DWORD Style, ExStyle;
        int Width, Height;
    };
    // The last case is the limit for height: a captioned sizing frame takes 23 rows above and 4
    // below, so 27 rows leave no client row and every pixel has to be painted.
    const Case cases[] = {
        {"sizeable captioned", Sizeable, 0, 643, 480},
        {"sizeable without caption", WS_POPUP | WS_THICKFRAME, 0, 40, 30},
        {"dialog", DialogLike, WS_EX_DLGMODALFRAME, 120, 80},
        {"dialog frame without caption", WS_POPUP | WS_DLGFRAME, 0, 40, 30},
        {"thin border with caption", DialogLike, 0, 120, 80},
        {"thin border", WS_POPUP | WS_BORDER, 0, 40, 30},
        {"scroll bars", Sizeable | WS_VSCROLL | WS_HSCROLL, 0, 120, 100},
        {"child with border", WS_CHILD | WS_BORDER, 0, 40, 30},
        {"child with client edge", WS_CHILD, WS_EX_CLIENTEDGE, 40, 30},
        {"child with border and edge", WS_CHILD | WS_BORDER | WS_VSCROLL, WS_EX_CLIENTEDGE, 40, 30},
        {"narrow captioned", Sizeable, 0, 30, 27},
    };
    for (const Case& c : cases) {
        for (bool active : {true, false}) {
            Window w = MakeWindow(c.Style, c.ExStyle, c.Width, c.Height);
            TRect client = ClientAreaInWindow(w);
            Surface s = Painted(w, active);
            int wrong = 0;
            TPoint first{-1, -1};
            for (int y = 0; y < c.Height; ++y)
                for (int x = 0; x < c.Width; ++x) {
                    bool inClient = client.Contains({x, y});
                    // The two sides differ in both kinds of error: a client pixel that was painted
                    // over, and a frame pixel that was left out.
                    if (inClient != (s.GetPixel(x, y) == Sentinel)) {
                        // The post-increment is zero just for the first mismatch, so its position
                        // is kept while the count goes on. One expectation per surface then
                        // reports a single point instead of thousands of failures.
                        if (!wrong++) first = {x, y};
                    }
                }
            EXPECT_EQ(wrong, 0) << c.Name << (active ? " (active)" : " (inactive)")
                                << ": first wrong pixel at " << first.X << "," << first.Y;
        }
    }
}

// Corner zones reach 22 pixels along each edge, the 4 of the frame plus 18 for a caption part. On
// the left they cover columns 0 to 22; on the right they start at 642 - 22 = 620, and at the
// bottom at row 479 - 22 = 457. The points lie in pairs on both sides of such limits, so an error
// of one pixel shows up.
TEST(NonClientHitTest, SizeableCaptionedWindowParts) {
    Window w = MakeWindow(Sizeable, 0, 643, 480);
    struct Case {
        int X, Y;
        LRESULT Hit;
        const char* What;
    };
    // Points are in window coordinates. The separators and the line below the caption count as
    // caption, so a drag can start on them, and points outside the 643 x 480 bounds give
    // HTNOWHERE.
    const Case cases[] = {
        {0, 0, HTTOPLEFT, "outer corner"},
        {22, 0, HTTOPLEFT, "top frame up to the corner mark"},
        {23, 0, HTTOP, "top frame past the corner mark"},
        {3, 22, HTTOPLEFT, "left frame at the caption's line"},
        {3, 23, HTLEFT, "left frame below the corner"},
        {0, 240, HTLEFT, "left edge"},
        {642, 240, HTRIGHT, "right edge"},
        {320, 3, HTTOP, "top edge, inner line"},
        {320, 479, HTBOTTOM, "bottom edge"},
        {620, 2, HTTOPRIGHT, "top frame at the right corner mark"},
        {619, 2, HTTOP, "top frame before the right corner mark"},
        {642, 0, HTTOPRIGHT, "top right corner"},
        {0, 479, HTBOTTOMLEFT, "bottom left corner"},
        {2, 457, HTBOTTOMLEFT, "left frame at the bottom corner mark"},
        {2, 456, HTLEFT, "left frame above the bottom corner mark"},
        {642, 479, HTBOTTOMRIGHT, "bottom right corner"},
        {4, 4, HTSYSMENU, "system-menu box, top left"},
        {21, 21, HTSYSMENU, "system-menu box, bottom right"},
        {22, 10, HTCAPTION, "separator after the box"},
        {320, 10, HTCAPTION, "title"},
        {320, 22, HTCAPTION, "line below the caption"},
        {602, 10, HTMINBUTTON, "minimize button"},
        {619, 21, HTMINBUTTON, "minimize button, last pixel"},
        {620, 10, HTCAPTION, "separator between the buttons"},
        {621, 4, HTMAXBUTTON, "maximize button"},
        {638, 21, HTMAXBUTTON, "maximize button, last pixel"},
        {4, 23, HTCLIENT, "first client pixel"},
        {638, 475, HTCLIENT, "last client pixel"},
        {-1, 10, HTNOWHERE, "left of the window"},
        {643, 10, HTNOWHERE, "right of the window"},
        {10, 480, HTNOWHERE, "below the window"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NonClient::HitTest(w, {c.X, c.Y}), c.Hit)
            << c.What << " (" << c.X << "," << c.Y << ")";
}

// Frames that cannot be sized answer HTBORDER even in the corners, and a child does so although it
// carries WS_THICKFRAME. The sizing codes therefore depend on more than that one style bit.
TEST(NonClientHitTest, FramesWithoutSizing) {
    struct Case {
        const char* What;
        DWORD Style, ExStyle;
        int X, Y;
        LRESULT Hit;
    };
    // At (110, 10) a sizeable window of this width would have its maximize button, columns 98 to
    // 115; without the box style the same point is caption. With the thin border the caption takes
    // rows 1 to 18 and its line row 19, so the client begins at row 20. The scroll bar points lie
    // 8 pixels inside the frame, whose inner area ends before column 116 and row 76.
    const Case cases[] = {
        {"dialog corner", DialogLike, WS_EX_DLGMODALFRAME, 0, 0, HTBORDER},
        {"dialog frame", DialogLike, WS_EX_DLGMODALFRAME, 2, 50, HTBORDER},
        {"dialog box", DialogLike, WS_EX_DLGMODALFRAME, 4, 4, HTSYSMENU},
        {"dialog has no buttons", DialogLike, WS_EX_DLGMODALFRAME, 110, 10, HTCAPTION},
        {"dialog client", DialogLike, WS_EX_DLGMODALFRAME, 4, 23, HTCLIENT},
        {"thin border", DialogLike, 0, 0, 40, HTBORDER},
        {"thin border box", DialogLike, 0, 1, 1, HTSYSMENU},
        {"thin border client", DialogLike, 0, 1, 20, HTCLIENT},
        {"thin border line below caption", DialogLike, 0, 50, 19, HTCAPTION},
        {"child border", WS_CHILD | WS_BORDER, 0, 0, 0, HTBORDER},
        {"child border client", WS_CHILD | WS_BORDER, 0, 1, 1, HTCLIENT},
        {"child edge", WS_CHILD, WS_EX_CLIENTEDGE, 1, 1, HTBORDER},
        {"child edge client", WS_CHILD, WS_EX_CLIENTEDGE, 2, 2, HTCLIENT},
        {"child with sizing style", WS_CHILD | WS_THICKFRAME | WS_BORDER, 0, 0, 0, HTBORDER},
        {"vertical scroll bar", Sizeable | WS_VSCROLL | WS_HSCROLL, 0, 108, 40, HTVSCROLL},
        {"horizontal scroll bar", Sizeable | WS_VSCROLL | WS_HSCROLL, 0, 40, 68, HTHSCROLL},
        {"square between the bars", Sizeable | WS_VSCROLL | WS_HSCROLL, 0, 108, 68, HTBORDER},
    };
    for (const Case& c : cases) {
        // Every case uses 120 x 80, so the coordinates in the table hold for this size only.
        Window w = MakeWindow(c.Style, c.ExStyle, 120, 80);
        EXPECT_EQ(NonClient::HitTest(w, {c.X, c.Y}), c.Hit) << c.What;
    }
    Window icon = MakeWindow(Sizeable, 0, 32, 32);
    // The minimized state has to be looked at before the styles: with the same style and point, a
    // normal window would answer HTSYSMENU, since its box covers 4 to 21 both ways.
    icon.Minimized = true;
    EXPECT_EQ(NonClient::HitTest(icon, {5, 5}), HTCAPTION) << "an icon is dragged like a caption";
}

// Rectangles exclude their right and bottom edges. Counting from the right of a 643-pixel window,
// the frame starts at 639, the maximize button at 639 - 18 = 621, its separator is column 620 and
// the minimize button starts at 602.
TEST(NonClientPartRect, CaptionParts) {
    Window w = MakeWindow(Sizeable, 0, 643, 480);
    EXPECT_EQ(NonClient::PartRect(w, HTSYSMENU), (TRect{4, 4, 22, 22}));
    EXPECT_EQ(NonClient::PartRect(w, HTMINBUTTON), (TRect{602, 4, 620, 22}));
    EXPECT_EQ(NonClient::PartRect(w, HTMAXBUTTON), (TRect{621, 4, 639, 22}));
    // The title area leaves out the separators in columns 22 and 601, so text clipped to it cannot
    // overwrite them.
    EXPECT_EQ(NonClient::PartRect(w, HTCAPTION), (TRect{23, 4, 601, 22})) << "between the parts";
    EXPECT_TRUE(NonClient::PartRect(w, HTCLIENT).IsEmpty()) << "not a caption part";

    Window dlg = MakeWindow(DialogLike, WS_EX_DLGMODALFRAME, 300, 200);
    EXPECT_TRUE(NonClient::PartRect(dlg, HTMINBUTTON).IsEmpty()) << "no minimize box";
    EXPECT_TRUE(NonClient::PartRect(dlg, HTMAXBUTTON).IsEmpty()) << "no maximize box";
    // With no buttons to stop at, the title area runs to the frame itself, 300 - 4 = 296.
    EXPECT_EQ(NonClient::PartRect(dlg, HTCAPTION), (TRect{23, 4, 296, 22})) << "up to the frame";

    Window plain = MakeWindow(WS_POPUP | WS_BORDER, 0, 40, 30);
    EXPECT_TRUE(NonClient::PartRect(plain, HTSYSMENU).IsEmpty()) << "no caption, no box";
}

// The lines and corner marks keep their colour in both states; only the band between them follows
// activation. The marks sit 22 pixels from each corner: 22 from the left and top, 119 - 22 = 97
// from the left for the right-hand one, and 79 - 22 = 57 from the top for the lower one.
TEST(NonClientPaint, SizingFrameLinesBandAndCornerMarks) {
    Window w = MakeWindow(Sizeable, 0, 120, 80);
    for (bool active : {true, false}) {
        Surface s = Painted(w, active);
        TColor band = active ? clActiveBorder : clInactiveBorder;
        EXPECT_EQ(s.GetPixel(0, 40), Px(clWindowFrame)) << "outer line";
        EXPECT_EQ(s.GetPixel(1, 40), Px(band)) << "band";
        EXPECT_EQ(s.GetPixel(2, 40), Px(band)) << "band";
        EXPECT_EQ(s.GetPixel(3, 40), Px(clWindowFrame)) << "inner line";
        EXPECT_EQ(s.GetPixel(119, 40), Px(clWindowFrame)) << "outer line, right";
        EXPECT_EQ(s.GetPixel(60, 79), Px(clWindowFrame)) << "outer line, bottom";
        EXPECT_EQ(s.GetPixel(22, 1), Px(clWindowFrame)) << "corner mark on the top band";
        EXPECT_EQ(s.GetPixel(23, 1), Px(band)) << "band beside the mark";
        EXPECT_EQ(s.GetPixel(1, 22), Px(clWindowFrame)) << "corner mark on the left band";
        EXPECT_EQ(s.GetPixel(1, 23), Px(band)) << "band below the mark";
        EXPECT_EQ(s.GetPixel(97, 78), Px(clWindowFrame)) << "corner mark, bottom right";
        EXPECT_EQ(s.GetPixel(118, 57), Px(clWindowFrame)) << "corner mark, right bottom";
    }
}

TEST(NonClientPaint, CaptionBarParts) {
    // A single letter, centred near column 312, keeps the title text away from the background
    // probe at column 30.
    Window w = MakeWindow(Sizeable, 0, 643, 480, "T");
    Surface s = Painted(w, true);
    EXPECT_EQ(s.GetPixel(30, 6), Px(clActiveCaption)) << "title background, active";
    EXPECT_EQ(s.GetPixel(30, 22), Px(clWindowFrame)) << "line below the caption";
    // The box starts at (4, 4), so the bar's outline is probed at (2, 7) within the box, its
    // inside at (5, 8) and its shadow at (6, 11).
    EXPECT_EQ(s.GetPixel(5, 5), Px(clBtnFace)) << "system-menu box";
    EXPECT_EQ(s.GetPixel(9, 12), Px(clWhite)) << "the box's bar";
    EXPECT_EQ(s.GetPixel(6, 11), Px(clBlack)) << "the bar's outline";
    EXPECT_EQ(s.GetPixel(10, 15), Px(clBtnShadow)) << "the bar's shadow";
    EXPECT_EQ(s.GetPixel(22, 10), Px(clWindowFrame)) << "separator after the box";
    EXPECT_EQ(s.GetPixel(601, 10), Px(clWindowFrame)) << "separator before minimize";
    EXPECT_EQ(s.GetPixel(620, 10), Px(clWindowFrame)) << "separator before maximize";
    // Raised buttons: white top-left, grey bottom-right.
    EXPECT_EQ(s.GetPixel(621, 4), Px(clBtnHighlight)) << "maximize highlight";
    EXPECT_EQ(s.GetPixel(638, 21), Px(clBtnShadow)) << "maximize shadow";
    EXPECT_EQ(s.GetPixel(623, 6), Px(clBtnFace)) << "maximize face";
    // Maximize: up-pointing triangle with its apex at row 6 of the button and base at row 9.
    EXPECT_EQ(s.GetPixel(629, 10), Px(clBtnText)) << "up triangle apex";
    EXPECT_EQ(s.GetPixel(628, 10), Px(clBtnFace)) << "beside the apex";
    // The maximize button starts at (621, 4). The triangle grows by one pixel on each side per
    // row, from column 8 alone in row 6 to columns 5 to 11 in row 9, which gives 626 to 632 on the
    // surface.
    EXPECT_EQ(s.GetPixel(626, 13), Px(clBtnText)) << "up triangle base, left end";
    EXPECT_EQ(s.GetPixel(632, 13), Px(clBtnText)) << "up triangle base, right end";
    EXPECT_EQ(s.GetPixel(633, 13), Px(clBtnFace)) << "past the base";
    // Minimize: down-pointing triangle, base at row 7, apex at row 10.
    EXPECT_EQ(s.GetPixel(607, 11), Px(clBtnText)) << "down triangle base";
    // The minimize button starts at 602, so its apex in column 8 is at 610, the same place within
    // the button as the maximize apex.
    EXPECT_EQ(s.GetPixel(610, 14), Px(clBtnText)) << "down triangle apex";
    EXPECT_EQ(s.GetPixel(609, 14), Px(clBtnFace)) << "beside the apex";

    Surface inactive = Painted(w, false);
    EXPECT_EQ(inactive.GetPixel(30, 6), Px(clInactiveCaption)) << "title background, inactive";
    EXPECT_EQ(inactive.GetPixel(5, 5), Px(clBtnFace)) << "the box does not change";
}

// Only the flag differs from the normal window; the bounds stay the same, so the button is still
// at column 621. The two apexes lie in rows 3 and 13 of the button, with face colour between them
// in row 8.
TEST(NonClientPaint, MaximizedWindowShowsTheRestoreButton) {
    Window w = MakeWindow(Sizeable, 0, 643, 480);
    w.Maximized = true;
    Surface s = Painted(w, true);
    EXPECT_EQ(s.GetPixel(629, 7), Px(clBtnText)) << "apex of the upper triangle";
    EXPECT_EQ(s.GetPixel(629, 17), Px(clBtnText)) << "apex of the lower triangle";
    EXPECT_EQ(s.GetPixel(629, 12), Px(clBtnFace)) << "gap between the triangles";
}

// The title area here is just columns 23 to 77, far too narrow for 200 letters, so the text must
// be clipped on both sides and leave the separators at 22 and 78 standing.
TEST(NonClientPaint, LongTitleStaysOffTheButtons) {
    Window w = MakeWindow(Sizeable, 0, 120, 80, std::string(200, 'W').c_str());
    Surface s = Painted(w, true);
    // Minimize box of a 120-pixel window: columns 79..96.
    EXPECT_EQ(s.GetPixel(78, 10), Px(clWindowFrame)) << "separator before minimize";
    // Column 81 is the third of the minimize button and these rows end above its triangle, so
    // anything but face colour would come from the title.
    for (int y = 5; y < 10; ++y)
        EXPECT_EQ(s.GetPixel(81, y), Px(clBtnFace)) << "minimize face, row " << y;
    EXPECT_EQ(s.GetPixel(22, 10), Px(clWindowFrame)) << "separator after the box";
}

TEST(NonClientPaint, TitleIsCentredInTheCaptionColours) {
    Window w = MakeWindow(Sizeable, 0, 300, 60, "Titel");
    TRect title = NonClient::PartRect(w, HTCAPTION);
    for (bool active : {true, false}) {
        Surface s = Painted(w, active);
        Pixel ink = Px(active ? clCaptionText : clInactiveCaptionText);
        // The limits start crossed over, so a title without any ink leaves left greater than right
        // and the assertion below stops the test before a centre is computed from them.
        int left = title.Right, right = title.Left;
        for (int y = title.Top; y < title.Bottom; ++y)
            for (int x = title.Left; x < title.Right; ++x)
                if (s.GetPixel(x, y) == ink) left = std::min(left, x), right = std::max(right, x);
        ASSERT_LT(left, right) << "title drawn " << (active ? "(active)" : "(inactive)");
        int centre = (title.Left + title.Right) / 2;
        // The middle of the ink may be up to 2 pixels off, which leaves room for rounding and for
        // the blank columns around glyphs. For this window the title area is 23 to 258, with its
        // centre at 140.
        EXPECT_LT(std::abs((left + right) / 2 - centre), 3) << "centred in the bar";
    }
}

// A dialog frame is as wide as a sizing frame but has no inner line: after the outer line, three
// band columns run right up to the client. The band uses the caption colours, not the border
// colours of a sizing frame.
TEST(NonClientPaint, DialogFrameTakesTheCaptionColour) {
    Window w = MakeWindow(DialogLike, WS_EX_DLGMODALFRAME, 120, 80);
    for (bool active : {true, false}) {
        Surface s = Painted(w, active);
        TColor band = active ? clActiveCaption : clInactiveCaption;
        EXPECT_EQ(s.GetPixel(0, 40), Px(clWindowFrame)) << "outer line";
        for (int x = 1; x <= 3; ++x)
            EXPECT_EQ(s.GetPixel(x, 40), Px(band)) << "band column " << x;
        EXPECT_EQ(s.GetPixel(4, 40), Sentinel) << "client untouched";
        EXPECT_EQ(s.GetPixel(22, 1), Px(band)) << "no corner marks on a dialog frame";
        EXPECT_EQ(s.GetPixel(5, 5), Px(clBtnFace)) << "system-menu box";
    }
}

// The widths add up: a border takes 1 pixel, a client edge 2, and both together 3 with the border
// outermost. That is why the client is probed at (1, 1), (2, 2) and (3, 3).
TEST(NonClientPaint, ChildBorders) {
    Surface border = Painted(MakeWindow(WS_CHILD | WS_BORDER, 0, 20, 12), true);
    EXPECT_EQ(border.GetPixel(0, 0), Px(clWindowFrame)) << "border";
    EXPECT_EQ(border.GetPixel(19, 11), Px(clWindowFrame)) << "border, far corner";
    EXPECT_EQ(border.GetPixel(1, 1), Sentinel) << "client";

    // The edge is drawn as two nested rings, dark at the top and left and light at the bottom and
    // right, so the client looks sunken. The probes stay away from the corners, where two sides
    // meet.
    Surface edge = Painted(MakeWindow(WS_CHILD, WS_EX_CLIENTEDGE, 20, 12), true);
    EXPECT_EQ(edge.GetPixel(5, 0), Px(clBtnShadow)) << "outer top";
    EXPECT_EQ(edge.GetPixel(0, 5), Px(clBtnShadow)) << "outer left";
    EXPECT_EQ(edge.GetPixel(5, 11), Px(clBtnHighlight)) << "outer bottom";
    EXPECT_EQ(edge.GetPixel(19, 5), Px(clBtnHighlight)) << "outer right";
    EXPECT_EQ(edge.GetPixel(5, 1), Px(clBlack)) << "inner top";
    EXPECT_EQ(edge.GetPixel(1, 5), Px(clBlack)) << "inner left";
    EXPECT_EQ(edge.GetPixel(5, 10), Px(clBtnFace)) << "inner bottom";
    EXPECT_EQ(edge.GetPixel(18, 5), Px(clBtnFace)) << "inner right";
    EXPECT_EQ(edge.GetPixel(2, 2), Sentinel) << "client";

    Surface both = Painted(MakeWindow(WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, 20, 12), true);
    EXPECT_EQ(both.GetPixel(0, 5), Px(clWindowFrame)) << "border outside";
    EXPECT_EQ(both.GetPixel(1, 5), Px(clBtnShadow)) << "edge inside the border";
    EXPECT_EQ(both.GetPixel(3, 3), Sentinel) << "client";
}

// Inside the 1-pixel border the area ends at column 38 and row 28. The probes bracket the start of
// the bars, between columns 22 and 30 and between rows 12 and 20, without fixing their exact
// width.
TEST(NonClientPaint, ScrollBarAreas) {
    Window w = MakeWindow(WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 40, 30);
    Surface s = Painted(w, true);
    EXPECT_EQ(s.GetPixel(30, 5), Px(clScrollBar)) << "vertical trough";
    EXPECT_EQ(s.GetPixel(5, 20), Px(clScrollBar)) << "horizontal trough";
    EXPECT_EQ(s.GetPixel(30, 20), Px(clBtnFace)) << "square between the bars";
    EXPECT_EQ(s.GetPixel(22, 5), Sentinel) << "client left of the vertical bar";
    EXPECT_EQ(s.GetPixel(5, 12), Sentinel) << "client above the horizontal bar";
}

// The window created last is the active one, which the assertion makes sure of before any colour
// is compared. The caption probes lie at (30, 6) in each window, near the top left of the title
// area.
TEST_F(NonClientTest, ActiveAndInactiveCaptions) {
    HWND back = TopLevel(10, 10, 200, 120, Sizeable | WS_VISIBLE);
    HWND front = TopLevel(300, 10, 200, 120, Sizeable | WS_VISIBLE);
    Pump();
    ASSERT_EQ(GetActiveWindow(), front);
    EXPECT_EQ(ScreenPixel(300 + 30, 10 + 6), Px(clActiveCaption)) << "active caption";
    EXPECT_EQ(ScreenPixel(10 + 30, 10 + 6), Px(clInactiveCaption)) << "inactive caption";
    EXPECT_EQ(ScreenPixel(300, 60), Px(clWindowFrame)) << "outer line of the frame";
    // Activation changes two captions at once, so the window that loses it has to be repainted as
    // well as the one that gains it.
    SetActiveWindow(back);
    Pump();
    EXPECT_EQ(ScreenPixel(10 + 30, 10 + 6), Px(clActiveCaption)) << "caption follows activation";
    EXPECT_EQ(ScreenPixel(300 + 30, 10 + 6), Px(clInactiveCaption)) << "the other goes inactive";
}

TEST_F(NonClientTest, CaptionButtonsMinimizeAndMaximize) {
    HWND h = TopLevel(100, 50, 300, 200, Sizeable | WS_VISIBLE);
    Pump();
    // Press and release go to the same point, since a button acts on a full click; Pump then lets
    // the resulting commands run before the state is checked.
    auto click = [&](TPoint p) {
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
    };
    click({100 + 290, 50 + 10}); // maximize button of a 300-pixel window: 278..295
    EXPECT_TRUE(IsZoomed(h)) << "maximize button";
    TRect r = GetWindowRect(h);
    // Maximizing changes the bounds, so the fixed offsets no longer apply. The button is found
    // again from the current window rectangle plus its part rectangle, which is relative to the
    // window.
    TRect max = NonClient::PartRect(System().Checked(h), HTMAXBUTTON);
    click({r.Left + max.Left + 5, r.Top + max.Top + 5});
    EXPECT_FALSE(IsZoomed(h)) << "restore button";
    // This offset is valid only because the click before it restored the window to its place at
    // (100, 50).
    click({100 + 270, 50 + 10}); // minimize button: 259..276
    EXPECT_TRUE(IsIconic(h)) << "minimize button";
}

// Follows a window into its icon and back: the old place must show the desktop, and restoring must
// bring back the exact bounds and the activation.
TEST_F(NonClientTest, MinimizedWindowShowsItsIconAndAClickRestores) {
    HWND h = TopLevel(100, 50, 300, 200, Sizeable | WS_VISIBLE);
    Pump();
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    ASSERT_TRUE(IsIconic(h));
    System().Compose();
    TRect icon = GetWindowRect(h);
    ASSERT_EQ(icon.Width(), NonClient::IconSize);
    // The icon cell is 72 pixels high and stands on the bottom of the screen, with the 32-pixel
    // icon 4 pixels below the cell's top. On a screen 480 high the icon would span 412 to 444.
    EXPECT_EQ(icon.Bottom, System().Screen().Height() - 72 + 4 + 32) << "icons sit at the bottom";
    EXPECT_EQ(ScreenPixel(icon.Left + 15, icon.Top + 6), Px(clNavy)) << "default icon's caption";
    EXPECT_EQ(ScreenPixel(icon.Left + 2, icon.Top + 15), Px(clBlack)) << "default icon's frame";
    EXPECT_EQ(ScreenPixel(icon.Left + 15, icon.Top + 15), Px(clWhite)) << "default icon's client";
    // The point lies inside the window's former bounds, 100 to 400 by 50 to 250.
    EXPECT_EQ(ScreenPixel(150, 100), Px(clBackground)) << "the window is gone from its place";

    System().InjectMouseButton(MouseButton::Left, true, {icon.Left + 16, icon.Top + 16});
    System().InjectMouseButton(MouseButton::Left, false, {icon.Left + 16, icon.Top + 16});
    Pump();
    EXPECT_FALSE(IsIconic(h)) << "a click on the icon restores";
    EXPECT_EQ(GetWindowRect(h), (TRect{100, 50, 400, 250})) << "where it was";
    EXPECT_EQ(ScreenPixel(100 + 30, 50 + 6), Px(clActiveCaption)) << "restored and active";
}

// The cell is 76 wide, so the 32-pixel icon is centred at column (76 - 32) / 2 = 22 and starts at
// row 4. Pixel probes add these offsets to a position within the icon. The empty title keeps text
// out of the picture.
TEST(NonClientIconic, OwnIconWithMask) {
    auto icon = std::make_shared<IconImage>();
    icon->Image = Surface(32, 32, Px(clRed));
    // The mask has one entry per pixel, row by row: 0 draws the pixel and 1 leaves the background.
    // The loop below makes the top left 8 x 8 pixels transparent.
    icon->Mask.assign(32 * 32, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            icon->Mask[std::size_t(y * 32 + x)] = 1;
    Window w = MakeWindow(Sizeable, 0, 32, 32, "");
    w.Minimized = true;
    w.Icon = icon;
    Surface screen(76, 72, Px(clBackground));
    DeviceContext dc(&screen);
    NonClient::PaintIconic(w, dc, Bounds(0, 0, 76, 72), false);
    EXPECT_EQ(screen.GetPixel(22 + 20, 4 + 20), Px(clRed)) << "opaque part of the icon";
    EXPECT_EQ(screen.GetPixel(22 + 2, 4 + 2), Px(clBackground)) << "masked part shows the desktop";
    EXPECT_EQ(screen.GetPixel(20, 20), Px(clBackground)) << "left of the icon";

    // A mask that does not cover the picture is ignored rather than read past its end.
    auto shortMask = std::make_shared<IconImage>(*icon);
    // Ten entries cannot cover 1024 pixels; the probed pixel (2, 2) alone would need entry 66.
    shortMask->Mask.resize(10);
    w.Icon = shortMask;
    // The surface is not cleared in between, so the probe turning from background to red shows
    // that this call drew the pixel the mask had kept out.
    NonClient::PaintIconic(w, dc, Bounds(0, 0, 76, 72), false);
    EXPECT_EQ(screen.GetPixel(22 + 2, 4 + 2), Px(clRed)) << "whole picture without a usable mask";

    // A picture larger than the cell stays inside it.
    auto big = std::make_shared<IconImage>();
    big->Image = Surface(200, 200, Px(clLime));
    w.Icon = big;
    Surface wide(300, 300, Px(clBackground));
    DeviceContext wdc(&wide);
    // The cell covers columns 100 to 175 and rows 100 to 171. It stands away from the origin on a
    // larger surface, so the picture is stopped by the cell and not by the edge of the surface.
    NonClient::PaintIconic(w, wdc, Bounds(100, 100, 76, 72), false);
    EXPECT_EQ(wide.GetPixel(120, 120), Px(clLime)) << "inside the cell";
    EXPECT_EQ(wide.GetPixel(180, 180), Px(clBackground)) << "below the cell";
    EXPECT_EQ(wide.GetPixel(99, 120), Px(clBackground)) << "left of the cell";
}

// The same window is painted twice, each time on a fresh surface, so highlight pixels from the
// active pass cannot be counted in the inactive one.
TEST(NonClientIconic, ActiveTitleIsHighlighted) {
    Window w = MakeWindow(Sizeable, 0, 32, 32, "Fenster");
    w.Minimized = true;
    auto navyBelowIcon = [&](bool active) {
        Surface screen(76, 72, Px(clBackground));
        DeviceContext dc(&screen);
        NonClient::PaintIconic(w, dc, Bounds(0, 0, 76, 72), active);
        int n = 0;
        // Counting starts at row 36, just below the icon, so the colours of the icon itself cannot
        // add to the result.
        for (int y = 4 + 32; y < 72; ++y)
            for (int x = 0; x < 76; ++x)
                n += screen.GetPixel(x, y) == Px(clActiveCaption);
        return n;
    };
    EXPECT_GT(navyBelowIcon(true), 0) << "active: the title sits on the caption colour";
    EXPECT_EQ(navyBelowIcon(false), 0) << "inactive: the title sits on the desktop";
}

} // namespace qx::test
