#include "gfx/Surface.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace qx {

TEST(Surface, ResizeKeepKeepsTheOverlapAndFillsTheRest) {
    struct Case {
        int fromW, fromH, toW, toH;
    };
    for (Case c : {Case{0, 0, 3, 2}, Case{3, 2, 0, 0}, Case{3, 2, 5, 4}, Case{5, 4, 2, 1},
                   Case{0, 5, 4, 4}}) {
        Surface s(c.fromW, c.fromH, 0x112233);
        s.ResizeKeep(c.toW, c.toH, 0xFFFFFF);
        ASSERT_EQ(s.Width(), c.toW);
        ASSERT_EQ(s.Height(), c.toH);
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x) {
                Pixel want = (x < c.fromW && y < c.fromH) ? 0x112233u : 0xFFFFFFu;
                ASSERT_EQ(s.GetPixel(x, y), want) << c.fromW << "x" << c.fromH << " -> " << c.toW
                                                  << "x" << c.toH << " at " << x << "," << y;
            }
    }
}

TEST(Surface, RefusesSizesBeyondTheBound) {
    Surface s;
    EXPECT_THROW(s.Resize(Surface::MaxSide + 1, 1), EOutOfResources);
    EXPECT_THROW(s.Resize(20000, 20000), EOutOfResources) << "too many pixels";
    EXPECT_THROW(s.Resize(-1, 5), EOutOfResources);
    EXPECT_TRUE(s.IsEmpty()) << "a refused size leaves the surface as it was";
}

} // namespace qx
