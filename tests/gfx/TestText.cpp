/*
 * Tests text drawing and measuring through a DeviceContext by looking at the pixels left on a
 * small surface. The background, ink and paper colours all differ, so a test can find the box of
 * changed pixels or count those of one colour. Expected positions come from the context's own text
 * extents and from fixed cell heights. The DrawText tests mostly redraw each line with TextOut at
 * the place worked out for it and compare whole surfaces, so they build on the TextOut tests.
 */
#include "gfx/DeviceContext.h"

#include "rtl/Strings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace qx {
namespace {

constexpr Pixel Bg = 0x123456;
constexpr Pixel Ink = 0x000000;   // clBlack
constexpr Pixel Paper = 0x00FFFF; // clAqua as a pixel
// The context takes a TColor while GetPixel() returns a Pixel, so the same paper colour is kept in
// both forms; change them together.
constexpr TColor PaperColor = clAqua;

// Bounding box of the pixels that are not the background; empty when there are none.
TRect Changed(const Surface& s, TRect area = {0, 0, 1 << 20, 1 << 20}) {
    area = Intersect(area, s.BoundsRect());
    TRect box;
    bool any = false;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (s.GetPixel(x, y) != Bg) {
                const TRect p{x, y, x + 1, y + 1};
                // The first pixel found is united with itself, so the box does not start from the
                // empty rectangle at 0,0.
                UnionRect(box, any ? box : p, p);
                any = true;
            }
    return box;
}

int Count(const Surface& s, Pixel p) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            n += s.GetPixel(x, y) == p;
    return n;
}

// GoogleTest builds a new fixture for each test, so fonts, modes and clips do not carry over. The
// surface is declared before the context that points to it and therefore outlives it.
class TextTest : public ::testing::Test {
protected:
    Surface FSurface{40, 30, Bg};
    DeviceContext FDC{&FSurface};

    void UseFont(const char* face, int height, bool bold = false) {
        FDC.SetFont(Font::Create({face, height, bold}));
    }
    void Transparent() { FDC.SetBkMode(TRANSPARENT); }
};

TEST_F(TextTest, TextOutPutsTheCellTopLeftAtThePoint) {
    const char* faces[] = {"System", "MS Sans Serif", "Small Fonts", "Times New Roman"};
    for (const char* face : faces) {
        FSurface.Fill(Bg);
        UseFont(face, -11);
        Transparent();
        FDC.TextOut(5, 7, "H");
        const TRect ink = Changed(FSurface);
        const int cell = FDC.GetTextMetrics().Height;
        ASSERT_FALSE(ink.IsEmpty()) << face << ": ink drawn";
        EXPECT_GE(ink.Left, 5) << face;
        EXPECT_LT(ink.Left, 5 + 3) << face << ": H starts near the point";
        EXPECT_GE(ink.Top, 7) << face;
        EXPECT_LE(ink.Bottom, 7 + cell) << face;
        EXPECT_EQ(Count(FSurface, Ink) + Count(FSurface, Bg), FSurface.Width() * FSurface.Height())
            << face << ": ink only";
        // An H has ink in the top left corner of its ink box, so that one pixel can be tested
        // directly.
        EXPECT_EQ(FSurface.GetPixel(ink.Left, ink.Top), Ink) << face << ": in the text colour";
    }
}

TEST_F(TextTest, TextOutIsDrawnInTheTextColourAndKeepsThePosition) {
    UseFont("System", -13);
    Transparent();
    FDC.SetTextColor(clRed);
    FDC.MoveTo(3, 4);
    FDC.TextOut(2, 2, "Ü");
    EXPECT_GT(Count(FSurface, 0xFF0000), 0) << "red ink";
    EXPECT_EQ(Count(FSurface, 0xFF0000), FSurface.Width() * FSurface.Height() - Count(FSurface, Bg))
        << "nothing but ink";
    EXPECT_EQ(FDC.CurrentPos(), Point(3, 4));
}

TEST_F(TextTest, OpaqueFillsTheCellAndTransparentLeavesTheBackground) {
    UseFont("MS Sans Serif", -11);
    FDC.SetBkColor(PaperColor);
    const TSize size = FDC.TextExtent("Tal");
    FDC.SetBkMode(OPAQUE);
    FDC.TextOut(4, 3, "Tal");
    EXPECT_EQ(Changed(FSurface), Bounds(4, 3, size.cx, size.cy)) << "the cell rectangle";
    EXPECT_EQ(FSurface.GetPixel(4, 3 + size.cy - 1), Paper) << "bottom-left corner of the cell";
    EXPECT_EQ(FSurface.GetPixel(4 + size.cx, 3), Bg) << "right of the extent";
    EXPECT_EQ(FSurface.GetPixel(4, 3 + size.cy), Bg) << "below the cell";
    EXPECT_GT(Count(FSurface, Ink), 0);

    FSurface.Fill(Bg);
    FDC.SetBkMode(TRANSPARENT);
    FDC.TextOut(4, 3, "Tal");
    EXPECT_EQ(Count(FSurface, Paper), 0) << "no background";
    EXPECT_EQ(Count(FSurface, Ink) + Count(FSurface, Bg), FSurface.Width() * FSurface.Height());
}

