/*
 * Pins down, pixel by pixel, what DeviceContext paints on a Surface and how pen, brush, clip
 * region and origin change it. The fixture pairs a small surface with a context that draws on it;
 * a test sets state and draws through the context, then mostly reads the surface directly, so the
 * context's own clip and origin cannot hide a misplaced pixel. Drawing state and painted pixels
 * both last from one call to the next, which is why tests refill the surface between steps and set
 * the pen again. googletest builds a new fixture for each TEST_F, so nothing carries over between
 * tests. Cases that need another size, or no target at all, build their own objects.
 */
#include "gfx/DeviceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// Differs from red, blue, black, white and its own inverse 0xEDCBA9, so a pixel still holding it
// was not painted by the pens, brushes and inversions used here.
constexpr Pixel Bg = 0x123456;
constexpr Pixel RedPixel = 0xFF0000; // clRed as a pixel
constexpr Pixel BluePixel = 0x0000FF;

// '#' where a pixel differs from the background, one line per row.
std::string Picture(const Surface& s, TRect area) {
    // The colour of a painted pixel is lost, so a picture checks shape only and tests add At()
    // checks where colour matters. Right and Bottom are excluded, and each row ends in a newline,
    // the last one too.
    std::string out;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x)
            out += s.GetPixel(x, y) == Bg ? '.' : '#';
        out += '\n';
    }
    return out;
}

class DeviceContextTest : public ::testing::Test {
protected:
    // Must stay declared before FDC: members are built in declaration order and destroyed in
    // reverse, so the surface exists for as long as the context points at it.
    Surface FSurface{20, 16, Bg};
    DeviceContext FDC{&FSurface};

    Pixel At(int x, int y) const { return FSurface.GetPixel(x, y); }
    // Replaces all four pen attributes at once, so a style or mode set earlier in a test falls
    // back to solid and copy unless it is passed again.
    void UsePen(TColor color, int width = 1, PenStyle style = PenStyle::Solid,
                PenMode mode = PenMode::Copy) {
        FDC.SetPen({color, width, style, mode});
    }
};

TEST_F(DeviceContextTest, LineToLeavesOutTheEndPointAndMovesThere) {
    struct Case {
        TPoint From, To;
    };
    // Right, left, down, up, a 45 degree diagonal and a steep line to the lower left, so that the
    // end point rule is tried in both senses of each axis.
    const Case cases[] = {{{1, 1}, {8, 1}}, {{8, 3}, {1, 3}}, {{2, 2}, {2, 9}},
                          {{3, 9}, {3, 2}}, {{1, 1}, {7, 7}}, {{9, 2}, {4, 12}}};
    for (const Case& c : cases) {
        // Without the refill, pixels from an earlier case could lie on this case's end point and
        // fail the check that it stays background.
        FSurface.Fill(Bg);
        UsePen(clRed);
        FDC.MoveTo(c.From.X, c.From.Y);
        FDC.LineTo(c.To.X, c.To.Y);
        EXPECT_EQ(At(c.From.X, c.From.Y), RedPixel)
            << "start drawn " << c.From.X << "," << c.From.Y;
        EXPECT_EQ(At(c.To.X, c.To.Y), Bg) << "end left out " << c.To.X << "," << c.To.Y;
        EXPECT_EQ(FDC.CurrentPos(), c.To) << "position moved to the end";
    }
}

TEST_F(DeviceContextTest, SlantedLinesFollowBresenham) {
    UsePen(clRed);
    FDC.MoveTo(0, 0);
    FDC.LineTo(6, 2);
    // Row is x/3 rounded to the nearest: x = 1 gives 0.33, row 0; x = 2 gives 0.67, row 1; x = 5
    // gives 1.67, row 2. The end (6,2) is missing because LineTo leaves it out.
    EXPECT_EQ(Picture(FSurface, {0, 0, 8, 3}), "##......\n"
                                               "..###...\n"
                                               ".....#..\n")
        << "shallow line";
    FSurface.Fill(Bg);
    FDC.MoveTo(0, 0);
    FDC.LineTo(2, 5);
    // Here y is the long axis, so there is one pixel per row and the column is 2y/5 rounded: 0,
    // 0.4, 0.8, 1.2, 1.6 give 0, 0, 1, 1, 2. Row 5 holds the end point and stays empty.
    EXPECT_EQ(Picture(FSurface, {0, 0, 3, 6}), "#..\n"
                                               "#..\n"
                                               ".#.\n"
                                               ".#.\n"
                                               "..#\n"
                                               "...\n")
        << "steep line";
}

