/*
 * Exercises TCanvas drawing on two kinds of target: a device context over a plain surface, and the
 * canvas that belongs to a TBitmap. The canvas keeps its own brush, font and pen and hands them to
 * the context when a drawing call or Handle() needs them, so a typical test sets a property,
 * draws, and reads pixels on both sides of an edge. Rectangles leave out their right and bottom
 * edges throughout. The final test covers Frame3D, which draws a bevel through a canvas and
 * shrinks the caller's rectangle.
 */
#include "rtl/Exceptions.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/Frame3D.h"

#include <gtest/gtest.h>

#include <functional>

namespace qx {
namespace {

// A canvas on a context over a small white surface.
struct SurfaceCanvas {
    // The member order matters: the context takes the address of the surface and the canvas that
    // of the context. Destruction runs the other way, so the canvas goes first and the surface
    // last.
    Surface Image;
    DeviceContext DC;
    TCanvas Canvas;
    SurfaceCanvas(int w, int h) : Image(w, h, ColorToPixel(clWhite)), DC(&Image) {
        Canvas.SetHandle(&DC);
    }
    TColor At(int x, int y) const { return PixelToColor(Image.GetPixel(x, y)); }
};

// Adds 1 for each match and leaves out Right and Bottom, so {0, 0, 4, 4} looks at 16 pixels.
// Pixels come back as plain RGB, so a system colour must go through ColorToRGB before it is passed
// as c.
int CountColor(const Surface& s, TRect r, TColor c) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += PixelToColor(s.GetPixel(x, y)) == c;
    return n;
}

TEST(TCanvas, Defaults) {
    // The drawing tools can be read without a context; only drawing, measuring and the other calls
    // in the next test need one.
    TCanvas c;
    EXPECT_EQ(c.Brush()->Color(), clWhite);
    EXPECT_EQ(c.Brush()->Style(), bsSolid);
    EXPECT_EQ(c.Font()->Color(), clWindowText);
    EXPECT_EQ(c.Pen()->Color(), clBlack);
    EXPECT_EQ(c.Pen()->Width(), 1);
    EXPECT_EQ(c.Pen()->Style(), psSolid);
    EXPECT_EQ(c.Pen()->Mode(), pmCopy);
    EXPECT_EQ(c.CopyMode(), cmSrcCopy);
    EXPECT_FALSE(c.HandleAllocated());
}

TEST(TCanvas, DrawingWithoutContextRaises) {
    TCanvas c;
    TBitmap b;
    // The bitmap has real pixels, so Draw cannot pass for the harmless case of an empty picture.
    b.SetSize(2, 2);
    const std::function<void()> calls[] = {
        [&] {
            c.FillRect({0, 0, 2, 2});
        },
        [&] {
            c.FrameRect({0, 0, 2, 2});
        },
        [&] { c.Rectangle(0, 0, 2, 2); },
        [&] { c.Ellipse(0, 0, 2, 2); },
        [&] { c.LineTo(1, 1); },
        [&] { c.MoveTo(1, 1); },
        [&] { c.TextOut(0, 0, "x"); },
        [&] { c.TextWidth("x"); },
        [&] { c.Pixels(0, 0); },
        [&] { c.SetPixels(0, 0, clRed); },
        [&] { c.ClipRect(); },
        [&] { c.Draw(0, 0, &b); },
        [&] { c.Handle(); },
    };
    int i = 0;
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "call " << i << " did not raise";
        } catch (const EInvalidOperation& e) {
            // The message is compared as well, since other misuse can raise EInvalidOperation too.
            EXPECT_EQ(e.Message(), LoadStr(SNoCanvasHandle)) << "call " << i;
        }
        ++i;
    }
}