TEST_F(TextTest, CharacterExtraFollowsEveryCharacter) {
    for (const char* face : {"System", "Times New Roman"}) {
        UseFont(face, -13, true);
        const std::string s = A("aÜß");
        FDC.SetTextCharacterExtra(0);
        const TSize plain = FDC.TextExtent(s);
        FDC.SetTextCharacterExtra(255);
        const TSize wide = FDC.TextExtent(s);
        // The extra is added after each of the three characters, the last included: 3 * 255 = 765.
        EXPECT_EQ(wide.cx, plain.cx + 3 * 255) << face;
        EXPECT_EQ(wide.cy, plain.cy) << face;
    }
    // Drawn: the second character moves by the extra of the first.
    UseFont("System", -13);
    Transparent();
    FDC.SetTextCharacterExtra(0);
    FDC.TextOut(0, 0, "ii");
    const Surface tight = FSurface;
    FSurface.Fill(Bg);
    FDC.SetTextCharacterExtra(9);
    FDC.TextOut(0, 0, "ii");
    // The measured extent of one "i" already holds the extra of 9, so taking it off gives the
    // plain advance, which bounds the first character's columns.
    const int adv = FDC.TextExtent("i").cx - 9;
    // Only the extra between the two letters moves ink. The one after the second letter widens the
    // extent but shows nothing in transparent mode, so the edge moves by 9, not 18.
    EXPECT_EQ(Changed(FSurface).Right, Changed(tight).Right + 9);
    EXPECT_EQ(Changed(FSurface, {0, 0, adv, 30}), Changed(tight, {0, 0, adv, 30}))
        << "first character unmoved";
}

TEST_F(TextTest, TextStaysInsideTheClipRegion) {
    UseFont("System", -13);
    // The background mode is not set in this test; the filled clip rectangle expected below relies
    // on a new context being opaque.
    FDC.SetBkColor(PaperColor);
    FDC.SetOrigin({2, 1});
    FDC.IntersectClipRect({5, 4, 20, 12}); // device 7,5 .. 22,13
    FDC.TextOut(0, 0, "WWWWWW");
    const TRect changed = Changed(FSurface);
    EXPECT_EQ(changed, Rect(7, 5, 22, 13)) << "filled up to the clip rectangle";
    EXPECT_GT(Count(FSurface, Ink), 0) << "ink inside";

    FSurface.Fill(Bg);
    // The clip is still exactly this rectangle from the call above, so excluding it leaves nothing
    // to draw on.
    FDC.ExcludeClipRect({5, 4, 20, 12});
    FDC.TextOut(0, 0, "WWWWWW");
    EXPECT_EQ(Count(FSurface, Bg), FSurface.Width() * FSurface.Height()) << "empty clip";
}