TEST_F(DeviceContextTest, LinesWithFarEndsAreClippedExactly) {
    UsePen(clRed);
    // The length of 2,000,000,000 still fits a 32-bit int, but twice that, as a Bresenham error
    // term needs, does not. Both ends are off the surface, so the visible part has to be found by
    // clipping.
    FDC.MoveTo(-1000000000, 3);
    FDC.LineTo(1000000000, 3);
    EXPECT_EQ(At(0, 3), RedPixel) << "far horizontal line, left edge";
    EXPECT_EQ(At(19, 3), RedPixel) << "far horizontal line, right edge";
    EXPECT_EQ(At(5, 4), Bg) << "row below untouched";
    FDC.MoveTo(-2000000, -2000000);
    FDC.LineTo(2000000, 2000000);
    EXPECT_EQ(At(7, 7), RedPixel) << "far diagonal passes the surface";
    EXPECT_EQ(At(7, 8), Bg) << "beside the diagonal";
    // Far ends keep their slope: about 1/2 here, reaching row 10 at x = 0.
    FSurface.Fill(Bg);
    FDC.MoveTo(-2000000000, -1000000000);
    // The slope is 1000000020 / 2000000020, just over 1/2. Going back from (20,20), x = 0 gives 20
    // - 10 = row 10 and x = 2 gives 20 - 9 = row 11. Clamping both far coordinates to one limit
    // would turn the slope into 1 and run the line through (0,0).
    FDC.LineTo(20, 20);
    EXPECT_EQ(At(0, 10), RedPixel) << "far slanted line at x = 0";
    EXPECT_EQ(At(2, 11), RedPixel) << "far slanted line at x = 2";
    EXPECT_EQ(At(0, 0), Bg) << "not the slope of clamped ends";
}

TEST_F(DeviceContextTest, PenModesMixWithTheDestination) {
    struct Case {
        PenMode Mode;
        Pixel Expected;
    };
    // With these colours Not gives 0xEDCBA9, Xor 0xED3456 and NotXor 0x12CBA9. The mask on NotXor
    // is needed because ~ also sets the top byte, which a stored pixel is expected to keep at
    // zero.
    const Case cases[] = {{PenMode::Copy, RedPixel},
                          {PenMode::Not, Bg ^ 0xFFFFFF},
                          {PenMode::Xor, Bg ^ RedPixel},
                          {PenMode::NotXor, ~(Bg ^ RedPixel) & 0xFFFFFF},
                          {PenMode::Black, 0},
                          {PenMode::White, 0xFFFFFF},
                          {PenMode::Nop, Bg}};
    for (const Case& c : cases) {
        FSurface.Fill(Bg);
        UsePen(clRed, 1, PenStyle::Solid, c.Mode);
        FDC.MoveTo(2, 2);
        FDC.LineTo(12, 2);
        EXPECT_EQ(At(7, 2), c.Expected) << "mode " << int(c.Mode);
        // The end point rule holds whatever the mode, so a line that continues from here does not
        // mix the joint pixel twice.
        EXPECT_EQ(At(12, 2), Bg) << "end point, mode " << int(c.Mode);
    }
}

TEST_F(DeviceContextTest, ClearPenDrawsNothing) {
    UsePen(clRed, 1, PenStyle::Clear);
    FDC.MoveTo(0, 0);
    FDC.LineTo(10, 10);
    // The expected picture comes from a fresh surface of the same size and colour, so it is all
    // dots without spelling out 16 rows.
    EXPECT_EQ(Picture(FSurface, FSurface.BoundsRect()),
              Picture(Surface(20, 16, Bg), {0, 0, 20, 16}))
        << "clear pen";
    EXPECT_EQ(FDC.CurrentPos(), (TPoint{10, 10})) << "position moves anyway";
}

TEST_F(DeviceContextTest, DottedLineShowsBackgroundInItsGaps) {
    UsePen(clRed, 1, PenStyle::Dot);
    // The gaps are painted in this colour because the background mode is still opaque, the mode a
    // context starts in. Once the mode is TRANSPARENT the same gaps leave the surface as it was.
    FDC.SetBkColor(clBlue);
    FDC.MoveTo(0, 1);
    FDC.LineTo(12, 1);
    EXPECT_EQ(At(0, 1), RedPixel) << "first dot";
    // Only offsets 0, 1 and 4 from the start of a line are checked, which fixes that a line begins
    // with a dot but not the full length of the pattern.
    EXPECT_EQ(At(4, 1), BluePixel) << "opaque gap in the background colour";
    FDC.SetBkMode(TRANSPARENT);
    FDC.MoveTo(0, 3);
    FDC.LineTo(12, 3);
    EXPECT_EQ(At(1, 3), RedPixel) << "dot, transparent";
    EXPECT_EQ(At(4, 3), Bg) << "transparent gap";
}

