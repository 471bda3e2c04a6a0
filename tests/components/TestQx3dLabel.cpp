/*
 * Tests the relief label by the pixels it leaves on the screen. The fixture shows a teal form,
 * NewLabel puts a label on it and lets it paint, and Shot copies the label's area from the
 * composed screen. InkOf then finds where one colour lies, so tests can compare edges, lines and
 * copies without knowing the shapes of the glyphs. Where exact shapes matter, FlatMask draws the
 * same caption independently as a reference. Rows are divided into text lines with CellHeight,
 * counted from the first row inside the frame.
 */
#include "components/Qx3dlbl.h"

#include "backends/headless/HeadlessBackend.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace qx::test {
namespace {

// Must differ from the red, white and grey that the labels draw with, or background would be
// counted as ink.
constexpr TColor FormColour = clTeal;

// The label's pixels as the screen shows them.
struct Picture {
    int W = 0, H = 0;
    std::vector<TColor> Pixels;
    TColor At(int x, int y) const {
        // Tests look at neighbours of ink, which may lie outside the picture; -1 makes such a
        // comparison fail instead of reading outside the vector.
        if (x < 0 || y < 0 || x >= W || y >= H) return -1;
        return Pixels[std::size_t(y * W + x)];
    }
};

// Where one colour lies: its bounding box, and its points in reading order.
struct Ink {
    std::vector<TPoint> Points;
    // These start values remain when the colour is not found, so the bounds mean something only if
    // Empty() is false.
    int MinX = INT_MAX, MinY = INT_MAX, MaxX = INT_MIN, MaxY = INT_MIN;
    bool Empty() const { return Points.empty(); }
};

// Searches the rows from fromY up to, but not including, toY, both limited to the picture. Reading
// order matters to callers: the first point is the leftmost of the top row, the last one the
// rightmost of the bottom row.
Ink InkOf(const Picture& p, TColor c, int fromY = 0, int toY = INT_MAX) {
    Ink ink;
    for (int y = std::max(0, fromY); y < std::min(p.H, toY); ++y)
        for (int x = 0; x < p.W; ++x)
            if (p.At(x, y) == c) {
                ink.Points.push_back({x, y});
                ink.MinX = std::min(ink.MinX, x);
                ink.MaxX = std::max(ink.MaxX, x);
                ink.MinY = std::min(ink.MinY, y);
                ink.MaxY = std::max(ink.MaxY, y);
            }
    return ink;
}

class Qx3dLabelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewFormAt(Bounds(100, 100, 420, 320), false);
        Form->SetColor(FormColour);
        Form->Show();
        Pump();
    }

    // Frame, spacing and font keep their defaults: raised, one pixel, red. The form owns the
    // label. Each one lands at (10, 10), so a test deletes its label before it makes the next at
    // the same place.
    TQx3dLabel* NewLabel(const String& caption, int w, int h, TPanelBevel relief = bvRaised,
                         dtFormat alignment = dtCenter) {
        auto* l = new TQx3dLabel(Form);
        l->SetBounds(10, 10, w, h);
        l->SetCaption(caption);
        l->SetCaptionStyle(relief);
        l->SetAlignment(alignment);
        l->SetParent(Form);
        Pump();
        return l;
    }

    // Reads the screen and not the label itself, so a part of the label that the form clips shows
    // whatever else is there. The pixels are pushed row by row, as Picture::At expects them.
    Picture Shot(TControl* c) {
        TControlCanvas::FreeDeviceContexts();
        System().Compose();
        Picture p{c->Width(), c->Height(), {}};
        const TPoint o = c->ClientToScreen({0, 0});
        for (int y = 0; y < p.H; ++y)
            for (int x = 0; x < p.W; ++x)
                p.Pixels.push_back(PixelToColor(System().Screen().GetPixel(o.X + x, o.Y + y)));
        return p;
    }

    // The caption drawn flat, black on white, where the label's text rectangle is: the ink of
    // the top copy.
    static std::vector<bool> FlatMask(TQx3dLabel* l) {
        TBitmap ref;
        ref.SetSize(l->Width(), l->Height());
        TCanvas* c = ref.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect({0, 0, l->Width(), l->Height()});
        c->SetFont(l->Font());
        c->Font()->SetColor(clBlack);
        c->Handle()->SetBkMode(TRANSPARENT);
        c->Handle()->SetTextCharacterExtra(l->CaptionSpacing());
        TRect r{0, 0, l->Width(), l->Height()};
        // A frame takes one pixel on each side: an 80 x 40 label has its text in {1, 1, 79, 39}.
        if (l->BorderStyle() != bvNone) r = {1, 1, l->Width() - 1, l->Height() - 1};
        // Indexed by the dtFormat value, so the entries have to stay in the order of that
        // enumeration.
        const unsigned flags[] = {DT_CENTER, DT_LEFT, DT_RIGHT};
        c->Handle()->DrawText(TQx3dLabel::LineBrokenText(l->Caption()), r,
                              flags[l->Alignment()] | DT_WORDBREAK);
        std::vector<bool> mask;
        for (int y = 0; y < l->Height(); ++y)
            for (int x = 0; x < l->Width(); ++x)
                mask.push_back(ref.Image().GetPixel(x, y) == ColorToPixel(clBlack));
        return mask;
    }

    // Height of one text line in the label's font. With a frame, line n (from 0) covers the rows
    // from 1 + n * cell up to 1 + (n + 1) * cell, exclusive.
    int CellHeight(TQx3dLabel* l) {
        TBitmap b;
        b.Canvas()->SetFont(l->Font());
        return b.Canvas()->TextHeight("Hm");
    }

    TForm* Form = nullptr;
};