TEST_F(TextTest, TextOffTheSurfaceIsCut) {
    UseFont("Times New Roman", -32, true);
    FDC.SetBkColor(PaperColor);
    // The first two probes cross an edge of the surface. The others lie so far out that adding a
    // text size or taking an edge off can leave the range of int.
    const int probes[][2] = {{-30, -20},
                             {30, 20},
                             {-1000000000, 0},
                             {1000000000, 1000000000},
                             {-2147483647, -2147483647}};
    for (const auto& p : probes)
        FDC.TextOut(p[0], p[1], A("Größe"));
    EXPECT_EQ(FSurface.GetPixel(30, 20), Paper) << "the second text's cell";
    // A negative extra can outweigh a character's advance, so that later characters run back to
    // the left.
    FDC.SetTextCharacterExtra(-50);
    FDC.TextOut(35, 0, "abcdefgh");

    FDC.SetTextCharacterExtra(std::numeric_limits<int>::max());
    FDC.TextOut(0, 0, "abc");
    EXPECT_EQ(FDC.TextExtent("abc").cx, std::numeric_limits<int>::max()) << "saturates";
    TRect huge{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    // The width of this rectangle, 2^32 - 1, does not fit in an int. Nothing is compared; the
    // calls only have to finish. DT_CALCRECT comes last because it rewrites huge, which the first
    // two formats need at full size.
    for (unsigned f :
         {DT_CENTER | DT_WORDBREAK, DT_RIGHT | DT_SINGLELINE | DT_VCENTER, unsigned(DT_CALCRECT)})
        FDC.DrawText("ab cd\ref", huge, f);
}

TEST(TextNoTarget, MeasuresButDrawsNothing) {
    DeviceContext dc;
    EXPECT_EQ(dc.GetTextMetrics().Height, 16) << "default font";
    EXPECT_EQ(dc.TextExtent("abc").cy, 16);
    EXPECT_GT(dc.TextExtent("abc").cx, 0);
    dc.TextOut(0, 0, "abc");
    TRect r{0, 0, 100, 100};
    EXPECT_EQ(dc.DrawText("a\nb", r, DT_LEFT), 32);
    EXPECT_EQ(r, Rect(0, 0, 100, 100));
}

TEST_F(TextTest, TextExtentLeavesTheOverhangOut) {
    // Synthesized bold: every advance one wider, the overhang only in the metrics.
    UseFont("MS Sans Serif", -11, true);
    // The font is fetched from the context, so the advances are those of the very font that
    // measured the text.
    const FontRef f = FDC.GetFont();
    const TSize size = FDC.TextExtent("ab");
    EXPECT_EQ(size.cx, f->GetGlyph('a').Advance + f->GetGlyph('b').Advance);
    EXPECT_EQ(f->GetGlyph('a').Advance,
              Font::Create({"MS Sans Serif", -11})->GetGlyph('a').Advance + 1);
    EXPECT_EQ(size.cy, 13);
    EXPECT_EQ(FDC.TextExtent("").cx, 0);
    EXPECT_EQ(FDC.GetTextMetrics().Overhang, 1);
}

TEST_F(TextTest, UnderlineAndStrikeOutSpanTheText) {
    for (bool strike : {false, true}) {
        FSurface.Fill(Bg);
        LogFont lf{"System", -13};
        (strike ? lf.StrikeOut : lf.Underline) = true;
        FDC.SetFont(Font::Create(lf));
        Transparent();
        FDC.SetTextCharacterExtra(3);
        const int w = FDC.TextExtent("..").cx;
        FDC.TextOut(1, 1, "..");
        int fullRows = 0, row = -1;
        for (int y = 0; y < FSurface.Height(); ++y) {
            bool full = true;
            for (int x = 1; x < 1 + w; ++x)
                full = full && FSurface.GetPixel(x, y) == Ink;
            if (full) row = y;
            fullRows += full;
        }
        const char* what = strike ? "strikeout" : "underline";
        // Two dots with an extra of 3 leave gaps in their own rows, so a row inked across the full
        // extent can only be the line. This has to be an ASSERT: with no such row, row would still
        // be -1 for the pixel reads below.
        ASSERT_EQ(fullRows, 1) << what << ": one line";
        EXPECT_EQ(FSurface.GetPixel(0, row), Bg) << what << " starts with the text";
        EXPECT_EQ(FSurface.GetPixel(1 + w, row), Bg) << what << " ends with the extent";
        if (strike) {
            EXPECT_GT(row, 1 + 3) << "through the letters";
            EXPECT_LT(row, 1 + 13) << "above the baseline";
        } else {
            EXPECT_GE(row, 1 + 13) << "below the baseline";
        }
    }
}

class DrawTextTest : public TextTest {
protected:
    // Each line drawn by TextOut where DrawText should put it.
    Surface Expected(const std::vector<std::string>& lines, const TRect& r, unsigned align) {
        Surface s(FSurface.Width(), FSurface.Height(), Bg);
        DeviceContext dc(&s);
        // Only the font and the background mode are taken over. Text colour, paper colour,
        // character extra and clip stay at their defaults, so the comparison holds only for tests
        // that leave these alone.
        dc.SetFont(FDC.GetFont());
        dc.SetBkMode(FDC.BkMode());
        int y = r.Top;
        for (const std::string& line : lines) {
            const int w = dc.TextExtent(line).cx;
            int x = r.Left;
            // The division drops a half pixel: in a rectangle 36 wide, a line of 11 starts 12 from
            // the left and leaves 13 on the right.
            if (align == DT_CENTER) x = r.Left + (r.Width() - w) / 2;
            if (align == DT_RIGHT) x = r.Right - w;
            dc.TextOut(x, y, line);
            y += dc.GetTextMetrics().Height;
        }
        return s;
    }
};

TEST_F(DrawTextTest, AlignsEachLineWithinTheRectangle) {
    UseFont("Small Fonts", -8);
    Transparent();
    for (unsigned align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        FSurface.Fill(Bg);
        TRect r{2, 3, 38, 29};
        const int h = FDC.DrawText("ab\r\nWWWW", r, align);
        EXPECT_EQ(h, 2 * 11) << "two lines";
        EXPECT_TRUE(FSurface == Expected({"ab", "WWWW"}, r, align)) << "align " << align;
        EXPECT_GT(Count(FSurface, Ink), 0);
    }
}

TEST_F(DrawTextTest, LineBreakPairsEndOneLine) {
    UseFont("System", -13);
    struct Case {
        const char* Text;
        int Lines;
    };
    // A carriage return and a line feed next to each other, in either order, end one line; the
    // same character twice ends two. So "a\r\n\rb" has a pair and a single break, three lines. A
    // break at the end opens one more line, but the empty text has none.
    const Case cases[] = {{"a", 1},     {"a\n\rb", 2}, {"a\r\nb", 2}, {"a\rb", 2},
                          {"a\nb", 2},  {"a\n\nb", 3}, {"a\r\rb", 3}, {"a\n\r\n\rb", 3},
                          {"a\n\r", 2}, {"\n\r", 2},   {"", 0},       {"a\r\n\rb", 3}};
    for (const Case& c : cases) {
        // DT_CALCRECT overwrites the rectangle, so each case starts with a new one.
        TRect r{0, 0, 40, 30};
        EXPECT_EQ(FDC.DrawText(c.Text, r, DT_CALCRECT), c.Lines * 16) << "\"" << c.Text << "\"";
    }
    // The drawn lines sit where TextOut puts them, the pair leaving no empty line between.
    Transparent();
    TRect r{1, 0, 40, 30};
    FDC.DrawText("a\n\rb", r, DT_LEFT);
    EXPECT_TRUE(FSurface == Expected({"a", "b"}, r, DT_LEFT));
}

TEST_F(DrawTextTest, WordBreakWrapsBetweenWords) {
    UseFont("Small Fonts", -8);
    Transparent();
    const int ab = FDC.TextExtent("ab").cx;
    // The rectangle is exactly as wide as "ab cd", so a line that just fits must not be broken.
    TRect r{1, 1, 1 + FDC.TextExtent("ab cd").cx, 30};
    EXPECT_EQ(FDC.DrawText("ab cd ef", r, DT_LEFT | DT_WORDBREAK), 2 * 11);
    EXPECT_TRUE(FSurface == Expected({"ab cd", "ef"}, r, DT_LEFT)) << "space at the break dropped";

    FSurface.Fill(Bg);
    r = {1, 1, 1 + ab, 30};
    EXPECT_EQ(FDC.DrawText("ab cd ef", r, DT_LEFT | DT_WORDBREAK), 3 * 11);

    // Without DT_WORDBREAK the line is not broken.
    EXPECT_EQ(FDC.DrawText("ab cd ef", r, DT_LEFT | DT_CALCRECT), 11);
    // Line breaks still count inside wrapped text.
    r = {1, 1, 39, 30};
    EXPECT_EQ(FDC.DrawText("ab\n\rcd", r, DT_LEFT | DT_WORDBREAK | DT_CALCRECT), 2 * 11);
}

TEST_F(DrawTextTest, AWordWiderThanTheLineOverflowsAndIsCut) {
    UseFont("System", -13);
    FDC.SetBkColor(PaperColor);
    TRect r{2, 2, 12, 28};
    // There is no space to break at, so the word stays on one line, and the full line height is
    // returned although its columns are cut at 12.
    EXPECT_EQ(FDC.DrawText("WWWWW", r, DT_LEFT | DT_WORDBREAK), 16) << "one line";
    EXPECT_EQ(Changed(FSurface), Rect(2, 2, 12, 18)) << "cut at the rectangle";

    FSurface.Fill(Bg);
    FDC.DrawText("WWWWW", r, DT_LEFT | DT_WORDBREAK | DT_NOCLIP);
    EXPECT_EQ(Changed(FSurface).Right, 40) << "DT_NOCLIP draws beyond the rectangle";
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
    UseFont("MS Sans Serif", -11);
    TRect r{3, 4, 5, 6};
    const int h = FDC.DrawText("abc\nWWWWWW\nd", r, DT_CALCRECT | DT_CENTER);
    EXPECT_EQ(h, 39);
    // Left and top stay, even with DT_CENTER; right comes from the widest of the three lines and
    // bottom from 3 * 13 = 39.
    EXPECT_EQ(r, Rect(3, 4, 3 + FDC.TextExtent("WWWWWW").cx, 4 + 39));
    EXPECT_EQ(Count(FSurface, Bg), FSurface.Width() * FSurface.Height()) << "nothing drawn";

    FDC.SetTextCharacterExtra(2);
    r = {0, 0, 0, 0};
    FDC.DrawText("ab", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Right, FDC.TextExtent("ab").cx) << "char extra counts";
    EXPECT_EQ(r.Bottom, 13);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
    UseFont("System", -13);
    Transparent();
    TRect r{0, 0, 40, 30};
    FDC.DrawText("&ab", r, DT_LEFT);
    // Both drawings are the same apart from the prefix, so the pixels that differ are the
    // underline alone.
    const Surface withPrefix = FSurface;
    FSurface.Fill(Bg);
    FDC.DrawText("ab", r, DT_LEFT);
    const int aw = FDC.TextExtent("a").cx;
    int underlined = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 40; ++x)
            if (withPrefix.GetPixel(x, y) != FSurface.GetPixel(x, y)) {
                EXPECT_LT(x, aw) << "only under the a";
                EXPECT_GE(y, 13) << "below the baseline";
                ++underlined;
            }
    }
    EXPECT_EQ(underlined, aw - 1) << "one row across the a, short of the b's first column";

    // "&&" is one ampersand, DT_NOPREFIX shows the text as it is.
    TRect m{0, 0, 0, 0};
    FDC.DrawText("a&&b", m, DT_CALCRECT);
    EXPECT_EQ(m.Right, FDC.TextExtent("a&b").cx);
    FDC.DrawText("a&&b", m, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(m.Right, FDC.TextExtent("a&&b").cx);
    // The first prefix marks the S and takes no width, the pair becomes one ampersand, and the
    // last one has no character to mark.
    FDC.DrawText("&Schlie&&en&", m, DT_CALCRECT);
    EXPECT_EQ(m.Right, FDC.TextExtent("Schlie&en").cx) << "a lone prefix at the end vanishes";
}

