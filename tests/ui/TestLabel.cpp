/*
 * Checks the label by the pixels it shows and by the size it gives itself. InkOf does the main
 * work: it brings the screen up to date, scans the label for one colour and returns the bounding
 * box and count of the matching pixels, from which the tests judge alignment, wrapping, embossing
 * and the accelerator underline. Tests that need a fixed area switch AutoSize off before setting
 * the caption, because otherwise the label would resize to its text.
 */
#include "support/UiFixture.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/Font.h"
#include "ui/Label.h"

#include <algorithm>

namespace qx::test {
namespace {

class LabelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(160, 80);
        Lbl = new TLabel(Form);
        Lbl->SetParent(Form);
        Lbl->SetBounds(10, 10, 100, 40);
        Pump();
        // Later size checks compare with this canvas's measurements, so it has to use the label's
        // font.
        Lbl->Canvas()->SetFont(Lbl->Font());
        LineHeight = Lbl->Canvas()->TextHeight("W");
    }
    TColor At(int x, int y) { return ColorShown(Lbl, x, y); }
    // The start values lie outside the scanned area, so the first match replaces all four edges.
    // With no match Count stays 0 and the edges mean nothing, so check Count before relying on
    // them.
    struct Ink {
        int Left = 1 << 20, Right = -1, Top = 1 << 20, Bottom = -1;
        int Count = 0;
    };
    // Where pixels of `color` lie inside the label.
    Ink InkOf(TColor color = ColorToRGB(clWindowText)) {
        // The pixels are read from the composed screen, so pending painting has to be done first
        // or the scan would see the label as it was before the last setter.
        Pump();
        System().Compose();
        Ink ink;
        for (int y = 0; y < Lbl->Height(); ++y)
            for (int x = 0; x < Lbl->Width(); ++x)
                if (At(x, y) == color) {
                    ink.Left = std::min(ink.Left, x);
                    ink.Right = std::max(ink.Right, x);
                    ink.Top = std::min(ink.Top, y);
                    ink.Bottom = std::max(ink.Bottom, y);
                    ++ink.Count;
                }
        return ink;
    }

    TForm* Form = nullptr;
    TLabel* Lbl = nullptr;
    int LineHeight = 0;
};

TEST_F(LabelTest, AlignmentPlacesTheInk) {
    Lbl->SetAutoSize(false);
    Lbl->SetCaption("Abc");
    struct Case {
        TAlignment Alignment;
        int MinLeft, MaxLeft, MinRight, MaxRight;
    };
    // The ranges are in pixels of a label 100 wide, whose last column is 99. They are loose
    // because the exact ink depends on the glyphs: right-aligned text must end in columns 95 to
    // 99, centred text must start in 25 to 50 and end in 50 to 75.
    const Case cases[] = {
        {taLeftJustify, 0, 3, 0, 60},
        {taRightJustify, 40, 99, 95, 99},
        {taCenter, 25, 50, 50, 75},
    };
    for (const Case& c : cases) {
        Lbl->SetAlignment(c.Alignment);
        const Ink ink = InkOf();
        ASSERT_GT(ink.Count, 0) << "text drawn, alignment " << c.Alignment;
        EXPECT_GE(ink.Left, c.MinLeft) << "alignment " << c.Alignment;
        EXPECT_LE(ink.Left, c.MaxLeft) << "alignment " << c.Alignment;
        EXPECT_GE(ink.Right, c.MinRight) << "alignment " << c.Alignment;
        EXPECT_LE(ink.Right, c.MaxRight) << "alignment " << c.Alignment;
    }
}

TEST_F(LabelTest, WordWrapBreaksAtWordsWithinTheWidth) {
    Lbl->SetAutoSize(false);
    Lbl->SetHeight(70);
    Lbl->SetCaption("Ampel ist auch Komponente");
    Ink one = InkOf();
    // Rows count from 0, so the first line covers 0 to LineHeight - 1, and ink at LineHeight or
    // lower means a second line.
    EXPECT_LT(one.Bottom, LineHeight) << "without WordWrap one line";
    Lbl->SetWordWrap(true);
    Ink wrapped = InkOf();
    EXPECT_GE(wrapped.Bottom, LineHeight) << "more lines in 100 pixels";
    EXPECT_LE(wrapped.Right, 99) << "nothing beyond the width";
}

