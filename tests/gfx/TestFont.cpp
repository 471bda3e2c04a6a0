/*
 * Creates fonts through Font::Create and Font::Default and checks their metrics, glyph masks, text
 * widths and choice of face. A request names a face, a height and optionally bold and italic; a
 * negative height asks for the character height, a positive one for the whole cell and zero for a
 * default size. The FontRef that comes back gives Metrics for the cell and GetGlyph for the mask
 * and advances of one byte, and TextWidth has to agree with those advances. Bitmap faces are held
 * to their fixed sizes and synthesized styles, outline faces to the height asked for.
 */
#include "gfx/Font.h"

#include "rtl/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace qx {
namespace {

// Any non-zero byte counts as ink, and an empty mask gives false, so a glyph without pixels reads
// as blank.
bool HasInk(const Glyph& g) {
    return std::any_of(g.Mask.begin(), g.Mask.end(), [](std::uint8_t v) { return v != 0; });
}

TEST(Font, FacesOfTheFormsHaveTheirCellHeights) {
    struct Case {
        const char* Face;
        int Height;
        bool Bold;
        int Cell, Ascent, InternalLeading;
    };
    const Case cases[] = {
        {"System", -13, false, 16, 13, 3},
        {"System", 0, false, 16, 13, 3},
        {"MS Sans Serif", -11, false, 13, 11, 2},
        {"MS Sans Serif", -11, true, 13, 11, 2},
        // Only one size of 11 pixels (character height 9): -8 falls to the smallest.
        {"Small Fonts", -8, false, 11, 9, 2},
        {"Small Fonts", -8, true, 11, 9, 2},
        // Size 7 points at 96 dpi.
        {"Small Font", -9, false, 11, 9, 2},
        // Internal leading from the face's Windows ascent and descent beyond the em, scaled.
        {"Times New Roman", -13, true, 15, 12, 1},
        {"Times New Roman", -32, true, 36, 29, 3},
        // Size 15 points at 96 dpi.
        {"Times New Roman", -20, false, 22, 18, 2},
    };
    for (const Case& c : cases) {
        const FontRef f = Font::Create({c.Face, c.Height, c.Bold});
        // Stops the test on a null font, since the next line dereferences it.
        ASSERT_TRUE(f) << c.Face;
        const TextMetrics& m = f->Metrics();
        EXPECT_EQ(m.Height, c.Cell) << c.Face << " " << c.Height;
        EXPECT_EQ(m.Ascent, c.Ascent) << c.Face << " " << c.Height;
        // The table has no descent column because ascent and descent must add up to the cell:
        // Times New Roman at -32 gives 36 - 29 = 7.
        EXPECT_EQ(m.Descent, c.Cell - c.Ascent) << c.Face << " " << c.Height;
        EXPECT_EQ(m.InternalLeading, c.InternalLeading) << c.Face << " " << c.Height;
        EXPECT_GT(m.AveCharWidth, 0) << c.Face;
        EXPECT_GE(m.MaxCharWidth, m.AveCharWidth) << c.Face;
    }
}

TEST(Font, BitmapSizesArePickedNearestNotLarger) {
    // MS Sans Serif comes in cells of 13, 16 and 20 pixels (character heights 11, 13, 16).
    struct Case {
        int Height, Cell;
    };
    // Negative requests are matched against the character heights and positive ones against the
    // cells, taking the largest that fits: -15 takes 13 and so cell 16, while 15 takes cell 13.
    // Requests below the smallest size, such as -5 or 1, still get the smallest.
    const Case cases[] = {{-5, 13},  {-11, 13},  {-12, 13}, {-13, 16}, {-15, 16},
                          {-16, 20}, {-200, 20}, {1, 13},   {13, 13},  {15, 13},
                          {16, 16},  {19, 16},   {20, 20},  {500, 20}, {0, 13}};
    for (const Case& c : cases)
        EXPECT_EQ(Font::Create({"MS Sans Serif", c.Height})->Metrics().Height, c.Cell)
            << "height " << c.Height;
}

TEST(Font, OutlineHeightsFollowTheSignOfTheRequest) {
    for (int cell : {10, 20, 33}) {
        const TextMetrics& m = Font::Create({"Arial", cell})->Metrics();
        EXPECT_EQ(m.Height, cell) << "positive height is the cell";
    }
    for (int ch : {10, 20, 33}) {
        const TextMetrics& m = Font::Create({"Arial", -ch})->Metrics();
        // The cell includes the internal leading, so that is taken off before comparing with the
        // requested character height.
        EXPECT_EQ(m.Height - m.InternalLeading, ch) << "negative height is the character height";
    }
}

TEST(Font, GermanLettersHaveInkInEveryFace) {
    const char* faces[] = {"System",          "MS Sans Serif", "Small Fonts",
                           "Times New Roman", "Arial",         "Courier New"};
    const String letters = A("äÜß");
    for (const char* face : faces)
        for (bool bold : {false, true})
            for (int height : {-8, -11, -13, -20}) {
                const FontRef f = Font::Create({face, height, bold});
                // Where char is signed, codes above 127 would be negative; unsigned char keeps
                // them in 0 to 255 for the lookup and the message.
                for (unsigned char c : letters) {
                    const Glyph& g = f->GetGlyph(c);
                    EXPECT_TRUE(HasInk(g)) << face << " " << height << " char " << int(c);
                    EXPECT_GT(g.Advance, 0) << face << " char " << int(c);
                    // The mask holds one byte per pixel with no padding between rows.
                    EXPECT_EQ(g.Mask.size(), std::size_t(g.Width) * g.Height) << face;
                }
                EXPECT_FALSE(HasInk(f->GetGlyph(' '))) << face << ": a space has no ink";
            }
}

TEST(Font, UmlautDiffersFromItsBaseLetter) {
    // Proves the glyphs come from code page 1252 and not some other mapping of the bytes.
    for (const char* face : {"System", "MS Sans Serif", "Small Fonts", "Times New Roman"}) {
        const FontRef f = Font::Create({face, -13});
        const Glyph& plain = f->GetGlyph('a');
        const Glyph& umlaut = f->GetGlyph(0xE4);
        EXPECT_EQ(plain.Advance, umlaut.Advance) << face << ": same width as a";
        // The dots may change the bitmap or only the row where it starts, so a difference in
        // either is enough.
        EXPECT_TRUE(plain.Mask != umlaut.Mask || plain.Top != umlaut.Top) << face;
    }
}

TEST(Font, UnknownFacesFallBackToTheDefaultFace) {
    const FontRef unknown = Font::Create({"No Such Face 123", -13});
    const FontRef system = Font::Create({"System", -13});
    EXPECT_EQ(unknown->ActualFaceName(), "System");
    EXPECT_EQ(unknown->Metrics().Height, system->Metrics().Height);
    // An equal height alone could come from another face; the equal text width backs up the
    // reported name.
    EXPECT_EQ(unknown->TextWidth("Hallo"), system->TextWidth("Hallo"));
    EXPECT_EQ(unknown->Request().FaceName, "No Such Face 123") << "the request is kept";
    EXPECT_EQ(Font::Create({"", 0})->ActualFaceName(), "System") << "empty name";
}

TEST(Font, NearMatchesFindTheirFace) {
    struct Case {
        const char* Asked;
        const char* Used;
    };
    // Covers different letter case, a missing plural s, a longer name that starts with a known
    // face, and the old Windows names Tms Rmn and Helv.
    const Case cases[] = {{"small font", "Small Fonts"},  {"SYSTEM", "System"},
                          {"Tms Rmn", "Times New Roman"}, {"Arial Black", "Arial"},
                          {"courier new", "Courier New"}, {"Helv", "MS Sans Serif"}};
    for (const Case& c : cases)
        EXPECT_EQ(Font::Create({c.Asked, -13})->ActualFaceName(), c.Used) << c.Asked;
}

TEST(Font, CreateReturnsTheCachedFont) {
    const LogFont request{"Times New Roman", -13, true};
    EXPECT_EQ(Font::Create(request), Font::Create(request));
    // One pixel of height must give another font, so the height has to take part in the cache
    // lookup.
    EXPECT_NE(Font::Create(request), Font::Create({"Times New Roman", -14, true}));
    const Glyph* first = &Font::Create(request)->GetGlyph('Q');
    // Comparing addresses and not contents shows that the second lookup returns the stored glyph,
    // not a new equal one.
    EXPECT_EQ(first, &Font::Create(request)->GetGlyph('Q')) << "glyph kept";
}

TEST(Font, DefaultIsTheSystemFont) {
    const FontRef f = Font::Default();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ActualFaceName(), "System");
    EXPECT_EQ(f->Metrics().Height, 16);
    EXPECT_EQ(f, Font::Default());
}

