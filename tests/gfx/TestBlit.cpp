/*
 * Checks which source pixel reaches which destination pixel, and with what value, for BitBlt,
 * StretchBlt and the index functions behind stretching. Many tests fill the source with Numbered,
 * so that a destination pixel tells the coordinates it came from, and the destination with Bg, so
 * that an untouched pixel stands out. Each blit goes from one DeviceContext to another, or within
 * one where overlap is tested. Where a result is awkward to write down, a second blit between
 * separate surfaces gives the expected picture.
 */
#include "gfx/DeviceContext.h"
#include "gfx/StretchMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qx {
namespace {

// None of its bytes is 0x5A, the constant in every Numbered pixel, so an untouched pixel cannot
// pass for a copied one.
constexpr Pixel Bg = 0x123456;
// Clears the top byte that ~ sets in a 32-bit value, leaving the 24 colour bits to compare.
constexpr Pixel Bits = 0xFFFFFF;

// Every pixel different: its coordinates in the colour.
Pixel Numbered(int x, int y) {
    // The casts keep eight bits, so colours are unique only for coordinates below 256; the widest
    // surface here has 163 columns.
    return MakePixel(std::uint8_t(x), std::uint8_t(y), 0x5A);
}

Surface NumberedSurface(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, Numbered(x, y));
    return s;
}

TEST(BitBlt, RasterOperations) {
    // The bits are chosen so that all eight combinations of pattern, source and destination bit
    // occur: the high byte, where P is 0, has four of them and the middle byte, where P is FF, the
    // other four. One wrong entry in an operation's truth table therefore changes the result.
    constexpr Pixel D = 0x0F33C6, S = 0x5A0FF0, P = 0x00FF00; // brush clLime
    struct Case {
        std::uint32_t Rop;
        Pixel Expected;
    };
    // In the last entry the truth table is 0xB8, bits 3, 4, 5 and 7. Numbering a bit as 4P + 2S +
    // D, bits 3 and 7 are the cases with S and D set, and 4 and 5 those with P set and S clear,
    // which gives (S & D) | (~S & P).
    const Case cases[] = {
        {SRCCOPY, S},
        {SRCPAINT, D | S},
        {SRCAND, D & S},
        {SRCINVERT, D ^ S},
        {SRCERASE, S & ~D & Bits},
        {NOTSRCCOPY, ~S & Bits},
        {NOTSRCERASE, ~(D | S) & Bits},
        {MERGEPAINT, (D | ~S) & Bits},
        {MERGECOPY, P & S},
        {DSTINVERT, ~D & Bits},
        {BLACKNESS, 0},
        {WHITENESS, Bits},
        {PATCOPY, P},
        {PATINVERT, P ^ D},
        {PATPAINT, (P | ~S | D) & Bits},
        {0x00B8074A, (S & D) | (~S & P & Bits)}, // any code through its truth table
    };
    // Nine columns: the four-pixel loop and its tail.
    constexpr int W = 9;
    for (const Case& c : cases) {
        // New surfaces for each case, since the blit changes dst. The target is columns 1 to 9 of
        // row 1, which leaves a border on each side to show writes that go too far.
        Surface dst(12, 3, D), src(12, 3, S);
        DeviceContext ddc(&dst), sdc(&src);
        ddc.SetBrush({clLime});
        ddc.BitBlt(1, 1, W, 1, sdc, 0, 0, c.Rop);
        for (int x = 1; x <= W; ++x)
            ASSERT_EQ(dst.GetPixel(x, 1), c.Expected) << std::hex << "rop " << c.Rop << " x " << x;
        EXPECT_EQ(dst.GetPixel(0, 1), D) << std::hex << "left of the target, rop " << c.Rop;
        EXPECT_EQ(dst.GetPixel(W + 1, 1), D) << std::hex << "right of the target, rop " << c.Rop;
        EXPECT_EQ(dst.GetPixel(3, 0), D) << std::hex << "above the target, rop " << c.Rop;
    }
}