TEST_F(Qx3dLabelTest, NewLabelIsARedEmbossedCaptionInARaisedFrameInItsParentsColour) {
    auto* fresh = new TQx3dLabel(Form);
    EXPECT_EQ(fresh->Width(), 170);
    EXPECT_EQ(fresh->Height(), 45);
    // rfind with position 0 tests only the beginning, so anything after the prefix is accepted.
    EXPECT_EQ(fresh->Caption().rfind("Qx3DLabel", 0), 0u) << fresh->Caption();
    EXPECT_EQ(fresh->BorderStyle(), bvRaised);
    EXPECT_EQ(fresh->CaptionStyle(), bvRaised);
    EXPECT_EQ(fresh->CaptionSpacing(), 1);
    EXPECT_EQ(fresh->Alignment(), dtCenter);
    EXPECT_EQ(fresh->Font()->Color(), clRed);
    EXPECT_EQ(fresh->Font()->Size(), 15);
    EXPECT_FALSE(fresh->ParentFont()) << "its own font";
    fresh->SetBounds(10, 10, 170, 45);
    fresh->SetParent(Form);
    Pump();
    EXPECT_EQ(fresh->Color(), FormColour) << "follows the parent";
    const Picture p = Shot(fresh);
    EXPECT_EQ(p.At(0, 0), clWhite) << "raised frame";
    EXPECT_EQ(p.At(0, 44), clWhite) << "bottom-left corner in the light colour";
    EXPECT_EQ(p.At(169, 0), clGray) << "top-right corner in the dark colour";
    EXPECT_EQ(p.At(169, 44), clGray);
    EXPECT_EQ(p.At(1, 43), FormColour) << "background";
    EXPECT_FALSE(InkOf(p, clRed).Empty()) << "red top copy";
    EXPECT_FALSE(InkOf(p, clWhite, 1, 44).Empty()) << "light copies";
    EXPECT_FALSE(InkOf(p, clGray, 1, 44).Empty()) << "dark copies";
}