TEST_F(DeviceContextTest, XorLinesTwiceRestore) {
    // Taken once, before all widths and styles. The surface is not refilled in the loop, so a
    // combination that leaves pixels behind also makes the later comparisons fail.
    const Surface before = FSurface;
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash};
    for (int width : {1, 2, 5})
        for (PenStyle style : styles) {
            UsePen(clRed, width, style, PenMode::Xor);
            for (int pass = 0; pass < 2; ++pass) {
                // A closed triangle whose last point equals its first. A pixel mixed k times in
                // one pass is mixed 2k times in two, which cancels out, provided both passes cover
                // the same pixels. The dash pattern must therefore start afresh with each Polyline
                // call.
                const TPoint points[] = {{1, 1}, {18, 4}, {10, 14}, {1, 1}};
                FDC.Polyline(points);
            }
            EXPECT_TRUE(FSurface == before) << "width " << width << " style " << int(style);
        }
}

TEST_F(DeviceContextTest, WidePenOfTwoOnADiagonal) {
    UsePen(clRed, 2);
    FDC.MoveTo(2, 2);
    FDC.LineTo(6, 6);
    // The band's corners and the round ends are sampled at whole-number points: four pixels a
    // row, as the reference draws it.
    EXPECT_EQ(Picture(FSurface, {0, 0, 9, 9}), ".........\n"
                                               ".##......\n"
                                               ".###.....\n"
                                               ".####....\n"
                                               "..####...\n"
                                               "...####..\n"
                                               "....###..\n"
                                               ".........\n"
                                               ".........\n")
        << "two-pixel diagonal with round ends";
    FSurface.Fill(Bg);
    FDC.MoveTo(2, 10);
    FDC.LineTo(12, 10);
    // An even width cannot be centred on row 10. The extra row goes above, so the band covers rows
    // 9 and 10.
    EXPECT_EQ(At(5, 9), RedPixel) << "horizontal, upper row";
    EXPECT_EQ(At(5, 10), RedPixel) << "horizontal, lower row";
    EXPECT_EQ(At(5, 8), Bg) << "two rows thick, not three (above)";
    EXPECT_EQ(At(5, 11), Bg) << "two rows thick, not three (below)";
}

TEST_F(DeviceContextTest, FillRectLeavesOutRightAndBottom) {
    FDC.FillRect({2, 3, 7, 9}, clRed);
    EXPECT_EQ(At(2, 3), RedPixel) << "top-left inside";
    // The last column is 7 - 1 = 6 and the last row 9 - 1 = 8.
    EXPECT_EQ(At(6, 8), RedPixel) << "last pixel inside";
    EXPECT_EQ(At(7, 8), Bg) << "right edge excluded";
    EXPECT_EQ(At(6, 9), Bg) << "bottom edge excluded";
    EXPECT_EQ(At(1, 3), Bg) << "left of the rectangle";

    FDC.SetBrush({clBlue, BrushStyle::Solid});
    // Without a colour argument the current brush is used. The rectangle is just the two pixels
    // (10,1) and (11,1).
    FDC.FillRect({10, 1, 12, 2});
    EXPECT_EQ(At(11, 1), BluePixel) << "brush fill";
    EXPECT_EQ(At(12, 1), Bg) << "brush fill, right edge";
    FDC.SetBrush({clRed, BrushStyle::Clear});
    FDC.FillRect({10, 1, 12, 2});
    // The blue comes from the solid fill above. It must survive, which shows that a clear brush
    // does not paint the background colour either.
    EXPECT_EQ(At(11, 1), BluePixel) << "clear brush fills nothing";

    // Left 15 lies beyond Right 12, and the edges are not swapped: if they were, columns 12 to 14
    // would be filled and (13,6) would turn red.
    FDC.FillRect({15, 5, 12, 8}, clRed);
    EXPECT_EQ(At(13, 6), Bg) << "reversed rectangle is empty";
}