TEST(BitBlt, SourceOutsideItsSurfaceIsNotRead) {
    const Surface src = NumberedSurface(8, 8);
    Surface dst(16, 16, Bg);
    Surface srcCopy = src;
    DeviceContext ddc(&dst), sdc(&srcCopy);
    // Destination (x, y) reads source (x + 2, y - 5). Source columns 4 to 7 and rows 0 to 4 exist,
    // so only destination columns 2 to 5 and rows 5 to 9 may change.
    ddc.BitBlt(2, 2, 8, 8, sdc, 4, -3, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(2, 5), Numbered(4, 0)) << "first readable pixel";
    EXPECT_EQ(dst.GetPixel(5, 9), Numbered(7, 4)) << "last readable pixel";
    EXPECT_EQ(dst.GetPixel(6, 5), Bg) << "source right of its surface";
    EXPECT_EQ(dst.GetPixel(3, 4), Bg) << "source above its surface";
    // The readable pixels already hold the source colour, so xor with the same source gives 0; the
    // others must stay Bg.
    ddc.BitBlt(2, 2, 8, 8, sdc, 4, -3, SRCINVERT);
    EXPECT_EQ(dst.GetPixel(2, 5), 0u) << "xor over itself";
    EXPECT_EQ(dst.GetPixel(6, 5), Bg) << "xor: source right of its surface";
    // Far outside in every direction: nothing, and no overflow.
    ddc.BitBlt(0, 0, 16, 16, sdc, 2000000000, -2000000000, SRCCOPY);
    // This target spans columns -2000000000 to -1 and ends just left of the surface.
    ddc.BitBlt(-2000000000, 0, 2000000000, 16, sdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(3, 4), Bg) << "far source";
}

TEST(BitBlt, OriginsAndClipApply) {
    Surface src = NumberedSurface(10, 10);
    Surface dst(12, 12, Bg);
    // With the origins (2, 3) and (1, 1), destination pixel (x, y) of the surface reads source (x
    // + 1, y + 2): (1, 1) reads (2, 3) and (8, 4) reads (9, 6).
    DeviceContext sdc(&src, {2, 3}, Region(src.BoundsRect()));
    Region clip({0, 0, 4, 12});
    clip.Unite(TRect{6, 0, 12, 12});
    // The clip counts in surface pixels and is not moved by the origin: its gap is columns 4 and
    // 5, so column 4 stays Bg. Moved by the origin, the clip would let column 4 be painted.
    DeviceContext ddc(&dst, {1, 1}, clip);
    ddc.BitBlt(0, 0, 8, 4, sdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(1, 1), Numbered(2, 3)) << "both origins";
    EXPECT_EQ(dst.GetPixel(8, 4), Numbered(9, 6)) << "last pixel";
    EXPECT_EQ(dst.GetPixel(4, 2), Bg) << "between the clip rectangles";
    EXPECT_EQ(dst.GetPixel(9, 2), Bg) << "right of the target";
}

TEST(BitBlt, OverlappingOnOneSurfaceCopiesAsIfThroughACopy) {
    struct Case {
        int X, Y, Sx, Sy;
        std::uint32_t Rop;
    };
    const Case cases[] = {{2, 1, 0, 0, SRCCOPY}, {0, 0, 3, 2, SRCCOPY},   {4, 0, 0, 0, SRCCOPY},
                          {0, 3, 0, 0, SRCCOPY}, {1, 1, 2, 2, SRCINVERT}, {3, 3, 1, 2, SRCPAINT}};
    for (const Case& c : cases) {
        Surface s = NumberedSurface(16, 12);
        const Surface original = s;
        // The two rectangles together cover the surface, so they hide nothing but split the blit
        // at row 6. In the case from (0, 0) to (0, 3), rows 6 to 8 read source rows 3 to 5, which
        // the upper part overwrites; a blit that reads them after that fails.
        Region clip({0, 0, 16, 6});
        clip.Unite(TRect{0, 6, 16, 12});
        DeviceContext dc(&s, {}, clip);
        dc.BitBlt(c.X, c.Y, 10, 8, dc, c.Sx, c.Sy, c.Rop);
        Surface expected = original;
        Surface from = original;
        // The reference reads from a surface of its own and has no clip, so neither overlap nor
        // splitting can affect it.
        DeviceContext edc(&expected), fdc(&from);
        edc.BitBlt(c.X, c.Y, 10, 8, fdc, c.Sx, c.Sy, c.Rop);
        EXPECT_TRUE(s == expected) << "to " << c.X << "," << c.Y << " from " << c.Sx << "," << c.Sy;
    }
}