TEST_F(DrawTextTest, SingleLineCentresAndBottomsVertically) {
    UseFont("System", -13);
    Transparent();
    struct Case {
        unsigned Format;
        int Top;
    };
    const Case cases[] = {{DT_SINGLELINE, 2},
                          {DT_SINGLELINE | DT_VCENTER, 2 + (26 - 16) / 2},
                          {DT_SINGLELINE | DT_BOTTOM, 28 - 16}};
    for (const Case& c : cases) {
        FSurface.Fill(Bg);
        TRect r{1, 2, 39, 28};
        FDC.DrawText("a\nb", r, c.Format);
        const Surface got = FSurface;
        FSurface.Fill(Bg);
        // With DT_SINGLELINE the line feed does not break the line, so the whole text has to look
        // as TextOut draws it.
        FDC.TextOut(1, c.Top, "a\nb");
        EXPECT_TRUE(got == FSurface) << "format " << c.Format;
    }
    // The vertical flags have no effect on several lines.
    UseFont("Small Fonts", -8);
    FSurface.Fill(Bg);
    TRect r{1, 2, 39, 28};
    FDC.DrawText("a\nb", r, DT_VCENTER);
    EXPECT_TRUE(FSurface == Expected({"a", "b"}, r, DT_LEFT));
}