TEST_F(DeviceContextTest, RectangleOutlinesInPenAndFillsInBrush) {
    UsePen(clRed);
    FDC.SetBrush({clBlue, BrushStyle::Solid});
    // The one-pixel outline takes columns 2 and 7 and rows 2 and 6, which leaves columns 3 to 6
    // and rows 3 to 5 for the brush.
    FDC.Rectangle({2, 2, 8, 7});
    EXPECT_EQ(At(2, 4), RedPixel) << "left column";
    EXPECT_EQ(At(4, 2), RedPixel) << "top row";
    EXPECT_EQ(At(7, 4), RedPixel) << "right column is Right - 1";
    EXPECT_EQ(At(4, 6), RedPixel) << "bottom row is Bottom - 1";
    EXPECT_EQ(At(3, 3), BluePixel) << "inside";
    EXPECT_EQ(At(6, 5), BluePixel) << "inside, last";
    EXPECT_EQ(At(8, 4), Bg) << "right of the rectangle";
    EXPECT_EQ(At(4, 7), Bg) << "below the rectangle";

    FSurface.Fill(Bg);
    FDC.SetBrush({clBlue, BrushStyle::Clear});
    FDC.Rectangle({2, 2, 8, 7});
    EXPECT_EQ(At(4, 4), Bg) << "clear brush keeps the inside";
    EXPECT_EQ(At(7, 6), RedPixel) << "outline with a clear brush";

    FSurface.Fill(Bg);
    UsePen(clRed, 1, PenStyle::Clear);
    FDC.SetBrush({clBlue, BrushStyle::Solid});
    // With a clear pen the fill covers columns 2 to 6 and rows 2 to 5: it takes over the left and
    // top border, but the right column 7 and bottom row 6 stay unpainted. A caller who wants the
    // whole box filled needs FillRect.
    FDC.Rectangle({2, 2, 8, 7});
    EXPECT_EQ(At(2, 2), BluePixel) << "without outline the fill starts at the corner";
    EXPECT_EQ(At(6, 5), BluePixel) << "without outline, last pixel";
    EXPECT_EQ(At(7, 5), Bg) << "without outline one pixel smaller on the right";
    EXPECT_EQ(At(6, 6), Bg) << "without outline one pixel smaller at the bottom";
}

TEST_F(DeviceContextTest, WideSolidRectangleOutlineIsCentredOnTheBorder) {
    UsePen(clRed, 3);
    FDC.SetBrush({clBlue, BrushStyle::Solid});
    // The border pixels are 2 and 12 - 1 = 11, and a width of 3 adds one on either side. The
    // stroke therefore covers 1 to 3 and 10 to 12, outside the given rectangle, and the brush gets
    // 4 to 9.
    FDC.Rectangle({2, 2, 12, 12});
    // The stroke runs through the corner pixels (2,2)-(11,11), a pixel to either side.
    EXPECT_EQ(At(1, 6), RedPixel) << "outer pixel of the outline";
    EXPECT_EQ(At(3, 6), RedPixel) << "inner pixel of the outline";
    EXPECT_EQ(At(4, 6), BluePixel) << "inside begins after the stroke";
    EXPECT_EQ(At(12, 6), RedPixel) << "the right side, outer pixel";
    EXPECT_EQ(At(9, 9), BluePixel) << "inside, last";
    EXPECT_EQ(At(10, 10), RedPixel) << "the bottom-right corner, inner pixel";
    EXPECT_EQ(At(13, 6), Bg) << "nothing further out";
    EXPECT_EQ(At(1, 1), Bg) << "round corners";
}

TEST_F(DeviceContextTest, WideRectangleOutlineGrowsInwards) {
    UsePen(clRed, 3, PenStyle::InsideFrame);
    FDC.SetBrush({clBlue, BrushStyle::Solid});
    // Same rectangle and width as in the solid case, but InsideFrame keeps the stroke within the
    // box: 2 to 4 and 9 to 11, leaving 5 to 8 for the brush.
    FDC.Rectangle({2, 2, 12, 12});
    EXPECT_EQ(At(2, 6), RedPixel) << "outer pixel of the outline";
    EXPECT_EQ(At(4, 6), RedPixel) << "inner pixel of the outline";
    EXPECT_EQ(At(5, 6), BluePixel) << "inside begins after the width";
    EXPECT_EQ(At(9, 9), RedPixel) << "right and bottom inner pixel";
    EXPECT_EQ(At(8, 8), BluePixel) << "inside, last";
    EXPECT_EQ(At(1, 6), Bg) << "nothing outside";
    EXPECT_EQ(At(12, 6), Bg) << "nothing past the right edge";
}

