/*
 * Tests how Surface resizes, limits its size and fills rectangles, by reading back single pixels.
 * Each test uses a new colour that differs from the old one, so pixels missed and pixels changed
 * by mistake both show. The fill test starts from a freshly filled surface for each rectangle, so
 * one failure cannot hide in the result of another.
 */
#include "gfx/Surface.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace qx {

TEST(Surface, ResizeKeepKeepsTheOverlapAndFillsTheRest) {
    struct Case {
        int fromW, fromH, toW, toH;
    };
    // Covers growing from nothing, shrinking to nothing, growing, shrinking and a source with
    // height but no width, where no old pixel exists to be kept.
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

// Every width at every start within two vectors, on rows whose stride is and is not a whole
// number of vectors: exactly the rectangle changes.
TEST(Surface, FillRectChangesExactlyTheRectangle) {
    for (int width : {48, 45}) {
        Surface s(width, 4, 0x111111u);
        for (int left = 0; left < 16; ++left)
            for (int w = 0; left + w <= width; ++w) {
                s.Fill(0x111111u);
                // Fills rows 1 and 2 of four, so rows 0 and 3 show any write above or below. Width
                // 0 is included and must change nothing.
                s.FillRect({left, 1, left + w, 3}, 0xABCDEFu);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < width; ++x) {
                        const bool in = y >= 1 && y < 3 && x >= left && x < left + w;
                        ASSERT_EQ(s.GetPixel(x, y), in ? 0xABCDEFu : 0x111111u)
                            << "stride " << width << ", columns " << left << ".." << left + w
                            << ", pixel " << x << "," << y;
                    }
            }
    }
    Surface s(10, 10, 0);
    s.FillRect({-5, -5, 3, 2}, 7);
    EXPECT_EQ(s.GetPixel(2, 1), 7u) << "clipped to the surface";
    EXPECT_EQ(s.GetPixel(3, 1), 0u) << "right of it";
    s.FillRect({20, 20, 30, 30}, 9);
    // Pixel (3, 5) lies between the swapped edges 2 and 4, so it would change if the rectangle
    // were turned round.
    s.FillRect({4, 4, 2, 8}, 9);
    EXPECT_EQ(s.GetPixel(3, 5), 0u) << "outside and reversed rectangles fill nothing";
}

} // namespace qx
