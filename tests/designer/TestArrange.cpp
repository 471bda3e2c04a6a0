/*
 * Checks the arranging of rectangles twice: as plain arithmetic on a list, and as a command on
 * controls placed on a design form. The arithmetic tests hand over a way, the rectangles and a
 * window size, and compare the rectangles that come back in the order they were given. The command
 * tests go through the surface's selection, where the first control is the reference, and look at
 * the controls' places, the undo count and the document's text.
 */
#include "SurfaceFixture.h"

#include "designer/Arrange.h"

#include <string>
#include <vector>

namespace qx::test {
namespace {

// Three rectangles: the first is the reference.
const std::vector<TRect> Three = {Bounds(10, 10, 40, 20), Bounds(60, 35, 20, 30),
                                  Bounds(100, 70, 50, 10)};

// Expected is in the order of the input; Name tells in a failure which way it was.
struct ArrangeCase {
    const char* Name;
    TArrange How;
    std::vector<TRect> Expected;
};

TEST(ArrangeRects, EachWay) {
    // For the edge and centre ways the reference stays put. Its right edge is 50, so widths of 20
    // and 50 give lefts of 30 and 0; its bottom edge is 30, which puts a height of 30 at top 0.
    const std::vector<ArrangeCase> cases = {
        {"lefts",
         TArrange::Lefts,
         {Bounds(10, 10, 40, 20), Bounds(10, 35, 20, 30), Bounds(10, 70, 50, 10)}},
        {"rights",
         TArrange::Rights,
         {Bounds(10, 10, 40, 20), Bounds(30, 35, 20, 30), Bounds(0, 70, 50, 10)}},
        {"tops",
         TArrange::Tops,
         {Bounds(10, 10, 40, 20), Bounds(60, 10, 20, 30), Bounds(100, 10, 50, 10)}},
        {"bottoms",
         TArrange::Bottoms,
         {Bounds(10, 10, 40, 20), Bounds(60, 0, 20, 30), Bounds(100, 20, 50, 10)}},
        {"horizontal centres",
         TArrange::HorzCenters,
         {Bounds(10, 10, 40, 20), Bounds(20, 35, 20, 30), Bounds(5, 70, 50, 10)}},
        {"vertical centres",
         TArrange::VertCenters,
         {Bounds(10, 10, 40, 20), Bounds(60, 5, 20, 30), Bounds(100, 15, 50, 10)}},
        // The group spans 10..150 (140 wide) in 200: it starts at 30, each moved by 20.
        {"centre in window horizontally",
         TArrange::CenterInWindowHorz,
         {Bounds(30, 10, 40, 20), Bounds(80, 35, 20, 30), Bounds(120, 70, 50, 10)}},
        // 10..80 (70 high) in 100: starts at 15.
        {"centre in window vertically",
         TArrange::CenterInWindowVert,
         {Bounds(10, 15, 40, 20), Bounds(60, 40, 20, 30), Bounds(100, 75, 50, 10)}},
        // 10..150 holds 110 of widths: two gaps of 15.
        {"space evenly horizontally",
         TArrange::SpaceEvenlyHorz,
         {Bounds(10, 10, 40, 20), Bounds(65, 35, 20, 30), Bounds(100, 70, 50, 10)}},
        // 10..80 holds 60 of heights: two gaps of 5.
        {"space evenly vertically",
         TArrange::SpaceEvenlyVert,
         {Bounds(10, 10, 40, 20), Bounds(60, 35, 20, 30), Bounds(100, 70, 50, 10)}},
        {"same width",
         TArrange::SameWidth,
         {Bounds(10, 10, 40, 20), Bounds(60, 35, 40, 30), Bounds(100, 70, 40, 10)}},
        {"same height",
         TArrange::SameHeight,
         {Bounds(10, 10, 40, 20), Bounds(60, 35, 20, 20), Bounds(100, 70, 50, 20)}},
        {"same size",
         TArrange::SameSize,
         {Bounds(10, 10, 40, 20), Bounds(60, 35, 40, 20), Bounds(100, 70, 40, 20)}},
        {"width to largest",
         TArrange::WidthToLargest,
         {Bounds(10, 10, 50, 20), Bounds(60, 35, 50, 30), Bounds(100, 70, 50, 10)}},
        {"width to smallest",
         TArrange::WidthToSmallest,
         {Bounds(10, 10, 20, 20), Bounds(60, 35, 20, 30), Bounds(100, 70, 20, 10)}},
        {"height to largest",
         TArrange::HeightToLargest,
         {Bounds(10, 10, 40, 30), Bounds(60, 35, 20, 30), Bounds(100, 70, 50, 30)}},
        {"height to smallest",
         TArrange::HeightToSmallest,
         {Bounds(10, 10, 40, 10), Bounds(60, 35, 20, 10), Bounds(100, 70, 50, 10)}},
    };
    for (const ArrangeCase& c : cases)
        EXPECT_EQ(ArrangeRects(c.How, Three, {200, 100}), c.Expected) << c.Name;
}

TEST(ArrangeRects, SpacingSortsByPlaceAndSharesTheRemainder) {
    // Given out of order; 0..100 holds 30 of widths: 70 over three gaps is 23, 23, 24.
    const std::vector<TRect> rs = {Bounds(90, 0, 10, 5), Bounds(0, 0, 10, 5), Bounds(50, 0, 5, 5),
                                   Bounds(20, 0, 5, 5)};
    // The result keeps the input's order although the spacing goes by place: index 3 is the second
    // from the left, index 2 the third.
    const std::vector<TRect> out = ArrangeRects(TArrange::SpaceEvenlyHorz, rs, {200, 100});
    EXPECT_EQ(out[1].Left, 0) << "the outermost stay";
    EXPECT_EQ(out[0].Left, 90);
    EXPECT_EQ(out[3].Left, 10 + 23);
    // Two gaps of 23 lead to 61. The last gap takes the remaining pixel, 61 + 5 + 24 = 90, so the
    // outermost one need not move.
    EXPECT_EQ(out[2].Left, 10 + 5 + 46);
    EXPECT_TRUE(ArrangeRects(TArrange::SpaceEvenlyHorz, std::vector<TRect>(2, Bounds(0, 0, 5, 5)),
                             {100, 100}) == std::vector<TRect>(2, Bounds(0, 0, 5, 5)))
        << "two have nothing to space";
    // An empty list has no first rectangle to line up with and gives an empty list.
    EXPECT_TRUE(ArrangeRects(TArrange::Lefts, {}, {100, 100}).empty());
}

using ArrangeCommandTest = SurfaceTest;

TEST_F(ArrangeCommandTest, ArrangesTheSelectionAsOneUndoableCommand) {
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 120, 64);
    TControl* c = PlaceAt("TButton", 40, 120);
    const std::string before = Bytes();
    const int depth = Surface->Undo().Count();
    // a comes first, so b (120) and c (40) go to its left edge of 16.
    Surface->SetSelection({a, b, c});
    Surface->Arrange(TArrange::Lefts);
    EXPECT_EQ(b->Left(), 16);
    EXPECT_EQ(c->Left(), 16);
    EXPECT_EQ(Surface->Undo().Count(), depth + 1);
    // The selection is not set again after this: it has to survive the undo for the next arranging
    // to do anything.
    Surface->UndoChange();
    EXPECT_EQ(Bytes(), before);
    Surface->Arrange(TArrange::Lefts); // after the undo: the same again
    Surface->Arrange(TArrange::Lefts);
    EXPECT_EQ(Surface->Undo().Count(), depth + 1) << "nothing to change: no command";
}

TEST_F(ArrangeCommandTest, OnlyTheFirstOnesParentTakesPart) {
    // The panel has to be there before the click at (240, 40), which then lands on it and makes
    // the button its child.
    TControl* panel = PlaceDrag("TPanel", 200, 16, 392, 200);
    TControl* inner = PlaceAt("TButton", 240, 40);
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 40, 120);
    // With inner in the middle, skipping it must not end the walk before b.
    Surface->SetSelection({a, inner, b});
    Surface->Arrange(TArrange::Lefts);
    EXPECT_EQ(b->Left(), 16);
    // Left counts from the parent: 240 - 200 = 40.
    EXPECT_EQ(inner->Left(), 40) << "in another parent: stays";
    (void)panel;
}

} // namespace
} // namespace qx::test