TEST(Font, SynthesizedBoldWidensEveryCharacterByOne) {
    const FontRef plain = Font::Create({"MS Sans Serif", -11});
    const FontRef bold = Font::Create({"MS Sans Serif", -11, true});
    EXPECT_EQ(plain->Metrics().Overhang, 0);
    // The overhang is the width that synthesis adds, one pixel here, and it matches the growth of
    // each advance below.
    EXPECT_EQ(bold->Metrics().Overhang, 1);
    for (unsigned char c : A("iWß"))
        EXPECT_EQ(bold->GetGlyph(c).Advance, plain->GetGlyph(c).Advance + 1) << int(c);
    // The system font is bold by design: nothing is added.
    EXPECT_EQ(Font::Create({"System", -13, true})->Metrics().Overhang, 0);
    EXPECT_EQ(Font::Create({"System", -13, true})->TextWidth("Wo"),
              Font::Create({"System", -13})->TextWidth("Wo"));
}

TEST(Font, RealBoldAndItalicFacesAreUsedForOutlines) {
    const FontRef plain = Font::Create({"Times New Roman", -20});
    const FontRef bold = Font::Create({"Times New Roman", -20, true});
    const FontRef italic = Font::Create({"Times New Roman", -20, false, true});
    EXPECT_EQ(bold->Metrics().Overhang, 0) << "no synthesis";
    // Together with the zero overhang, the different mask shows that the bold shape was not made
    // by widening the plain one.
    EXPECT_NE(plain->GetGlyph('H').Mask, bold->GetGlyph('H').Mask);
    EXPECT_NE(plain->GetGlyph('H').Mask, italic->GetGlyph('H').Mask);
}