// Rebuilds each pixel inside the frame from the flat mask and compares it with the screen. For the
// flat style both relief colours equal the form's colour, so only the red copy may show.
TEST_F(Qx3dLabelTest, ReliefCopiesLieAroundTheTopCopy) {
    const struct {
        TPanelBevel Relief;
        TColor Light, Dark;
        const char* What;
    } cases[] = {
        {bvRaised, clWhite, clGray, "embossed"},
        {bvLowered, clGray, clWhite, "engraved"},
        {bvNone, FormColour, FormColour, "flat"},
    };
    for (const auto& c : cases) {
        TQx3dLabel* l = NewLabel("Hm", 80, 40, c.Relief);
        const Picture p = Shot(l);
        const std::vector<bool> m = FlatMask(l);
        auto inM = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < p.W && y < p.H && m[std::size_t(y * p.W + x)];
        };
        // Light at (-1, 0) and (-1, -1), dark at (0, +1) and (+1, 0), in that order, the top
        // copy last.
        int wrong = 0;
        for (int y = 1; y < p.H - 1; ++y) {
            for (int x = 1; x < p.W - 1; ++x) {
                TColor want = FormColour;
                // The drawing order read backwards: what is drawn last wins, so red is asked
                // first, then dark, then light. Offsets turn round as well: the copy shifted by
                // (+1, 0) colours (x, y) if the mask has ink at (x - 1, y).
                if (inM(x, y))
                    want = clRed;
                else if (inM(x, y - 1) || inM(x - 1, y))
                    want = c.Dark;
                else if (inM(x + 1, y) || inM(x + 1, y + 1))
                    want = c.Light;
                // Counts every wrong pixel but reports only the first three, which keeps a shifted
                // caption from flooding the output.
                if (p.At(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << c.What << ": pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << c.What;
        const Ink top = InkOf(p, clRed);
        ASSERT_FALSE(top.Empty()) << c.What;
        // No red ink comes before the first point or after the last in reading order. The
        // neighbours tested here can therefore not be covered by the top copy, and the first
        // point's two cannot be covered by a dark copy either.
        const TPoint first = top.Points.front(), last = top.Points.back();
        EXPECT_EQ(p.At(first.X - 1, first.Y), c.Light) << c.What << ": left of the first ink";
        EXPECT_EQ(p.At(first.X - 1, first.Y - 1), c.Light) << c.What << ": up and left of it";
        EXPECT_EQ(p.At(last.X + 1, last.Y), c.Dark) << c.What << ": right of the last ink";
        EXPECT_EQ(p.At(last.X, last.Y + 1), c.Dark) << c.What << ": below it";
        delete l;
    }
}

TEST_F(Qx3dLabelTest, CaretCapitalMBreaksTheLineAndCaretSmallMDoesNot) {
    TQx3dLabel* broken = NewLabel("Hm^MHm", 160, 80, bvNone);
    const int cell = CellHeight(broken);
    const Picture two = Shot(broken);
    // The first band covers one cell from row 1, the second everything below it. Relief bvNone
    // leaves nothing but the caption itself.
    const Ink line1 = InkOf(two, clRed, 1, 1 + cell), line2 = InkOf(two, clRed, 1 + cell);
    EXPECT_FALSE(line1.Empty());
    EXPECT_FALSE(line2.Empty()) << "second line below the first";
    EXPECT_EQ(line1.MaxX - line1.MinX, line2.MaxX - line2.MinX) << "the same word on each line";
    delete broken;

    TQx3dLabel* plain = NewLabel("Hm^mHm", 160, 80, bvNone);
    const Picture one = Shot(plain);
    EXPECT_TRUE(InkOf(one, clRed, 1 + cell).Empty()) << "one line only";
    const Ink wide = InkOf(one, clRed);
    // All six characters stand on one line here, two words with "^m" between them, so the ink must
    // be wider than two words alone.
    EXPECT_GT(wide.MaxX - wide.MinX, 2 * (line1.MaxX - line1.MinX)) << "the caret and m drawn";
}

// The pair is line feed first, then carriage return. "^^MM" shows that a caret not followed by M
// is kept and that the search goes on at the next character: "^", the break, "M". A caret at the
// very end stays too.
TEST_F(Qx3dLabelTest, LineBreakMarksBecomeLineFeedAndCarriageReturn) {
    const struct {
        const char* Caption;
        String Text;
    } cases[] = {
        {"A^MB", "A\n\rB"}, {"A^M", "A\n\r"}, {"^M^M", "\n\r\n\r"}, {"^^MM", "^\n\rM"},
        {"a^mb", "a^mb"},   {"", ""},         {"^", "^"},           {"M^", "M^"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQx3dLabel::LineBrokenText(c.Caption), c.Text) << c.Caption;
}

TEST_F(Qx3dLabelTest, EachLineIsAlignedOnItsOwnAtTheTop) {
    const int w = 200;
    struct Lines {
        Ink First, Second;
    };
    auto lines = [&](dtFormat a) {
        TQx3dLabel* l = NewLabel("Hm^MHmHmHm", w, 70, bvNone, a);
        // Spacing is added after the last character of a line as well; 0 keeps that blank pixel
        // out of the comparison at the right edge.
        l->SetCaptionSpacing(0);
        Pump();
        const int cell = CellHeight(l);
        const Picture p = Shot(l);
        Lines r{InkOf(p, clRed, 0, 1 + cell), InkOf(p, clRed, 1 + cell)};
        EXPECT_LT(r.First.MinY, 1 + cell / 2) << "the text starts at the top";
        delete l;
        return r;
    };
    const Lines left = lines(dtLeft), centre = lines(dtCenter), right = lines(dtRight);
    // Both lines begin with H and end with m, so equal text edges give equal ink edges.
    EXPECT_EQ(left.First.MinX, left.Second.MinX) << "left edges together";
    EXPECT_LT(left.First.MinX, 5) << "at the left";
    EXPECT_EQ(right.First.MaxX, right.Second.MaxX) << "right edges together";
    EXPECT_GT(right.First.MaxX, w - 6) << "at the right";
    // MinX + MaxX is twice the centre. A difference of 2 allows one pixel between the lines, and
    // the 4 below allows two pixels from the middle of the label, since w is twice its centre.
    EXPECT_LE(std::abs((centre.First.MinX + centre.First.MaxX) -
                       (centre.Second.MinX + centre.Second.MaxX)),
              2)
        << "centres together";
    EXPECT_LE(std::abs(centre.First.MinX + centre.First.MaxX - w), 4) << "in the middle";
    EXPECT_LT(left.First.MinX, centre.First.MinX);
    EXPECT_LT(centre.First.MinX, right.First.MinX);
}

TEST_F(Qx3dLabelTest, LongCaptionsWrapAtWordsAndAreCutAtTheBottom) {
    const String words = "Hm Hm Hm Hm Hm Hm Hm Hm Hm Hm";
    TQx3dLabel* tall = NewLabel(words, 90, 200, bvNone, dtLeft);
    const int cell = CellHeight(tall);
    const Picture p = Shot(tall);
    EXPECT_FALSE(InkOf(p, clRed, 1 + 2 * cell, 1 + 3 * cell).Empty()) << "a third line";
    EXPECT_LT(InkOf(p, clRed).MaxX, 89) << "no line beyond the width";
    delete tall;

    // Room for one line and the beginning of a second, which has to be cut. The text rectangle
    // ends one row above the frame's bottom row.
    TQx3dLabel* low = NewLabel(words, 90, cell + 6, bvNone, dtLeft);
    const Picture cut = Shot(low);
    EXPECT_EQ(InkOf(cut, clRed).MaxY < low->Height() - 1, true)
        << "nothing below the text rectangle";
    // Starts at 1 because the bottom-left corner belongs to the light left edge.
    for (int x = 1; x < low->Width(); ++x)
        ASSERT_EQ(cut.At(x, low->Height() - 1), clGray) << "the frame's bottom row is whole";
}

TEST_F(Qx3dLabelTest, CaptionSpacingAddsPixelsAfterEveryCharacter) {
    auto inkWidth = [&](const String& caption, Byte spacing) {
        TQx3dLabel* l = NewLabel(caption, 170, 40, bvNone, dtLeft);
        l->SetCaptionSpacing(spacing);
        Pump();
        const Ink ink = InkOf(Shot(l), clRed);
        delete l;
        // One less than the width in pixels, which cancels out since the callers only compare
        // results.
        return ink.MaxX - ink.MinX;
    };
    EXPECT_EQ(inkWidth("Hm", 1) - inkWidth("Hm", 0), 1) << "one pixel between the two letters";
    // Three letters have two gaps between them, 2 * 3 = 6; the spacing after the last letter
    // leaves no ink.
    EXPECT_EQ(inkWidth("Hmm", 3) - inkWidth("Hmm", 0), 6);
    EXPECT_EQ(inkWidth("Hm", 255), inkWidth("H", 0)) << "the m lands 255 pixels on, outside";
}

TEST_F(Qx3dLabelTest, WithoutAFrameTheTextStartsAtTheFirstPixel) {
    TQx3dLabel* framed = NewLabel("Hm", 80, 40, bvNone, dtLeft);
    const Ink inset = InkOf(Shot(framed), clRed);
    framed->SetBorderStyle(bvNone);
    Pump();
    const Picture p = Shot(framed);
    const Ink bare = InkOf(p, clRed);
    // The text rectangle starts at (1, 1) with a frame and at (0, 0) without one, so all ink moves
    // up and left by one pixel.
    EXPECT_EQ(bare.MinX, inset.MinX - 1);
    EXPECT_EQ(bare.MinY, inset.MinY - 1);
    EXPECT_EQ(p.At(0, 0), FormColour) << "no frame";
    EXPECT_EQ(p.At(79, 39), FormColour);

    framed->SetBorderStyle(bvLowered);
    Pump();
    const Picture lowered = Shot(framed);
    EXPECT_EQ(lowered.At(0, 0), clGray) << "lowered frame: dark top and left";
    EXPECT_EQ(lowered.At(79, 39), clWhite);
    EXPECT_EQ(InkOf(lowered, clRed).MinX, inset.MinX);
}

TEST_F(Qx3dLabelTest, APartlyHiddenLabelFramesItsVisiblePart) {
    TQx3dLabel* l = NewLabel("Hm", 170, 45, bvNone);
    // The columns 0 to 19 are now left of the form's client area. Picture coordinates still count
    // from the label's own edge, so the first visible column is 20.
    l->SetLeft(-20);
    Pump();
    const Picture p = Shot(l);
    EXPECT_EQ(p.At(20, 20), clWhite) << "the frame's left edge at the first visible column";
    EXPECT_EQ(p.At(21, 20), FormColour) << "background right of it";
    EXPECT_EQ(p.At(100, 0), clWhite) << "top edge";
    EXPECT_EQ(p.At(169, 20), clGray) << "right edge";
}

TEST_F(Qx3dLabelTest, SettersInvalidateWithoutComparing) {
    TQx3dLabel* l = NewLabel("Hm", 80, 40);
    TRect r;
    // The label's repaints are looked for in the form's update region, and the rectangle is in the
    // form's coordinates. The region must be empty before each setter, hence the Pump between the
    // checks.
    ASSERT_FALSE(GetUpdateRect(Form->Handle(), &r));
    l->SetCaption("Hm");
    EXPECT_TRUE(GetUpdateRect(Form->Handle(), &r)) << "the same caption repaints";
    EXPECT_EQ(r, l->BoundsRect());
    Pump();
    l->SetCaptionSpacing(l->CaptionSpacing());
    EXPECT_TRUE(GetUpdateRect(Form->Handle(), &r));
    Pump();
    l->SetCaption(String(300, 'x'));
    EXPECT_EQ(l->Caption().size(), 255u) << "a short string";
}

TEST_F(Qx3dLabelTest, LoadsTheDemoLabelWithItsWrappedLines) {
    // The reader finds the class by the name in the description, so it has to be registered before
    // ReadComponent.
    RegisterClass(TQx3dLabel::StaticClassInfo());
    ReadComponent(Form,
                  "object Form1: TForm\n"
                  "  object Qx3dLabel1: TQx3dLabel\n"
                  "    Left = 8\n    Top = 8\n    Width = 257\n    Height = 121\n"
                  "    Caption = 'Qx3DLabel - Schrift mit^MRelief und Rahmen'\n"
                  "    BorderStyle = bvRaised\n    CaptionStyle = bvRaised\n"
                  "    CaptionSpacing = 1\n    Font.Color = clRed\n    Font.Height = -32\n"
                  "    Font.Name = 'Times New Roman'\n    Font.Style = [fsBold]\n"
                  "    ShowHint = True\n    Alignment = dtCenter\n"
                  "  end\n"
                  "end\n",
                  "Extra.dfm");
    auto* l = dynamic_cast<TQx3dLabel*>(Form->FindComponent("Qx3dLabel1"));
    ASSERT_NE(l, nullptr);
    Pump();
    EXPECT_EQ(l->Font()->Height(), -32);
    EXPECT_EQ(l->Color(), FormColour) << "Color not in the description: the parent's";
    const int cell = CellHeight(l);
    const Picture p = Shot(l);
    // Both lines of the caption are wider than the label and wrap; the fourth line of text
    // starts inside the label and is cut off at its text rectangle.
    for (int line = 0; line < 4; ++line) {
        const Ink ink = InkOf(p, clRed, 1 + line * cell, 1 + (line + 1) * cell);
        EXPECT_FALSE(ink.Empty()) << "line " << line + 1;
    }
    // The label is 121 high and its text rectangle ends before row 120, so 119 is the last row
    // that ink can reach. Ink exactly there shows that the fourth line is cut and not left out.
    EXPECT_EQ(InkOf(p, clRed).MaxY, l->Height() - 2) << "cut at the frame";
    UnRegisterClass(TQx3dLabel::StaticClassInfo());
}

} // namespace
} // namespace qx::test