TEST(TCanvas, ChangesReachTheContextOnlyWhenDrawing) {
    SurfaceCanvas s(8, 8);
    // This first fill selects the brush into the context, so the check below is about changing a
    // brush that is already in use.
    s.Canvas.FillRect({0, 0, 1, 1});
    s.Canvas.Brush()->SetColor(clRed);
    EXPECT_EQ(s.DC.Brush().Color, clWhite) << "not selected before the next drawing call";
    s.Canvas.FillRect({0, 0, 2, 2});
    EXPECT_EQ(s.DC.Brush().Color, clRed);
    EXPECT_EQ(s.At(1, 1), clRed) << "inside";
    EXPECT_EQ(s.At(2, 2), clWhite) << "outside";

    TPen pen;
    pen.SetColor(clBlue);
    s.Canvas.SetPen(&pen);
    // The line sets x = 0 to 3 in row 5 and stops short of x = 4.
    s.Canvas.MoveTo(0, 5);
    s.Canvas.LineTo(4, 5);
    EXPECT_EQ(s.At(0, 5), clBlue) << "an assigned pen draws";
    EXPECT_EQ(s.At(4, 5), clWhite) << "LineTo leaves out its end point";
}

TEST(TCanvas, HandleSelectsEverything) {
    SurfaceCanvas s(4, 4);
    s.Canvas.Pen()->SetColor(clRed);
    s.Canvas.Font()->SetColor(clLime);
    s.Canvas.Brush()->SetColor(clYellow);
    // Handle() selects the tools without drawing anything, so code that uses the context directly
    // finds the canvas's current settings.
    HDC dc = s.Canvas.Handle();
    ASSERT_EQ(dc, &s.DC);
    EXPECT_EQ(dc->Pen().Color, clRed);
    EXPECT_EQ(dc->TextColor(), clLime);
    EXPECT_EQ(dc->BkColor(), clYellow) << "text background is the brush colour";
    EXPECT_EQ(dc->BkMode(), OPAQUE);
    s.Canvas.Brush()->SetStyle(bsClear);
    // Handle() is called again because the new style reaches the context only at the next
    // selection.
    EXPECT_EQ(s.Canvas.Handle()->BkMode(), TRANSPARENT);
}

TEST(TCanvas, NewContextGetsTheObjectsAndThePenPosition) {
    SurfaceCanvas s(8, 8);
    s.Canvas.Brush()->SetColor(clRed);
    s.Canvas.FillRect({0, 0, 1, 1});
    s.Canvas.MoveTo(3, 4);
    Surface other(8, 8, ColorToPixel(clWhite));
    DeviceContext dc2(&other);
    // No tool has changed since the last fill, yet the brush must be selected again because the
    // new context has never seen it. The pen position is carried over in the same way.
    s.Canvas.SetHandle(&dc2);
    EXPECT_EQ(s.Canvas.PenPos(), (TPoint{3, 4})) << "pen position carried over";
    s.Canvas.FillRect({0, 0, 2, 2});
    EXPECT_EQ(PixelToColor(other.GetPixel(1, 1)), clRed) << "brush selected into the new context";
    EXPECT_EQ(PixelToColor(other.GetPixel(2, 2)), clWhite);
    // Detaching matters beyond the check: dc2 and other are declared after s and so destroyed
    // before it, and the canvas must not be left pointing at them.
    s.Canvas.SetHandle(nullptr);
    EXPECT_FALSE(s.Canvas.HandleAllocated());
    EXPECT_THROW(s.Canvas.FillRect({0, 0, 1, 1}), EInvalidOperation);
}

TEST(TCanvas, FillRectAndRectangleLeaveOutRightAndBottom) {
    SurfaceCanvas s(10, 10);
    s.Canvas.Brush()->SetColor(clRed);
    // Covers x = 2 to 4 and y = 2 to 5.
    s.Canvas.FillRect({2, 2, 5, 6});
    EXPECT_EQ(s.At(4, 5), clRed) << "last pixel inside";
    EXPECT_EQ(s.At(5, 5), clWhite) << "right edge left out";
    EXPECT_EQ(s.At(4, 6), clWhite) << "bottom edge left out";

    SurfaceCanvas r(10, 10);
    r.Canvas.Brush()->SetColor(clLime);
    // The default black pen draws the outline at 1 and 5 on both axes, which leaves 2 to 4 for the
    // brush.
    r.Canvas.Rectangle(1, 1, 6, 6);
    EXPECT_EQ(r.At(5, 5), clBlack) << "outline at right-1, bottom-1";
    EXPECT_EQ(r.At(1, 1), clBlack);
    EXPECT_EQ(r.At(3, 3), clLime) << "filled with the brush";
    EXPECT_EQ(r.At(6, 6), clWhite) << "outside";
    EXPECT_EQ(r.At(6, 3), clWhite);

    SurfaceCanvas c(10, 10);
    c.Canvas.Brush()->SetStyle(bsClear);
    c.Canvas.FillRect({0, 0, 10, 10});
    EXPECT_EQ(c.At(3, 3), clWhite) << "a clear brush fills nothing";
}