TEST(StretchMap, SourceIndicesOfShrinksAndEnlargements) {
    struct Case {
        int Src, Dst;
        StretchAxis Axis;
        std::vector<int> Expected;
    };
    // A shrink divides the source into runs, one per destination index: 5 to 3 gives {0, 1}, {2},
    // {3, 4}. Columns take the last of each run, rows the first. An enlargement takes the pixel
    // under the centre, the same on both axes: for 3 to 7, index 2 has its centre at 2.5 * 3 / 7 =
    // 1.07 and takes pixel 1.
    const Case cases[] = {
        {5, 3, StretchAxis::Columns, {1, 2, 4}},
        {5, 3, StretchAxis::Rows, {0, 2, 3}},
        {4, 2, StretchAxis::Columns, {1, 3}},
        {4, 2, StretchAxis::Rows, {0, 2}},
        {2, 5, StretchAxis::Columns, {0, 0, 0, 1, 1}},
        {3, 7, StretchAxis::Rows, {0, 0, 1, 1, 1, 2, 2}},
        {4, 4, StretchAxis::Columns, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int i = 0; i < c.Dst; ++i)
            got.push_back(int(StretchSourceIndex(i, c.Src, c.Dst, c.Axis)));
        EXPECT_EQ(got, c.Expected) << c.Src << " to " << c.Dst;
    }
    // 50 to 123 repeats the first column twice; 163 to 162 keeps both ends.
    EXPECT_EQ(StretchSourceIndex(1, 50, 123), 0);
    // The centre of index 2 is at 2.5 * 50 / 123 = 1.016, just past the first column.
    EXPECT_EQ(StretchSourceIndex(2, 50, 123), 1);
    EXPECT_EQ(StretchSourceIndex(161, 163, 162), 162);
    // An index one past the last destination pixel is allowed, so that run i can be read as
    // FoldStart(i) up to, not including, FoldStart(i + 1).
    EXPECT_EQ(StretchFoldStart(162, 163, 162), 163) << "the runs end at the source's length";
}

TEST(StretchBlt, EnlargeTakesThePixelUnderEachCentre) {
    const Surface src = NumberedSurface(3, 2);
    Surface srcCopy = src;
    Surface dst(10, 8, Bg);
    DeviceContext sdc(&srcCopy), ddc(&dst);
    ddc.StretchBlt(1, 1, 7, 5, sdc, 0, 0, 3, 2);
    // A centre on a boundary (row 2 of 5 lies at source row 1.0) takes the pixel before it.
    const int cols[7] = {0, 0, 1, 1, 1, 2, 2}, rows[5] = {0, 0, 0, 1, 1};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(dst.GetPixel(1 + i, 1 + j), Numbered(cols[i], rows[j]))
                << "column " << i << " row " << j;
    EXPECT_EQ(dst.GetPixel(8, 3), Bg) << "right of the target";
    EXPECT_EQ(dst.GetPixel(3, 6), Bg) << "below the target";
}

TEST(StretchBlt, ShrinkBy163To162KeepsBothEdgeColumns) {
    Surface src = NumberedSurface(163, 2);
    Surface dst(170, 3, Bg);
    DeviceContext sdc(&src), ddc(&dst);
    // Needed here: the default mode would combine source columns 80 and 81 in destination column
    // 80 instead of showing 81.
    ddc.SetStretchBltMode(COLORONCOLOR);
    ddc.StretchBlt(0, 1, 162, 1, sdc, 0, 0, 163, 1);
    // Source column 80, in the middle, is dropped; the ones after it move left by one.
    for (int i = 0; i < 162; ++i)
        ASSERT_EQ(dst.GetPixel(i, 1), Numbered(i < 80 ? i : i + 1, 0)) << "column " << i;
    EXPECT_EQ(dst.GetPixel(161, 1), Numbered(162, 0)) << "the last column is kept";
    EXPECT_EQ(dst.GetPixel(162, 1), Bg) << "past the target";

    // The indices 1, 2 and 4 of a 5 to 3 shrink count from the source origin 10, giving columns
    // 11, 12 and 14.
    ddc.StretchBlt(0, 0, 3, 1, sdc, 10, 1, 5, 1);
    EXPECT_EQ(dst.GetPixel(0, 0), Numbered(11, 1)) << "5 to 3, column 0";
    EXPECT_EQ(dst.GetPixel(1, 0), Numbered(12, 1)) << "5 to 3, column 1";
    EXPECT_EQ(dst.GetPixel(2, 0), Numbered(14, 1)) << "5 to 3, column 2";
}

