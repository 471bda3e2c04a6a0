/*
 * Checks the set operations of Region and the rectangles it hands out. Small fixed shapes are
 * drawn as text over a 16 by 12 area and compared with a predicate that decides each pixel by
 * itself. Other tests pin down the exact rectangle list, its order and the joining of touching
 * pieces. The last test runs random operations on a region and on a grid of booleans side by side,
 * then compares pixels, list form and bounding box.
 */
#include "gfx/Region.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace qx {
namespace {

constexpr TRect Area{0, 0, 16, 12};

Region Of(std::initializer_list<TRect> rects) {
    Region r;
    for (const TRect& x : rects)
        r.Unite(x);
    return r;
}

// The pixel set of a region over Area, as text, so that failures show the shape.
std::string Pixels(const Region& r) {
    std::string s;
    for (int y = Area.Top; y < Area.Bottom; ++y) {
        for (int x = Area.Left; x < Area.Right; ++x)
            s += r.Contains({x, y}) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// The same set, from a pixel predicate.
template <class F> std::string Pixels(F inside) {
    // Has to visit the pixels in the same order and end each row the same way as the overload
    // above, because the two strings are compared whole.
    std::string s;
    for (int y = Area.Top; y < Area.Bottom; ++y) {
        for (int x = Area.Left; x < Area.Right; ++x)
            s += inside(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Compares each pair once. Empty rectangles are refused separately, as the pair test would miss
// them: their intersection with anything is empty.
bool Disjoint(const Region& r) {
    const auto& rects = r.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].IsEmpty()) return false;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (!Intersect(rects[i], rects[j]).IsEmpty()) return false;
    }
    return true;
}

// A and B share {5, 4, 9, 7}. C is the single column x = 3 over the full height of Area: it splits
// A into columns 1 to 2 and 4 to 8 and misses B.
const TRect A{1, 1, 9, 7}, B{5, 4, 14, 11}, C{3, 0, 4, 12};

TEST(Region, OperationsGiveTheExpectedPixelSets) {
    auto in = [](const TRect& r, int x, int y) { return r.Contains({x, y}); };
    struct Case {
        const char* Name;
        Region Result;
        std::string Expected;
    };
    Region inter = Of({A}), uni = Of({A}), sub = Of({A}), three = Of({A, B});
    inter.Intersect(B);
    uni.Unite(B);
    sub.Subtract(B);
    three.Subtract(C);
    // C is in both operands, so the result is C plus the overlap of A and B. Pixel (3, 0) stays
    // through C, while (1, 1) is in A alone and drops out.
    Region regionInter = Of({A, C});
    regionInter.Intersect(Of({B, C}));
    const Case cases[] = {
        {"intersect", inter, Pixels([&](int x, int y) { return in(A, x, y) && in(B, x, y); })},
        {"unite", uni, Pixels([&](int x, int y) { return in(A, x, y) || in(B, x, y); })},
        {"subtract", sub, Pixels([&](int x, int y) { return in(A, x, y) && !in(B, x, y); })},
        {"subtract across", three,
         Pixels([&](int x, int y) { return (in(A, x, y) || in(B, x, y)) && !in(C, x, y); })},
        {"intersect regions", regionInter, Pixels([&](int x, int y) {
             return (in(A, x, y) || in(C, x, y)) && (in(B, x, y) || in(C, x, y));
         })},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pixels(c.Result), c.Expected) << c.Name;
        // Equal pixels do not prove the list sound, since a pixel covered twice still prints a
        // single '#'.
        EXPECT_TRUE(Disjoint(c.Result)) << c.Name << ": rectangles overlap";
    }
}

TEST(Region, EmptyRectanglesAddNothing) {
    Region r(TRect{5, 5, 5, 9});
    EXPECT_TRUE(r.IsEmpty()) << "empty rectangle";
    // Right 3 is less than left 8; this has to count as empty, not be turned round into {3, 2, 8,
    // 4}.
    r.Unite(TRect{8, 2, 3, 4});
    EXPECT_TRUE(r.IsEmpty()) << "reversed rectangle";
    r.Set(A);
    r.Subtract(TRect{});
    EXPECT_TRUE(r.SameArea(Region(A))) << "subtracting nothing";
    r.Intersect(TRect{20, 20, 30, 30});
    EXPECT_TRUE(r.IsEmpty()) << "intersect with a far rectangle";
    EXPECT_EQ(r.BoundingBox(), TRect{}) << "empty bounding box";
}

TEST(Region, OffsetBoundingBoxContainsIntersects) {
    Region r = Of({A, B});
    EXPECT_EQ(r.BoundingBox(), (TRect{1, 1, 14, 11})) << "bounding box";
    r.Offset(2, -1);
    EXPECT_EQ(r.BoundingBox(), (TRect{3, 0, 16, 10})) << "moved bounding box";
    EXPECT_TRUE(r.Contains({3, 0})) << "moved corner";
    // A is now {3, 0, 11, 6} and B {7, 3, 16, 10}. The point is inside the bounding box but right
    // of A and above B.
    EXPECT_FALSE(r.Contains({15, 0})) << "hole of the L shape";
    EXPECT_FALSE(r.Contains({16, 9})) << "right edge excluded";
    EXPECT_TRUE(r.Intersects({14, 8, 20, 20})) << "touches B";
    EXPECT_FALSE(r.Intersects({12, 0, 16, 3})) << "corner outside both";
}

TEST(Region, SameAreaIgnoresHowItIsCut) {
    Region halves = Of({{0, 0, 8, 4}, {8, 0, 16, 4}});
    Region rows = Of({{0, 0, 16, 2}, {0, 2, 16, 4}});
    EXPECT_TRUE(halves.SameArea(rows)) << "two cuttings of one rectangle";
    EXPECT_TRUE(halves.SameArea(Region({0, 0, 16, 4}))) << "against the whole";
    EXPECT_FALSE(halves.SameArea(Region({0, 0, 16, 5}))) << "one row more";
    EXPECT_FALSE(Region().SameArea(Region({0, 0, 1, 1}))) << "empty against a pixel";
    EXPECT_TRUE(Region().SameArea(Region())) << "both empty";
}

TEST(Region, PiecesJoinAgain) {
    Region r = Of({A, B, C});
    r.Unite(Area);
    EXPECT_EQ(r.Rects().size(), 1u) << "a covering rectangle replaces the pieces";
    r.Subtract(TRect{4, 4, 8, 8});
    r.Unite(TRect{4, 4, 8, 8});
    EXPECT_EQ(r.Rects().size(), 1u) << "a hole filled again";
    EXPECT_EQ(r.BoundingBox(), Area) << "the whole area";
    Region strips;
    for (int y = 0; y < 12; ++y)
        strips.Unite(TRect{2, y, 10, y + 1});
    EXPECT_EQ(strips.Rects().size(), 1u) << "stacked rows of one width";
}

TEST(Region, ManyOperationsStayDisjointAndExact) {
    Region r(Area);
    // Both rectangles stay inside Area for every i: the first reaches at most x = 14 and y = 8,
    // the second 12 + 2 = 14 and 8 + 3 = 11. The complement checks below depend on this, since a
    // pixel outside Area would make back larger than Area.
    for (int i = 0; i < 12; ++i) {
        r.Subtract(TRect{i, i % 5, i + 3, i % 5 + 4});
        r.Unite(TRect{(i * 7) % 13, (i * 5) % 9, (i * 7) % 13 + 2, (i * 5) % 9 + 3});
    }
    // A pixel wrongly missing from r simply turns up in check, so this part tests that the
    // operations agree with each other, not that r has the right shape.
    Region check(Area);
    check.Subtract(r);
    Region back = r;
    back.Unite(check);
    EXPECT_TRUE(Disjoint(r)) << "rectangles overlap";
    EXPECT_TRUE(back.SameArea(Region(Area))) << "region and complement fill the area";
    check.Intersect(r);
    EXPECT_TRUE(check.IsEmpty()) << "region and complement do not meet";
}

// The banded form: bands sorted top to bottom with equal tops and bottoms, rectangles in a band
// sorted left to right and apart, touching bands with the same columns joined.
std::string BandedFault(const Region& r) {
    const auto& v = r.Rects();
    std::size_t bandStart = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].IsEmpty()) return "empty rectangle";
        if (i == bandStart) continue;
        if (v[i].Top == v[bandStart].Top) {
            if (v[i].Bottom != v[bandStart].Bottom) return "band of two heights";
            // Equality fails too: a rectangle starting where the last one ended, like {4, 0, 8, 2}
            // after {0, 0, 4, 2}, has to be joined with it.
            if (v[i].Left <= v[i - 1].Right) return "rectangles of a band touch or unsorted";
            continue;
        }
        // The previous rectangle can stand for its whole band, because the check above has already
        // shown that the bottoms in that band agree.
        if (v[i].Top < v[i - 1].Bottom) return "bands overlap or unsorted";
        if (v[i].Top == v[i - 1].Bottom) {
            std::size_t next = i;
            while (next < v.size() && v[next].Top == v[i].Top)
                ++next;
            // Bands can be joined only if they have equally many rectangles with pairwise equal
            // left and right edges, so a different count settles it without comparing.
            bool same = next - i == i - bandStart;
            for (std::size_t k = 0; same && k < i - bandStart; ++k)
                same = v[bandStart + k].Left == v[i + k].Left &&
                       v[bandStart + k].Right == v[i + k].Right;
            if (same) return "touching bands with the same columns";
        }
        bandStart = i;
    }
    return "";
}