TEST(TCanvas, FrameRectUsesTheBrushColour) {
    SurfaceCanvas s(10, 10);
    s.Canvas.Brush()->SetColor(clNavy);
    // The pen gets a different colour so that a frame drawn with it would show as red.
    s.Canvas.Pen()->SetColor(clRed);
    // The frame runs from (1, 1) to (7, 6), one less than the given right and bottom.
    s.Canvas.FrameRect({1, 1, 8, 7});
    EXPECT_EQ(s.At(1, 1), clNavy) << "top-left";
    EXPECT_EQ(s.At(7, 6), clNavy) << "bottom-right pixel of the frame";
    EXPECT_EQ(s.At(4, 1), clNavy) << "top edge";
    EXPECT_EQ(s.At(4, 4), clWhite) << "inside untouched";
    EXPECT_EQ(s.At(8, 7), clWhite) << "outside";
}

TEST(TCanvas, TextOutMovesThePenAndPaintsTheBackground) {
    SurfaceCanvas s(40, 20);
    s.Canvas.Brush()->SetColor(clYellow);
    s.Canvas.Font()->SetColor(clRed);
    // The trailing space has width but no ink, so its cell shows the text background alone.
    const int w = s.Canvas.TextWidth("W ");
    ASSERT_GT(w, 0);
    EXPECT_EQ(s.Canvas.TextHeight("W"), 16) << "the cell of System -13";
    s.Canvas.TextOut(2, 1, "W ");
    EXPECT_EQ(s.Canvas.PenPos(), (TPoint{2 + w, 1})) << "pen at the end of the text";
    // The bottom of 17 is the top of 1 plus the cell height of 16, so row 17 is the first one
    // below the text.
    EXPECT_GT(CountColor(s.Image, {2, 1, 2 + w, 17}, clRed), 0) << "ink in the font colour";
    EXPECT_EQ(s.At(2 + w - 1, 2), clYellow) << "the space's cell is background";
    EXPECT_EQ(s.At(2 + w, 2), clWhite) << "right of the text";
    EXPECT_EQ(s.At(3, 17), clWhite) << "below the cell";

    SurfaceCanvas t(40, 20);
    t.Canvas.Brush()->SetColor(clYellow);
    t.Canvas.Brush()->SetStyle(bsClear);
    t.Canvas.TextOut(2, 1, "W ");
    EXPECT_EQ(CountColor(t.Image, {0, 0, 40, 20}, clYellow), 0) << "no background when clear";
    // The font still has its default system colour, which must be turned into RGB to match pixels.
    EXPECT_GT(CountColor(t.Image, {2, 1, 40, 17}, ColorToRGB(clWindowText)), 0);
}

TEST(TCanvas, TextRectClipsAndFillsItsRectangle) {
    SurfaceCanvas s(40, 20);
    s.Canvas.Brush()->SetColor(clAqua);
    s.Canvas.Font()->SetColor(clRed);
    // The text starts at (0, 0), above and to the left of the rectangle, so the ink has to be
    // clipped rather than just happen to fit.
    s.Canvas.TextRect({4, 2, 10, 12}, 0, 0, "WWWW");
    EXPECT_EQ(CountColor(s.Image, {0, 0, 4, 20}, clRed), 0) << "no ink left of the rectangle";
    EXPECT_EQ(CountColor(s.Image, {10, 0, 40, 20}, clRed), 0) << "no ink right of it";
    // No white may remain: each pixel inside must be either background or ink.
    EXPECT_EQ(CountColor(s.Image, {4, 2, 10, 12}, clWhite), 0) << "background filled";
    EXPECT_EQ(s.At(5, 12), clWhite) << "below the rectangle";
    EXPECT_EQ(s.At(3, 5), clWhite) << "left of the rectangle";
    EXPECT_EQ(s.Canvas.ClipRect(), (TRect{0, 0, 40, 20})) << "clip restored";
}