TEST_F(DeviceContextTest, FrameRectDrawsTheOutermostPixels) {
    // Takes its colour from the argument and not from the pen. The frame lies on columns 3 and 8
    // and rows 2 and 7, inside the excluded right and bottom edges.
    FDC.FrameRect({3, 2, 9, 8}, clRed);
    EXPECT_EQ(Picture(FSurface, {0, 1, 10, 9}), "..........\n"
                                                "...######.\n"
                                                "...#....#.\n"
                                                "...#....#.\n"
                                                "...#....#.\n"
                                                "...#....#.\n"
                                                "...######.\n"
                                                "..........\n")
        << "one-pixel frame";
}

TEST_F(DeviceContextTest, ClippingByATwoRectangleRegion) {
    Region clip({0, 0, 6, 6});
    // The two rectangles share the pixels 4 to 5 in both directions, and their union is not a
    // rectangle, so clipping against the bounding box alone would not pass.
    clip.Unite(TRect{4, 4, 12, 10}); // overlaps the first
    FDC.SetClipRegion(clip);
    FDC.FillRect({0, 0, 20, 16}, clRed);
    EXPECT_EQ(At(1, 1), RedPixel) << "first rectangle";
    EXPECT_EQ(At(11, 9), RedPixel) << "second rectangle";
    EXPECT_EQ(At(8, 2), Bg) << "outside both";
    EXPECT_EQ(At(12, 9), Bg) << "right of the second";

    FSurface.Fill(Bg);
    // Filling with a plain colour cannot show whether a pixel was painted twice; inverting can, as
    // a second inversion would bring the background back. (5,5) lies in the overlap.
    FDC.InvertRect({0, 0, 20, 16});
    EXPECT_EQ(At(5, 5), Bg ^ 0xFFFFFF) << "overlap inverted exactly once";

    FSurface.Fill(Bg);
    UsePen(clRed);
    FDC.MoveTo(0, 5);
    FDC.LineTo(20, 5);
    EXPECT_EQ(At(3, 5), RedPixel) << "line in the first";
    EXPECT_EQ(At(10, 5), RedPixel) << "line in the second";
    EXPECT_EQ(At(13, 5), Bg) << "line clipped";
    // (8,2) is on the surface and inside the clip box, yet in neither rectangle. Reading and
    // visibility go by the region itself, and -1 marks an unreadable pixel.
    EXPECT_EQ(FDC.GetPixel(8, 2), -1) << "GetPixel outside the clip";
    EXPECT_FALSE(FDC.PtVisible(8, 2)) << "not visible";
    EXPECT_TRUE(FDC.PtVisible(11, 9)) << "visible";
    EXPECT_EQ(FDC.ClipBox(), (TRect{0, 0, 12, 10})) << "clip box";
}

TEST_F(DeviceContextTest, ClipRegionStaysInsideTheSurface) {
    // The region passed in is cut to the surface rather than stored as given, so every later
    // drawing call can rely on a clip that holds only existing pixels.
    FDC.SetClipRegion(Region({-10, -10, 100, 100}));
    EXPECT_EQ(FDC.ClipRegion().BoundingBox(), FSurface.BoundsRect()) << "clip cut to the surface";
    // The shapes from here on all reach past the surface. Their pixels are not compared: the point
    // is that drawing them completes without writing outside the surface memory.
    FDC.FillRect({-50, -50, 50, 50}, clRed);
    FDC.SetPen({clBlue, 7});
    FDC.MoveTo(-30, -30);
    FDC.LineTo(40, 40);
    FDC.SetBrush({clBlue});
    FDC.Ellipse({-30, -20, 50, 40});
    FDC.Rectangle({-3, -3, 40, 40});
    const TPoint star[] = {{-10, -10}, {40, 5}, {-5, 30}};
    FDC.Polygon(star);
    FDC.DrawFocusRect({-5, -5, 25, 25});
    // The surface is 20 wide, so x = 20 is the first column past it.
    FDC.SetPixel(20, 0, clRed);
    EXPECT_EQ(FDC.GetPixel(20, 0), -1) << "right of the surface";
    EXPECT_EQ(FDC.GetPixel(-1, 3), -1) << "left of the surface";
}

