#include "gfx/Region.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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
    std::string s;
    for (int y = Area.Top; y < Area.Bottom; ++y) {
        for (int x = Area.Left; x < Area.Right; ++x)
            s += inside(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

bool Disjoint(const Region& r) {
    const auto& rects = r.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].IsEmpty()) return false;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (!Intersect(rects[i], rects[j]).IsEmpty()) return false;
    }
    return true;
}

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
        EXPECT_TRUE(Disjoint(c.Result)) << c.Name << ": rectangles overlap";
    }
}

TEST(Region, EmptyRectanglesAddNothing) {
    Region r(TRect{5, 5, 5, 9});
    EXPECT_TRUE(r.IsEmpty()) << "empty rectangle";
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
    for (int i = 0; i < 12; ++i) {
        r.Subtract(TRect{i, i % 5, i + 3, i % 5 + 4});
        r.Unite(TRect{(i * 7) % 13, (i * 5) % 9, (i * 7) % 13 + 2, (i * 5) % 9 + 3});
    }
    Region check(Area);
    check.Subtract(r);
    Region back = r;
    back.Unite(check);
    EXPECT_TRUE(Disjoint(r)) << "rectangles overlap";
    EXPECT_TRUE(back.SameArea(Region(Area))) << "region and complement fill the area";
    check.Intersect(r);
    EXPECT_TRUE(check.IsEmpty()) << "region and complement do not meet";
}

} // namespace
} // namespace qx