TEST_F(DrawTextTest, OpaqueBackgroundAndExtraApplyToEveryLine) {
    UseFont("Small Fonts", -8);
    FDC.SetBkColor(PaperColor);
    FDC.SetTextCharacterExtra(2);
    TRect r{0, 0, 40, 30};
    FDC.DrawText("ab\n\rc", r, DT_LEFT);
    // Each line's paper ends at that line's own extent, extra included, and not at the width of
    // the longer line or of the rectangle.
    EXPECT_EQ(Changed(FSurface, {0, 0, 40, 11}), Rect(0, 0, FDC.TextExtent("ab").cx, 11));
    EXPECT_EQ(Changed(FSurface, {0, 11, 40, 30}), Rect(0, 11, FDC.TextExtent("c").cx, 22));
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleAndTheClipRegion) {
    UseFont("System", -13);
    FDC.SetBkColor(PaperColor);
    FDC.IntersectClipRect({0, 0, 30, 30});
    TRect r{5, 5, 35, 10};
    FDC.DrawText("WWWWWW", r, DT_LEFT);
    // The right edge comes from the clip, 30 instead of 35, and the bottom from the rectangle,
    // which cuts the 16 pixel line after 5 rows.
    EXPECT_EQ(Changed(FSurface), Rect(5, 5, 30, 10));
}

} // namespace
} // namespace qx