TEST(TCanvas, ClipRectOfABitmapCanvasIsItsSize) {
    TBitmap b;
    b.SetSize(17, 9);
    EXPECT_EQ(b.Canvas()->ClipRect(), (TRect{0, 0, 17, 9}));
}

TEST(TCanvas, CopyRectStretchesTheSource) {
    // The segment gauge copies a 163 x 19 picture onto 162 x 18.
    TBitmap src;
    src.SetSize(163, 19);
    // The column goes into the first component and ten times the row into the second. The largest
    // values, 162 and 180, fit in a byte, so no two source pixels are equal and a wrong mapping
    // shows.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 163; ++x)
            src.Image().SetPixel(x, y, MakePixel(std::uint8_t(x), std::uint8_t(y * 10), 7));
    TBitmap dst;
    dst.SetSize(170, 20);
    dst.Canvas()->CopyRect({0, 0, 162, 18}, src.Canvas(), {0, 0, 163, 19});
    auto at = [&](int x, int y) { return dst.Image().GetPixel(x, y); };
    auto source = [&](int x, int y) { return src.Image().GetPixel(x, y); };
    // The context's own stretch mode, BLACKONWHITE: the column (81) and the row (9) that the
    // shrink drops are ANDed into their neighbours; both edges of the picture stay.
    EXPECT_EQ(at(0, 0), source(0, 0));
    EXPECT_EQ(at(161, 17), source(162, 18)) << "the last column and row";
    // Before the drop, source and destination positions agree. After it the source is one ahead,
    // so (100, 12) comes from (101, 13).
    EXPECT_EQ(at(79, 3), source(79, 3));
    EXPECT_EQ(at(80, 3), source(80, 3) & source(81, 3)) << "the dropped column";
    EXPECT_EQ(at(100, 8), source(101, 8) & source(101, 9)) << "the dropped row";
    EXPECT_EQ(at(100, 12), source(101, 13));
    // The target is larger than the copied area, so column 162 and row 18 exist and must keep the
    // white of a new bitmap.
    EXPECT_EQ(PixelToColor(at(162, 5)), clWhite) << "right of the destination";
    EXPECT_EQ(PixelToColor(at(5, 18)), clWhite) << "below the destination";
}

TEST(TCanvas, CopyRectUsesTheCopyMode) {
    TBitmap src;
    src.SetSize(4, 4);
    src.Canvas()->Brush()->SetColor(clRed);
    src.Canvas()->FillRect({0, 0, 4, 4});
    SurfaceCanvas s(8, 8);
    // Inverting red (255, 0, 0) gives (0, 255, 255), which is aqua.
    s.Canvas.SetCopyMode(cmNotSrcCopy);
    s.Canvas.CopyRect({0, 0, 4, 4}, src.Canvas(), {0, 0, 4, 4});
    EXPECT_EQ(s.At(3, 3), clAqua) << "inverted red";
    EXPECT_EQ(s.At(4, 4), clWhite);
}

TEST(TCanvas, DrawIsUnscaledAndClippedAtTheEdges) {
    TBitmap b;
    b.SetSize(10, 10);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect({0, 0, 10, 10});
    b.Canvas()->Brush()->SetColor(clBlue);
    // One blue pixel marks the far corner, so the checks can tell exactly where the picture ends.
    b.Canvas()->FillRect({9, 9, 10, 10});

    SurfaceCanvas s(20, 20);
    // Source pixel (5, 5) lands on (0, 0); everything above or left of it falls off the surface.
    s.Canvas.Draw(-5, -5, &b);
    EXPECT_EQ(s.At(0, 0), clRed) << "visible part of a picture hanging over the top-left";
    EXPECT_EQ(s.At(3, 3), clRed);
    EXPECT_EQ(s.At(4, 4), clBlue) << "the picture's last pixel at (-5 + 9)";
    EXPECT_EQ(s.At(5, 5), clWhite) << "beyond the picture";
    // Only source pixels 0 to 4 fit on each axis, so the blue corner is cut off and (19, 19) is
    // red.
    s.Canvas.Draw(15, 15, &b);
    EXPECT_EQ(s.At(15, 15), clRed);
    EXPECT_EQ(s.At(19, 19), clRed) << "clipped at the bottom-right";
    EXPECT_EQ(s.At(14, 14), clWhite);

    SurfaceCanvas inv(20, 20);
    // The copy mode applies to Draw as well as to CopyRect.
    inv.Canvas.SetCopyMode(cmSrcInvert);
    inv.Canvas.Draw(0, 0, &b);
    EXPECT_EQ(inv.At(1, 1), clAqua) << "white xor red";
}