TEST(Region, TouchingPiecesJoinIntoOneBand) {
    struct Case {
        const char* Name;
        std::vector<TRect> Pieces;
        std::vector<TRect> Expected;
    };
    // In "overlapping rows" the pieces share rows 1 and 2, so the result is cut at y = 1 and y =
    // 3: columns 0 to 3, then 0 to 5, then 2 to 5. In "apart in a band" the free column x = 2
    // keeps the two pieces separate.
    const Case cases[] = {
        {"stacked, same columns", {{0, 0, 4, 2}, {0, 2, 4, 5}}, {{0, 0, 4, 5}}},
        {"side by side", {{0, 0, 4, 2}, {4, 0, 8, 2}}, {{0, 0, 8, 2}}},
        {"stacked, other columns", {{0, 0, 4, 2}, {1, 2, 4, 5}}, {{0, 0, 4, 2}, {1, 2, 4, 5}}},
        {"overlapping rows",
         {{0, 0, 4, 3}, {2, 1, 6, 4}},
         {{0, 0, 4, 1}, {0, 1, 6, 3}, {2, 3, 6, 4}}},
        {"apart in a band", {{0, 0, 2, 2}, {3, 0, 5, 2}}, {{0, 0, 2, 2}, {3, 0, 5, 2}}},
        {"given bottom up", {{0, 6, 4, 8}, {0, 4, 4, 6}, {0, 0, 4, 4}}, {{0, 0, 4, 8}}},
    };
    for (const Case& c : cases) {
        Region r;
        for (const TRect& x : c.Pieces)
            r.Unite(x);
        EXPECT_EQ(r.Rects(), c.Expected) << c.Name;
    }
}