TEST_F(LabelTest, AutoSizeFollowsTheText) {
    ASSERT_TRUE(Lbl->AutoSize());
    Lbl->SetCaption("Interval");
    const int w = Lbl->Canvas()->TextWidth("Interval");
    EXPECT_EQ(Lbl->Width(), w);
    EXPECT_EQ(Lbl->Height(), LineHeight);
    Lbl->SetCaption("");
    EXPECT_EQ(Lbl->Height(), LineHeight) << "an empty caption stays a line high";
    Lbl->SetAlignment(taRightJustify);
    Lbl->SetCaption("Interval");
    const int right = Lbl->Left() + Lbl->Width();
    Lbl->SetCaption("I");
    EXPECT_EQ(Lbl->Left() + Lbl->Width(), right) << "a right-aligned label keeps its right edge";
    Lbl->SetAlignment(taLeftJustify);
    // The order matters: with AutoSize off the width of 60 stays as set, and WordWrap must be on
    // before AutoSize returns, or the label would take the width of its text instead.
    Lbl->SetAutoSize(false);
    Lbl->SetWidth(60);
    Lbl->SetWordWrap(true);
    Lbl->SetAutoSize(true);
    Lbl->SetCaption("eins zwei drei vier");
    EXPECT_EQ(Lbl->Width(), 60) << "word wrap keeps the width";
    EXPECT_GT(Lbl->Height(), LineHeight) << "and takes the lines' height";
}

TEST_F(LabelTest, ColorFollowsTheParentUnlessSet) {
    Lbl->SetCaption("x");
    Pump();
    EXPECT_EQ(Lbl->Color(), Form->Color());
    System().Compose();
    // The bottom right pixel serves as background, since the small x is not expected to reach it.
    // The position stays valid below because a new colour does not change the size.
    const int x = Lbl->Width() - 1, y = Lbl->Height() - 1;
    EXPECT_EQ(At(x, y), ColorToRGB(Form->Color())) << "background in the parent's colour";
    Lbl->SetColor(clRed);
    EXPECT_FALSE(Lbl->ParentColor());
    // At reads the screen as it stands, unlike InkOf, so the repaint and the composing have to be
    // asked for here.
    Pump();
    System().Compose();
    EXPECT_EQ(At(x, y), ColorToRGB(clRed)) << "an own colour fills the label";
}

TEST_F(LabelTest, DisabledTextIsEmbossedGrey) {
    // The fixed size leaves room for the light copy, which reaches one column and one row further
    // than the grey text.
    Lbl->SetAutoSize(false);
    Lbl->SetCaption("Abc");
    Lbl->SetEnabled(false);
    EXPECT_EQ(InkOf().Count, 0) << "no black ink";
    const Ink shadow = InkOf(ColorToRGB(clBtnShadow));
    const Ink light = InkOf(ColorToRGB(clBtnHighlight));
    EXPECT_GT(shadow.Count, 0) << "grey text";
    EXPECT_GT(light.Count, 0) << "with its light copy";
    EXPECT_EQ(light.Right, shadow.Right + 1) << "one pixel right of it";
    EXPECT_EQ(light.Bottom, shadow.Bottom + 1) << "and one pixel below";
}

TEST_F(LabelTest, AcceleratorIsUnderlinedAndFocusesTheFocusControl) {
    Lbl->SetCaption("Ab");
    const Ink plain = InkOf();
    // The letters are the same as before, so extra ink can only come from the underline.
    Lbl->SetCaption("&Ab");
    const Ink marked = InkOf();
    EXPECT_GT(marked.Count, plain.Count) << "the underline adds ink";
    EXPECT_EQ(Lbl->Width(), Lbl->Canvas()->TextWidth("Ab")) << "the & itself is not shown";

    auto* box = new TCheckBox(Form);
    box->SetParent(Form);
    box->SetBounds(10, 50, 80, 20);
    Lbl->SetFocusControl(box);
    Pump();
    // Without this check the test could pass merely because the box already had the focus.
    ASSERT_FALSE(box->Focused());
    // Alt is held down around the A and released afterwards, so the key arrives as an accelerator
    // and not as plain typing.
    System().InjectKey(VK_MENU, true);
    Key('A');
    System().InjectKey(VK_MENU, false);
    Pump();
    EXPECT_TRUE(box->Focused()) << "Alt+A gave the focus to the FocusControl";
    EXPECT_FALSE(box->Checked()) << "without clicking it";
    // The label holds a pointer to the box, which would dangle if it were not cleared when the box
    // is destroyed.
    delete box;
    EXPECT_EQ(Lbl->FocusControl(), nullptr) << "a freed FocusControl is forgotten";
}

} // namespace
} // namespace qx::test
