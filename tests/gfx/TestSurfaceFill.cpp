// The fill kernel's paths (single-pixel to three-pixel spans, vector spans, the drained rows of
// pitches of 2048 and 4096 bytes) and the device context's fill through clips of one and of
// several rectangles, against a plain per-pixel reference.

#include "gfx/DeviceContext.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

constexpr Pixel Bg = 0x123456;
constexpr Pixel Ink = 0xABCDEF;

// The first pixel where two surfaces of one size differ, or "" where none does.
std::string FirstDifference(const Surface& got, const Surface& want) {
    if (got == want) return {};
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (got.GetPixel(x, y) != want.GetPixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(got.GetPixel(x, y)) + ", want " +
                       std::to_string(want.GetPixel(x, y));
    return {};
}

// Surface widths 1024 (a pitch of 4096 bytes) and 512 (2048 bytes) take the drained path for
// narrow spans, 1040 and 37 the plain one; row counts on both sides of a drain interval (8 and 16
// rows). After each fill the rectangle is put back by hand, so each check sees one fill.
TEST(SurfaceFill, SpansOfOneToFortyPixelsChangeExactlyTheirPixels) {
    for (int width : {1024, 512, 1040, 37}) {
        Surface s(width, 36, Bg);
        Surface want = s;
        for (int n = 1; n <= 40 && n <= width; ++n)
            for (int left : {0, 1, 3, 7, width - n - 1, width - n}) {
                if (left < 0 || left + n > width) continue;
                for (int rows : {1, 8, 9, 17, 33}) {
                    const int top = rows == 33 ? 1 : 2;
                    Surface::FillPixels(s.Row(top) + left, std::size_t(width), std::size_t(n),
                                        std::size_t(rows), Ink);
                    for (int y = top; y < top + rows; ++y)
                        for (int x = left; x < left + n; ++x)
                            want.SetPixel(x, y, Ink);
                    ASSERT_EQ(FirstDifference(s, want), "")
                        << "stride " << width << ", " << n << " x " << rows << " at " << left << ","
                        << top;
                    for (int y = top; y < top + rows; ++y)
                        for (int x = left; x < left + n; ++x) {
                            s.SetPixel(x, y, Bg);
                            want.SetPixel(x, y, Bg);
                        }
                }
            }
    }
}

TEST(SurfaceFill, NothingToFillChangesNothing) {
    Surface s(1024, 4, Bg);
    const Surface before = s;
    Surface::FillPixels(s.Row(1) + 3, 1024, 0, 3, Ink);
    Surface::FillPixels(s.Row(1) + 3, 1024, 5, 0, Ink);
    EXPECT_EQ(FirstDifference(s, before), "");
}

// Device rectangles to fill (with the context's origin added) through clips of one rectangle,
// of a rectangle with a hole (four rectangles in three bands) and of two columns; each fill
// must change exactly the pixels inside both the rectangle and the clip, and report the touched
// box as the rectangle's (normalised) part inside the clip's bounds.
TEST(SurfaceFill, DeviceContextFillsExactlyTheClippedRectangle) {
    constexpr int W = 1024, H = 40;
    Region one(TRect{3, 2, 50, 30});
    Region holed(TRect{0, 0, W, H});
    holed.Subtract(TRect{10, 8, 13, 20});
    Region columns(TRect{4, 0, 6, H});
    columns.Unite(TRect{9, 0, 30, H});
    struct Clip {
        const char* Name;
        const Region* Shape;
    };
    const Clip clips[] = {{"one", &one}, {"holed", &holed}, {"columns", &columns}};
    Surface s(W, H, Bg);
    for (const Clip& clip : clips)
        for (TPoint origin : {TPoint{0, 0}, TPoint{3, -1}})
            for (int n = 1; n <= 40; ++n)
                for (int left : {0, 2, 5, 9, 11}) {
                    for (bool reversed : {false, true}) {
                        s.Fill(Bg);
                        DeviceContext dc(&s, origin, *clip.Shape);
                        const TRect logical{left - origin.X, 1 - origin.Y, left + n - origin.X,
                                            33 - origin.Y};
                        dc.FillRect(reversed ? TRect{logical.Right, logical.Top, logical.Left,
                                                     logical.Bottom}
                                             : logical,
                                    PixelToColor(Ink));
                        Surface want(W, H, Bg);
                        for (int y = 1; y < 33 && !reversed; ++y)
                            for (int x = left; x < left + n; ++x)
                                if (clip.Shape->Contains({x, y})) want.SetPixel(x, y, Ink);
                        ASSERT_EQ(FirstDifference(s, want), "")
                            << clip.Name << " clip, " << n << " wide at " << left
                            << (reversed ? ", reversed" : "");
                        const TRect touched =
                            Intersect(TRect{left, 1, left + n, 33}, clip.Shape->BoundingBox());
                        EXPECT_EQ(dc.DrawnBounds(), touched)
                            << clip.Name << " clip, " << n << " wide at " << left;
                    }
                }
}

} // namespace
} // namespace qx