TEST_F(DeviceContextTest, OriginMovesLogicalCoordinates) {
    // Device position is logical position plus origin, so logical (0,0) lands on device (3,2).
    FDC.SetOrigin({3, 2});
    FDC.SetPixel(0, 0, clRed);
    EXPECT_EQ(At(3, 2), RedPixel) << "logical (0,0) at device (3,2)";
    // The context gives back a TColor, while At() reads the stored Pixel, so this one is compared
    // with clRed and not with RedPixel.
    EXPECT_EQ(FDC.GetPixel(0, 0), clRed) << "GetPixel logical";
    FDC.FillRect({1, 1, 3, 3}, clBlue);
    EXPECT_EQ(At(4, 3), BluePixel) << "fill moved";
    EXPECT_EQ(At(2, 2), Bg) << "nothing at the unmoved place";
    // The rectangle is logical. ClipBox() answers in logical units and gives it back unchanged,
    // but ClipRegion() is in device units: 0 + 3 to 5 + 3 across and 0 + 2 to 5 + 2 down. Mixing
    // the two up goes unnoticed while the origin is (0,0).
    FDC.IntersectClipRect({0, 0, 5, 5});
    EXPECT_EQ(FDC.ClipBox(), (TRect{0, 0, 5, 5})) << "clip box logical";
    EXPECT_EQ(FDC.ClipRegion().BoundingBox(), (TRect{3, 2, 8, 7})) << "clip region device";
    FDC.ExcludeClipRect({0, 0, 5, 1});
    EXPECT_FALSE(FDC.PtVisible(2, 0)) << "excluded row";
    EXPECT_TRUE(FDC.PtVisible(2, 1)) << "below the excluded row";
    EXPECT_EQ(FDC.GetPixel(-3, -2), -1) << "device (0,0) is outside the clip now";
}

TEST_F(DeviceContextTest, InvertRectTwiceRestores) {
    FSurface.SetPixel(4, 4, 0x00A0B0C0);
    const Surface before = FSurface;
    FDC.InvertRect({2, 2, 9, 7});
    // Each of the 24 colour bits flips, here to 0x5F4F3F, and the top byte stays zero.
    EXPECT_EQ(At(4, 4), 0x00A0B0C0u ^ 0xFFFFFF) << "inverted once";
    EXPECT_EQ(At(9, 4), Bg) << "right edge excluded";
    FDC.InvertRect({2, 2, 9, 7});
    EXPECT_TRUE(FSurface == before) << "restored";
}

TEST_F(DeviceContextTest, FocusRectIsDottedAndTwiceRestores) {
    const Surface before = FSurface;
    FDC.DrawFocusRect({2, 2, 12, 9});
    // Columns 2 to 11 and rows 2 to 8 form the border, and a border pixel is set when x + y is
    // even. The corners (11,2) and (11,8) have odd sums, so they stay blank.
    EXPECT_EQ(Picture(FSurface, {0, 0, 13, 10}), ".............\n"
                                                 ".............\n"
                                                 "..#.#.#.#.#..\n"
                                                 "...........#.\n"
                                                 "..#..........\n"
                                                 "...........#.\n"
                                                 "..#..........\n"
                                                 "...........#.\n"
                                                 "..#.#.#.#.#..\n"
                                                 ".............\n")
        << "every other pixel";
    EXPECT_EQ(At(2, 2), Bg ^ 0xFFFFFF) << "dots are inversions";
    FDC.DrawFocusRect({2, 2, 12, 9});
    EXPECT_TRUE(FSurface == before) << "twice restores";
}

TEST_F(DeviceContextTest, EllipseTouchesEverySideAndNotTheCorners) {
    UsePen(clRed);
    FDC.SetBrush({clBlue});
    // The box covers columns 2 to 16 and rows 2 to 12. Both counts are odd, so the centre (9,7) is
    // a real pixel and each side has one middle pixel to check.
    FDC.Ellipse({2, 2, 17, 13});
    EXPECT_EQ(At(9, 7), BluePixel) << "centre in the brush";
    EXPECT_EQ(At(2, 7), RedPixel) << "left side";
    EXPECT_EQ(At(16, 7), RedPixel) << "right side";
    EXPECT_EQ(At(9, 2), RedPixel) << "top";
    EXPECT_EQ(At(9, 12), RedPixel) << "bottom";
    EXPECT_EQ(At(2, 2), Bg) << "corner";
    EXPECT_EQ(At(16, 12), Bg) << "opposite corner";
    EXPECT_EQ(At(17, 7), Bg) << "right of the box";
    EXPECT_EQ(At(9, 13), Bg) << "below the box";
    // The outline closes: no brush pixel touches the background.
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 19; ++x)
            if (At(x, y) == BluePixel) {
                // The loops stop one pixel short of the surface edge, so all four neighbours can
                // be read. ASSERT ends the test at the first gap instead of reporting every pixel.
                ASSERT_NE(At(x - 1, y), Bg) << "outline gap at " << x << "," << y;
                ASSERT_NE(At(x + 1, y), Bg) << "outline gap at " << x << "," << y;
                ASSERT_NE(At(x, y - 1), Bg) << "outline gap at " << x << "," << y;
                ASSERT_NE(At(x, y + 1), Bg) << "outline gap at " << x << "," << y;
            }
}