TEST(TCanvas, StretchDrawScalesToTheRectangle) {
    TBitmap b;
    b.SetSize(2, 2);
    b.Image().SetPixel(1, 1, ColorToPixel(clRed));
    SurfaceCanvas s(10, 10);
    // A black backdrop tells the picture's white pixels apart from untouched surface.
    s.Canvas.Brush()->SetColor(clBlack);
    s.Canvas.FillRect({0, 0, 10, 10});
    // Two pixels stretch over six, so each covers three: 2 to 4 show the first and 5 to 7 the
    // second.
    s.Canvas.StretchDraw({2, 2, 8, 8}, &b);
    EXPECT_EQ(s.At(2, 2), clWhite);
    EXPECT_EQ(s.At(7, 7), clRed);
    EXPECT_EQ(s.At(5, 5), clRed) << "second half of each side from the second pixel";
    EXPECT_EQ(s.At(4, 4), clWhite);
    EXPECT_EQ(s.At(8, 8), clBlack) << "outside";
}

TEST(TCanvas, TransparentBitmapLeavesItsColourOut) {
    TBitmap b;
    b.SetSize(4, 4); // white
    b.Image().SetPixel(1, 1, ColorToPixel(clRed));
    // No transparent colour is set, so the bottom-left pixel decides, which is white here.
    b.SetTransparent(true);
    SurfaceCanvas s(8, 8);
    s.Canvas.Brush()->SetColor(clBlue);
    s.Canvas.FillRect({0, 0, 8, 8});
    // The offset of 2 puts the red pixel (1, 1) at (3, 3) and the bitmap's last pixel at (5, 5).
    s.Canvas.Draw(2, 2, &b);
    EXPECT_EQ(s.At(3, 3), clRed) << "opaque pixel drawn";
    EXPECT_EQ(s.At(2, 2), clBlue) << "transparent white left out";
    EXPECT_EQ(s.At(5, 5), clBlue);
}

TEST(TCanvas, BrushCopyReplacesTheTransparentColour) {
    TBitmap b;
    b.SetSize(6, 6);
    b.Canvas()->Brush()->SetColor(clFuchsia);
    b.Canvas()->FillRect({0, 0, 6, 6});
    b.Image().SetPixel(2, 2, ColorToPixel(clGreen));
    SurfaceCanvas s(10, 10);
    s.Canvas.Brush()->SetColor(clSilver);
    // The colour to replace is an argument, so the bitmap need not be marked transparent. The
    // surface starts white, so silver can only come from the brush. Unlike Draw with a transparent
    // bitmap, this paints the matching pixels instead of skipping them.
    s.Canvas.BrushCopy({1, 1, 5, 5}, &b, {1, 1, 5, 5}, clFuchsia);
    EXPECT_EQ(s.At(1, 1), clSilver) << "transparent colour becomes the brush colour";
    EXPECT_EQ(s.At(2, 2), clGreen) << "other colours kept";
    EXPECT_EQ(s.At(5, 5), clWhite) << "outside the destination";
    EXPECT_EQ(PixelToColor(b.Image().GetPixel(1, 1)), clFuchsia) << "the bitmap is untouched";
}

TEST(TCanvas, EmptyBitmapDrawsNothing) {
    TBitmap empty;
    SurfaceCanvas s(4, 4);
    s.Canvas.Draw(0, 0, &empty);
    s.Canvas.StretchDraw({0, 0, 4, 4}, &empty);
    // A null picture is accepted and draws nothing, just like an empty one.
    s.Canvas.Draw(0, 0, nullptr);
    EXPECT_EQ(CountColor(s.Image, {0, 0, 4, 4}, clWhite), 16);
}