TEST(StretchBlt, RowsKeepTheFirstOfEachFoldedRun) {
    Surface src = NumberedSurface(1, 5);
    Surface dst(1, 3, Bg);
    DeviceContext sdc(&src), ddc(&dst);
    ddc.SetStretchBltMode(COLORONCOLOR);
    // The rows fold as {0, 1}, {2}, {3, 4} and show 0, 2 and 3, where columns would show 1, 2 and
    // 4.
    ddc.StretchBlt(0, 0, 1, 3, sdc, 0, 0, 1, 5);
    EXPECT_EQ(dst.GetPixel(0, 0), Numbered(0, 0));
    EXPECT_EQ(dst.GetPixel(0, 1), Numbered(0, 2));
    EXPECT_EQ(dst.GetPixel(0, 2), Numbered(0, 3));
}

TEST(StretchBlt, CombiningModesFoldTheDroppedPixels) {
    // Columns 0..4 to 2: source columns 0..2 fold into the first, 3..4 into the second.
    const Pixel cols[] = {0xF0F0F0, 0x0F0F0F, 0xFF00FF, 0x00FF00, 0x111111};
    Surface src(5, 1);
    for (int x = 0; x < 5; ++x)
        src.SetPixel(x, 0, cols[x]);
    DeviceContext sdc(&src);
    struct Case {
        int Mode;
        Pixel First, Second;
    };
    // Worked out, the pairs are 000000 and 001100 for and, FFFFFF and 11FF11 for or, and the last
    // column of each run for COLORONCOLOR. No two modes share a value, so a mix-up shows in either
    // pixel.
    const Case cases[] = {
        {BLACKONWHITE, 0xF0F0F0 & 0x0F0F0F & 0xFF00FF, 0x00FF00 & 0x111111},
        {WHITEONBLACK, 0xF0F0F0 | 0x0F0F0F | 0xFF00FF, 0x00FF00 | 0x111111},
        {COLORONCOLOR, 0xFF00FF, 0x111111},
    };
    for (const Case& c : cases) {
        Surface dst(2, 1, Bg);
        DeviceContext ddc(&dst);
        EXPECT_EQ(ddc.StretchBltMode(), BLACKONWHITE) << "the default";
        ddc.SetStretchBltMode(c.Mode);
        ddc.StretchBlt(0, 0, 2, 1, sdc, 0, 0, 5, 1);
        EXPECT_EQ(dst.GetPixel(0, 0), c.First) << "mode " << c.Mode;
        EXPECT_EQ(dst.GetPixel(1, 0), c.Second) << "mode " << c.Mode;
    }
}

// An axis is mirrored when the signs of its two extents differ; two negative extents cancel out.
// The last case also enlarges: source columns 1 and 2 onto four, mirrored, give 2, 2, 1, 1.
TEST(StretchBlt, NegativeExtentsMirror) {
    Surface src = NumberedSurface(4, 3);
    DeviceContext sdc(&src);
    struct Case {
        int X, Y, W, H, Sx, Sy, Sw, Sh;
        // Source of destination (0..3, 0..2).
        int (*Col)(int);
        int (*Row)(int);
    };
    // A negative extent covers its origin's column (row) and those before it.
    const Case cases[] = {
        {3, 0, -4, 3, 0, 0, 4, 3, [](int i) { return 3 - i; }, [](int j) { return j; }},
        {0, 0, 4, 3, 3, 0, -4, 3, [](int i) { return 3 - i; }, [](int j) { return j; }},
        {0, 2, 4, -3, 0, 0, 4, 3, [](int i) { return i; }, [](int j) { return 2 - j; }},
        {3, 2, -4, -3, 3, 2, -4, -3, [](int i) { return i; }, [](int j) { return j; }},
        {3, 2, -4, -3, 0, 0, 4, 3, [](int i) { return 3 - i; }, [](int j) { return 2 - j; }},
        {3, 0, -4, 3, 1, 0, 2, 3, [](int i) { return 2 - i / 2; }, [](int j) { return j; }},
    };
    // The origins are set so that each case covers columns 0 to 3 and rows 0 to 2, whatever the
    // signs.
    for (const Case& c : cases) {
        Surface dst(6, 5, Bg);
        DeviceContext ddc(&dst);
        ddc.StretchBlt(c.X, c.Y, c.W, c.H, sdc, c.Sx, c.Sy, c.Sw, c.Sh);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(dst.GetPixel(i, j), Numbered(c.Col(i), c.Row(j)))
                    << "case " << c.W << "," << c.H << "," << c.Sw << "," << c.Sh << " at " << i
                    << "," << j;
        EXPECT_EQ(dst.GetPixel(4, 1), Bg) << "right of the target";
        EXPECT_EQ(dst.GetPixel(1, 3), Bg) << "below the target";
    }
}