TEST(Region, EmptyResultsAreEmptyEverywhere) {
    Region self = Of({A, B});
    self.Subtract(Of({A, B}));
    Region apart = Of({A});
    apart.Intersect(Region(TRect{10, 8, 16, 12}));
    Region covered = Of({A, C});
    covered.Subtract(Area);
    for (const Region* r : {&self, &apart, &covered}) {
        EXPECT_TRUE(r->IsEmpty()) << "empty";
        EXPECT_TRUE(r->Rects().empty()) << "no rectangles";
        EXPECT_EQ(r->BoundingBox(), TRect{}) << "no bounding box";
        EXPECT_FALSE(r->Intersects(Area)) << "meets nothing";
        EXPECT_TRUE(r->SameArea(Region())) << "same as a new region";
    }
}

TEST(Region, SubtractingTheMiddleLeavesAHoleInThreeBands) {
    Region r(Area);
    r.Subtract(TRect{4, 3, 10, 7});
    // The hole takes columns 4 to 9 out of rows 3 to 6. Only that band is split; the rows above
    // and below stay whole instead of being cut at x = 4 and x = 10.
    const std::vector<TRect> expected{{0, 0, 16, 3}, {0, 3, 4, 7}, {10, 3, 16, 7}, {0, 7, 16, 12}};
    EXPECT_EQ(r.Rects(), expected) << "top band, two sides of the hole, bottom band";
    EXPECT_FALSE(r.Contains({4, 3})) << "hole's corner";
    EXPECT_TRUE(r.Contains({3, 3})) << "left of the hole";
    EXPECT_TRUE(r.Contains({10, 6})) << "right of the hole";
    EXPECT_FALSE(r.Intersects({5, 4, 9, 6})) << "inside the hole";
    EXPECT_EQ(r.BoundingBox(), Area) << "bounding box keeps the outline";
    r.Unite(TRect{4, 3, 10, 7});
    EXPECT_EQ(r.Rects(), std::vector<TRect>{Area}) << "hole filled: one rectangle again";
}