TEST(TCanvas, PixelsAndFocusRect) {
    SurfaceCanvas s(10, 10);
    s.Canvas.SetPixels(3, 4, clBtnShadow);
    // Drawing stores the system colour as plain RGB, so reading it back does not return
    // clBtnShadow itself.
    EXPECT_EQ(s.Canvas.Pixels(3, 4), ColorToRGB(clBtnShadow));
    EXPECT_EQ(s.Canvas.Pixels(4, 4), clWhite);
    // x = 10 is the first column past the 10-pixel surface; -1 marks a position that has no colour
    // to return.
    EXPECT_EQ(s.Canvas.Pixels(10, 0), -1) << "outside the clip region";
    const Surface before = s.Image;
    // The focus rectangle is drawn by XOR, so drawing it twice in the same place restores the
    // pixels. Callers erase it by repeating the call with the same rectangle.
    s.Canvas.DrawFocusRect({1, 1, 9, 9});
    EXPECT_FALSE(s.Image == before);
    s.Canvas.DrawFocusRect({1, 1, 9, 9});
    EXPECT_TRUE(s.Image == before) << "a second focus rectangle removes the first";
}

TEST(TCanvas, OnChangingAndOnChangeAroundDrawing) {
    SurfaceCanvas s(4, 4);
    std::vector<char> log;
    // The log records order as well as number: '<' before the drawing and '>' after it.
    s.Canvas.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &s.Canvas);
        log.push_back('<');
    };
    s.Canvas.OnChange = [&](TObject*) { log.push_back('>'); };
    s.Canvas.FillRect({0, 0, 1, 1});
    // Changing the brush touches no pixels until the next drawing call, so it adds nothing to the
    // log.
    s.Canvas.Brush()->SetColor(clRed);
    EXPECT_EQ(log, (std::vector<char>{'<', '>'})) << "one pair per drawing call, none for a brush";
}

TEST(TCanvas, RefreshSelectsAgainOnTheNextCall) {
    SurfaceCanvas s(4, 4);
    s.Canvas.Brush()->SetColor(clRed);
    s.Canvas.FillRect({0, 0, 1, 1});
    // Takes the canvas's brush out of the context but leaves its colour alone, so the next fill
    // selects red again without another SetColor.
    s.Canvas.Refresh();
    EXPECT_EQ(s.DC.Brush().Color, clWhite) << "the context's own brush back";
    s.Canvas.FillRect({0, 0, 2, 2});
    EXPECT_EQ(s.At(1, 1), clRed);
}

TEST(Frame3D, CornersAndShrink) {
    TBitmap b;
    b.SetSize(12, 10);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(clSilver);
    c->FillRect({0, 0, 12, 10});
    // Passed by reference and changed: each side moves in by the width of 2, leaving the area
    // inside the bevel for further drawing.
    TRect r{1, 1, 11, 9};
    // A width of 2 gives two nested outlines, the outer from (1, 1) to (10, 8) and the inner from
    // (2, 2) to (9, 7). In both, the top colour takes the bottom-left corner and the bottom colour
    // the top-right one.
    Frame3D(c, r, clWhite, clGray, 2);
    EXPECT_EQ(r, (TRect{3, 3, 9, 7})) << "shrunk by the width";
    auto at = [&](int x, int y) { return c->Pixels(x, y); };
    EXPECT_EQ(at(1, 1), clWhite) << "top-left";
    EXPECT_EQ(at(1, 8), clWhite) << "bottom-left corner in the top colour";
    EXPECT_EQ(at(10, 1), clGray) << "top-right corner in the bottom colour";
    EXPECT_EQ(at(10, 8), clGray) << "bottom-right";
    EXPECT_EQ(at(5, 1), clWhite) << "top edge";
    EXPECT_EQ(at(5, 8), clGray) << "bottom edge";
    EXPECT_EQ(at(2, 7), clWhite) << "inner outline, bottom-left";
    EXPECT_EQ(at(9, 2), clGray) << "inner outline, top-right";
    EXPECT_EQ(at(3, 3), clSilver) << "inside the frame";
    EXPECT_EQ(at(0, 0), clSilver) << "outside the rectangle";
    EXPECT_EQ(at(11, 9), clSilver);
    // A bevel 2 pixels wide must not leave the caller with a wider pen.
    EXPECT_EQ(c->Pen()->Width(), 1);
}

} // namespace
} // namespace qx