// Narrow, tall ellipses reach their middle column before their top and bottom rows; those rows
// get neither outline nor brush (the reference GDI leaves them unset and draws stray pixels).
TEST(DeviceContextEllipse, NarrowTallEllipsesKeepTheBrushInsideTheOutline) {
    for (TSize size : {TSize{3, 8}, TSize{3, 15}, TSize{4, 18}, TSize{5, 33}}) {
        // The largest box, 5 by 33 at (2,2), ends before column 7 and row 35, so there is free
        // space around every size. Drawing outside the box would show, and neighbours of a brush
        // pixel stay on the surface.
        Surface s(12, 40, Bg);
        DeviceContext dc(&s);
        dc.SetPen({clRed});
        dc.SetBrush({clBlue});
        const TRect box = Bounds(2, 2, size.cx, size.cy);
        dc.Ellipse(box);
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                const Pixel p = s.GetPixel(x, y);
                if (p == Bg) continue;
                ASSERT_TRUE(box.Contains({x, y}))
                    << size.cx << "x" << size.cy << ": drawn outside the box at " << x << "," << y;
                // Outline pixels may touch the background; only brush pixels must be enclosed on
                // all four sides.
                if (p != BluePixel) continue;
                for (TPoint n :
                     {TPoint{x - 1, y}, TPoint{x + 1, y}, TPoint{x, y - 1}, TPoint{x, y + 1}})
                    ASSERT_NE(s.GetPixel(n.X, n.Y), Bg)
                        << size.cx << "x" << size.cy << ": brush meets the background at " << x
                        << "," << y;
            }
    }
}

// The cost must follow the visible area: walking the billions of rows of such an ellipse would in
// practice never finish. The first box is also 4,000,000,040 pixels wide, more than a signed
// 32-bit int can hold.
TEST(DeviceContextEllipse, HugeEllipsesCostWhatIsSeen) {
    Surface s(40, 30, Bg);
    DeviceContext dc(&s);
    dc.SetPen({clRed, 3});
    dc.SetBrush({clBlue});
    // Centred on the surface, far larger than it: only its inside is seen.
    dc.Ellipse({-2000000000, -2000000000, 2000000040, 2000000030});
    EXPECT_EQ(s.GetPixel(20, 15), BluePixel) << "inside";
    EXPECT_EQ(s.GetPixel(0, 0), BluePixel) << "corner inside too";
    // Its left end, just in view: the outline and the brush beside it.
    s.Fill(Bg);
    dc.Ellipse({5, -1000000000, 1000000005, 1000000030});
    // The vertical centre is row 15, and the curve is so flat that its left end looks like a
    // straight column within the view. Column 4 stays background in spite of the three-pixel solid
    // pen, whereas Rectangle lets such a pen reach one pixel outside its border.
    EXPECT_EQ(s.GetPixel(5, 15), RedPixel) << "outline at the left end";
    EXPECT_EQ(s.GetPixel(4, 15), Bg) << "left of the box";
    EXPECT_EQ(s.GetPixel(30, 15), BluePixel) << "inside";
}