TEST(Font, ItalicBitmapFacesAreSheared) {
    const FontRef plain = Font::Create({"System", -13});
    const FontRef italic = Font::Create({"System", -13, false, true});
    // The shear moves one pixel for every two rows, so a cell of 16 gives (16 - 1) / 2 = 7.
    EXPECT_EQ(italic->Metrics().Overhang, (italic->Metrics().Height - 1) / 2);
    // Only the ink gets wider; the advance stays, so slanted text keeps the spacing of upright
    // text.
    EXPECT_EQ(italic->GetGlyph('l').Advance, plain->GetGlyph('l').Advance);
    EXPECT_GT(italic->GetGlyph('l').Width, plain->GetGlyph('l').Width);
}

TEST(Font, TextWidthIsTheSumOfAdvances) {
    for (const LogFont& lf : {LogFont{"MS Sans Serif", -11, true}, LogFont{"Arial", -13}}) {
        const FontRef f = Font::Create(lf);
        const std::string s = "Wie geht's?";
        int sum = 0;
        for (unsigned char c : s)
            sum += f->GetGlyph(c).MeasuredAdvance;
        // The sum uses MeasuredAdvance because Advance of a synthesized bold glyph is already one
        // larger than that of the plain glyph.
        EXPECT_EQ(f->TextWidth(s), sum) << lf.FaceName << ": the overhang left out";
        EXPECT_EQ(f->TextWidth(""), 0) << lf.FaceName;
    }
}

TEST(Font, ExtremeHeightsStayBounded) {
    // The smallest int has no positive counterpart, so a height cannot simply be negated to get
    // its size.
    for (int h :
         {std::numeric_limits<int>::min(), -100000, 100000, std::numeric_limits<int>::max()})
        for (const char* face : {"Arial", "System", "MS Sans Serif"}) {
            const FontRef f = Font::Create({face, h});
            ASSERT_TRUE(f) << face << " " << h;
            EXPECT_GT(f->Metrics().Height, 0) << face << " " << h;
            EXPECT_LE(f->Metrics().Height, 1024) << face << " " << h;
        }
    // Drawing a glyph must work at the bounded size too, not just the metrics.
    const Glyph& g = Font::Create({"Arial", std::numeric_limits<int>::min()})->GetGlyph('M');
    EXPECT_TRUE(HasInk(g));
}

TEST(Font, GlyphsSitInsideTheirCell) {
    // Bitmap glyphs fill the cell exactly; outline ink stays within a row or two of it.
    for (const LogFont& lf : {LogFont{"System", -13}, LogFont{"Small Fonts", -8},
                              LogFont{"Times New Roman", -13, true}, LogFont{"Courier New", -20}}) {
        const FontRef f = Font::Create(lf);
        const int cell = f->Metrics().Height;
        // The dotted capitals reach high in the cell, and g, j, y and the bar reach below the
        // baseline.
        for (unsigned char c : A("AgÄÜßjy|")) {
            const Glyph& g = f->GetGlyph(c);
            // Top counts from the upper edge of the cell, so one row may stick out on either side:
            // in a cell of 16, ink may cover rows -1 to 16.
            EXPECT_GE(g.Top, -1) << lf.FaceName << " " << int(c);
            EXPECT_LE(g.Top + g.Height, cell + 1) << lf.FaceName << " " << int(c);
        }
    }
}

} // namespace
} // namespace qx