TEST(Region, RectanglesComeTopToBottomThenLeftToRight) {
    Region r;
    for (TRect x : {TRect{10, 8, 12, 10}, TRect{0, 8, 2, 10}, TRect{5, 0, 7, 2}, TRect{0, 0, 2, 2}})
        r.Unite(x);
    const std::vector<TRect> expected{{0, 0, 2, 2}, {5, 0, 7, 2}, {0, 8, 2, 10}, {10, 8, 12, 10}};
    EXPECT_EQ(r.Rects(), expected);
}

TEST(Region, QueriesSeeRectanglesNotMergedYet) {
    Region r;
    for (int i = 0; i < 10; ++i)
        r.Unite(TRect{i, i, i + 1, i + 1});
    // Rects() is not called until the end of the test, so these queries, the copy and its move
    // work on the region as the Unite() calls left it.
    EXPECT_EQ(r.BoundingBox(), (TRect{0, 0, 10, 10})) << "bounding box";
    EXPECT_TRUE(r.Contains({9, 9})) << "last piece";
    EXPECT_FALSE(r.Contains({9, 8})) << "beside it";
    EXPECT_TRUE(r.Intersects({3, 3, 4, 4})) << "a middle piece";
    Region copy = r;
    copy.Offset(1, 0);
    EXPECT_TRUE(copy.Contains({10, 9})) << "moved with the pieces";
    EXPECT_EQ(r.Rects().size(), 10u) << "ten bands of one pixel";
}

// Random operations against a pixel model; the random rectangles reach past the model's area.
TEST(Region, RandomOperationsMatchThePixels) {
    // The model covers -10 to 33 both ways. A united rectangle starts at 25 at most and adds at
    // most 9, so its exclusive edge of 34 still fits. Intersection rectangles may reach 25 + 29 =
    // 54, but they can only remove pixels.
    constexpr int Lo = -10, Hi = 34;
    // The fixed seed and the plain remainder make each run the same: the standard fixes the
    // sequence of mt19937, but not that of the library's distributions.
    std::mt19937 rng(12345);
    auto rnd = [&](int n) { return int(rng() % unsigned(n)); };
    auto randomRect = [&](int maxSide) {
        const int l = rnd(28) - 2, t = rnd(24) - 2;
        return TRect{l, t, l + rnd(maxSide), t + rnd(maxSide)};
    };
    enum Kind { UniteRect, SubtractRect, IntersectRect, UniteRegion, SubtractRegion, Kinds };
    for (int round = 0; round < 300; ++round) {
        Region r;
        std::vector<std::vector<bool>> model(Hi - Lo, std::vector<bool>(Hi - Lo, false));
        for (int step = 0; step < 16; ++step) {
            // The region starts empty, so the first four steps only add; subtracting or
            // intersecting would have nothing to work on.
            const int kind = step < 4 ? UniteRect : rnd(Kinds);
            const TRect x = randomRect(kind == IntersectRect ? 30 : 10);
            Region other(x);
            other.Unite(randomRect(10));
            for (int yy = Lo; yy < Hi; ++yy)
                for (int xx = Lo; xx < Hi; ++xx) {
                    const bool inRect = x.Contains({xx, yy}), inRegion = other.Contains({xx, yy});
                    // vector<bool> hands out a proxy object here, not a bool, so assigning to cell
                    // writes through to the model.
                    auto cell = model[std::size_t(yy - Lo)][std::size_t(xx - Lo)];
                    switch (kind) {
                    case UniteRect: cell = cell || inRect; break;
                    case SubtractRect: cell = cell && !inRect; break;
                    case IntersectRect: cell = cell && inRect; break;
                    case UniteRegion: cell = cell || inRegion; break;
                    case SubtractRegion: cell = cell && !inRegion; break;
                    }
                }
            switch (kind) {
            case UniteRect: r.Unite(x); break;
            case SubtractRect: r.Subtract(x); break;
            case IntersectRect: r.Intersect(x); break;
            case UniteRegion: r.Unite(other); break;
            case SubtractRegion: r.Subtract(other); break;
            }
        }
        TRect box;
        for (int yy = Lo; yy < Hi; ++yy)
            for (int xx = Lo; xx < Hi; ++xx) {
                const bool in = model[std::size_t(yy - Lo)][std::size_t(xx - Lo)];
                ASSERT_EQ(r.Contains({xx, yy}), in)
                    << "round " << round << " pixel " << xx << "," << yy;
                if (in) UnionRect(box, box, TRect{xx, yy, xx + 1, yy + 1});
            }
        ASSERT_EQ(BandedFault(r), "") << "round " << round;
        ASSERT_EQ(r.BoundingBox(), box) << "round " << round;
    }
}

} // namespace
} // namespace qx