TEST_F(DeviceContextTest, PolygonFillsAlternateAndOutlines) {
    // The star reaches row 28, which the fixture's 16 rows could not show.
    Surface s(30, 30, Bg);
    DeviceContext dc(&s);
    dc.SetPen({clRed, 1, PenStyle::Clear});
    dc.SetBrush({clBlue});
    // A five-pointed star: its middle is crossed twice, so alternate filling leaves it out.
    const TPoint star[] = {{15, 1}, {24, 28}, {1, 10}, {29, 10}, {6, 28}};
    dc.Polygon(star);
    EXPECT_EQ(s.GetPixel(15, 5), BluePixel) << "top point";
    // Row 16 meets the star's edges at about x = 8.7, 10, 20 and 21.3. Alternate filling paints
    // between the first and second and between the third and fourth, so x = 15, after two
    // crossings, stays empty.
    EXPECT_EQ(s.GetPixel(15, 16), Bg) << "middle left out";
    EXPECT_EQ(s.GetPixel(2, 2), Bg) << "outside";

    s.Fill(Bg);
    dc.SetPen({clRed});
    const TPoint triangle[] = {{2, 2}, {20, 2}, {2, 20}};
    dc.Polygon(triangle);
    EXPECT_EQ(s.GetPixel(5, 5), BluePixel) << "triangle inside";
    // This pixel is on the edge from (2,20) back to (2,2), which is not in the point list: Polygon
    // closes the shape itself.
    EXPECT_EQ(s.GetPixel(2, 10), RedPixel) << "outline";
    EXPECT_EQ(s.GetPixel(19, 19), Bg) << "outside the triangle";
}

TEST_F(DeviceContextTest, PolylineKeepsTheCurrentPosition) {
    UsePen(clRed);
    FDC.MoveTo(5, 5);
    const TPoint points[] = {{1, 1}, {10, 1}, {10, 8}};
    // Starts at its own first point and neither uses nor moves the current position. The vertex
    // (10,1) is left out as the end of the first segment but drawn as the start of the second.
    FDC.Polyline(points);
    EXPECT_EQ(FDC.CurrentPos(), (TPoint{5, 5})) << "position";
    EXPECT_EQ(At(10, 1), RedPixel) << "inner vertex drawn";
    EXPECT_EQ(At(10, 8), Bg) << "last point left out";
}

TEST(DeviceContextNoTarget, DrawsNothingAndReadsInvalid) {
    // A context without a surface accepts drawing calls and ignores them, so callers need no check
    // of their own before drawing.
    DeviceContext dc;
    dc.FillRect({0, 0, 10, 10}, clRed);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    dc.Rectangle({0, 0, 4, 4});
    EXPECT_EQ(dc.GetPixel(1, 1), -1) << "no surface";
    EXPECT_TRUE(dc.ClipRegion().IsEmpty()) << "no clip without a surface";

    Surface s(8, 8, Bg);
    // The origin is (1,1) but the clip is in device units. The fill covers device 1 to 3 in both
    // directions; if the clip moved with the origin, (4,4) would be red as well.
    dc.Attach(&s, {1, 1}, Region({0, 0, 4, 4}));
    dc.FillRect({0, 0, 10, 10}, clRed);
    EXPECT_EQ(s.GetPixel(3, 3), RedPixel) << "attached";
    EXPECT_EQ(s.GetPixel(4, 4), Bg) << "attached, clipped";
    dc.Detach();
    // Would cover (1,1) with or without the old origin, so the pixel staying red shows that
    // nothing was drawn.
    dc.FillRect({-1, -1, 10, 10}, clBlue);
    EXPECT_EQ(s.GetPixel(1, 1), RedPixel) << "detached draws nothing";
}

TEST(DeviceContextState, ResetStateRestoresDefaults) {
    Surface s(8, 8);
    DeviceContext dc(&s);
    // State is first moved away from the defaults, since a reset that did nothing would otherwise
    // pass.
    dc.SetPen({clRed, 3, PenStyle::Dot, PenMode::Xor});
    dc.SetBrush({clRed, BrushStyle::Clear});
    dc.SetTextColor(clRed);
    dc.SetBkColor(clRed);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextCharacterExtra(2);
    dc.MoveTo(3, 3);
    dc.ResetState();
    EXPECT_EQ(dc.Pen().Color, clBlack) << "pen colour";
    EXPECT_EQ(dc.Pen().Width, 1) << "pen width";
    EXPECT_EQ(dc.Pen().Mode, PenMode::Copy) << "pen mode";
    EXPECT_EQ(dc.Brush().Style, BrushStyle::Solid) << "brush";
    // Other tests lean on these defaults, for instance on the opaque background mode when the
    // first dotted line paints its gaps.
    EXPECT_EQ(dc.BkMode(), OPAQUE) << "background mode";
    EXPECT_EQ(dc.TextCharacterExtra(), 0) << "character extra";
    EXPECT_EQ(dc.CurrentPos(), (TPoint{0, 0})) << "position";
}

} // namespace
} // namespace qx