TEST(StretchBlt, SourcePartlyOutsideLeavesThoseDestinationPixels) {
    Surface src = NumberedSurface(6, 6);
    Surface dst(16, 16, Bg);
    DeviceContext sdc(&src), ddc(&dst);
    // Source columns 3..8 and rows -3..2, doubled: only the source's own pixels arrive.
    ddc.StretchBlt(0, 0, 12, 12, sdc, 3, -3, 6, 6);
    // Destination (x, y) reads source (3 + x / 2, -3 + y / 2), so row 6 is the first to reach
    // source row 0 and column 6 the first past source column 5.
    EXPECT_EQ(dst.GetPixel(0, 6), Numbered(3, 0)) << "first readable";
    EXPECT_EQ(dst.GetPixel(5, 11), Numbered(5, 2)) << "last readable";
    EXPECT_EQ(dst.GetPixel(6, 6), Bg) << "source right of its surface";
    EXPECT_EQ(dst.GetPixel(0, 5), Bg) << "source above its surface";
    ddc.StretchBlt(0, 0, 12, 12, sdc, -2000000000, 0, 2000000000, 6);
    ddc.StretchBlt(-1, 0, -2000000000, 12, sdc, 0, 0, 6, 6);
    EXPECT_EQ(dst.GetPixel(0, 5), Bg) << "far source";
}

TEST(StretchBlt, EqualSizesAreABitBlt) {
    Surface src = NumberedSurface(8, 8);
    Surface a(10, 10, Bg), b(10, 10, Bg);
    DeviceContext sdc(&src), adc(&a), bdc(&b);
    // Xor makes the result depend on the old destination too, so a pixel drawn twice or left out
    // would show.
    adc.StretchBlt(1, 2, 6, 5, sdc, 1, 1, 6, 5, SRCINVERT);
    bdc.BitBlt(1, 2, 6, 5, sdc, 1, 1, SRCINVERT);
    EXPECT_TRUE(a == b) << "same result";
}

TEST(StretchBlt, OperationsOnRepeatedRowsUseEachDestinationRow) {
    Surface src(1, 1, 0x0000FF);
    Surface dst = NumberedSurface(6, 6);
    const Surface before = dst;
    DeviceContext sdc(&src), ddc(&dst);
    // One source row serves six destination rows. Copying the finished first row downwards would
    // be wrong, because xor needs what each destination row held before.
    ddc.StretchBlt(0, 0, 6, 6, sdc, 0, 0, 1, 1, SRCINVERT);
    EXPECT_EQ(dst.GetPixel(2, 4), before.GetPixel(2, 4) ^ 0x0000FF) << "row 4";
    EXPECT_EQ(dst.GetPixel(5, 0), before.GetPixel(5, 0) ^ 0x0000FF) << "row 0";
}

TEST(StretchBlt, ClippedDestinationKeepsTheMapping) {
    Surface src = NumberedSurface(5, 5);
    Surface dst(20, 20, Bg);
    DeviceContext sdc(&src);
    DeviceContext ddc(&dst, {}, Region({7, 6, 20, 20}));
    // Each source pixel becomes a 3 x 3 block. The first pixel inside the clip lies 5 into the
    // target and reads source 5 * 5 / 15 = 1; a mapping restarted at the clip's edge would read 0.
    ddc.StretchBlt(2, 1, 15, 15, sdc, 0, 0, 5, 5);
    EXPECT_EQ(dst.GetPixel(6, 6), Bg) << "left of the clip";
    EXPECT_EQ(dst.GetPixel(7, 6), Numbered(5 * 5 / 15, 5 * 5 / 15)) << "first clipped pixel";
    EXPECT_EQ(dst.GetPixel(16, 15), Numbered(4, 4)) << "last pixel";
    EXPECT_EQ(dst.GetPixel(17, 15), Bg) << "right of the target";
}

TEST(StretchBlt, OverlappingOnOneSurface) {
    Surface s = NumberedSurface(12, 12);
    Surface expected = s;
    Surface from = s;
    DeviceContext dc(&s), edc(&expected), fdc(&from);
    // Writing (1, 1) destroys the source pixel that (3, 3) still needs, so the source must be kept
    // aside before drawing.
    dc.StretchBlt(1, 1, 10, 10, dc, 0, 0, 5, 5);
    edc.StretchBlt(1, 1, 10, 10, fdc, 0, 0, 5, 5);
    EXPECT_TRUE(s == expected) << "enlarged over itself";
}

} // namespace
} // namespace qx
