// Only what a context drew reaches the screen when it is released.
#include "support/WinFixture.h"

namespace qx::test {

using DrawnBoundsTest = WinTest;

TEST_F(DrawnBoundsTest, ReleasedContextPresentsOnlyWhatItDrew) {
    HWND h = TopLevel(100, 100, 200, 100, WS_POPUP | WS_VISIBLE);
    Pump();
    // Sends out the first painting, so the counts below start with nothing pending.
    System().Compose();
    struct Case {
        const char* What;
        std::function<void(HDC)> Draw;
        long long Pixels;
    };
    const Case cases[] = {
        {"nothing", [](HDC) {}, 0},
        {"a 10 x 39 fill",
         [](HDC dc) {
             dc->FillRect({10, 5, 20, 44}, clRed);
         },
         10 * 39},
        {"a fill half outside the window",
         [](HDC dc) {
             // Only columns 190 to 199 and rows 90 to 99 lie in the 200 x 100 window.
             dc->FillRect({190, 90, 230, 130}, clRed);
         },
         10 * 10},
        {"two fills: their bounding box",
         [](HDC dc) {
             dc->FillRect({0, 0, 2, 2}, clRed);
             // The two fills cover 8 pixels, but the box around both, 0 to 10 each way, is what
             // counts.
             dc->FillRect({8, 8, 10, 10}, clRed);
         },
         10 * 10},
        {"a line with its pen margin",
         [](HDC dc) {
             dc->MoveTo(10, 10);
             // Both end points count: columns 10 to 20 are 11, with one more on each side 13; the
             // single row grows to 3.
             dc->LineTo(20, 10);
         },
         13 * 3},
    };
    for (const Case& c : cases) {
        long long before = Backend().PixelsPresented();
        HDC dc = GetDC(h);
        c.Draw(dc);
        ReleaseDC(h, dc);
        System().Compose();
        EXPECT_EQ(Backend().PixelsPresented() - before, c.Pixels) << c.What;
    }
}

TEST_F(DrawnBoundsTest, BoundsFollowTheOriginAndTheClip) {
    Surface s(40, 30);
    DeviceContext dc(&s, {5, 5}, Region(TRect{5, 5, 25, 25}));
    dc.TextOut(0, 0, "Ab");
    TRect text = dc.DrawnBounds();
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_GE(text.Left, 5);
    EXPECT_LE(text.Right, 25) << "inside the clip";
    // Clears the text's box, or the blit that changes nothing could not be told from it.
    dc.ResetDrawnBounds();
    dc.BitBlt(30, 30, 10, 10, dc, 0, 0);
    EXPECT_TRUE(dc.DrawnBounds().IsEmpty()) << "a blit outside the clip changes nothing";
    // Origin 5 + 10 = 15 is the first column and the negative width runs left to 11; the rows are
    // 15 to 19.
    dc.StretchBlt(10, 10, -5, 5, dc, 0, 0, 5, 5);
    EXPECT_EQ(dc.DrawnBounds(), (TRect{11, 15, 16, 20}))
        << "a mirrored extent (its origin's column included), in device coordinates";
}

} // namespace qx::test
