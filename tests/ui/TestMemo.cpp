/*
 * Checks how the memo control lays out, paints and stores its lines. The fixture places a memo on
 * a small form and measures the height of a text row, and the drawing tests count pixels of a
 * given colour within such rows. Others check the text, the change event and loading from a form
 * description, for which a small form class with a bound field is declared.
 */
#include "support/UiFixture.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/FormReader.h"
#include "ui/Memo.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <string>

namespace qx::test {
namespace {

// Target for the loading test. The component named Memo1 in the description ends up in the member
// of that name.
class TMemoForm : public TForm {
public:
    explicit TMemoForm(TComponent* owner) : TForm(owner) {}
    QX_DECLARE_CLASSINFO
    TMemo* Memo1 = nullptr;
};

// Ties the name "Memo1" to the member so that the reader can fill it in. The static object is
// built on the first call and shared by later ones.
const TClassInfo& TMemoForm::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TMemoForm, TForm>("TMemoForm").Field("Memo1", &TMemoForm::Memo1).Build();
    return info;
}

class MemoTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(160, 100);
        Memo = new TMemo(Form);
        Memo->SetParent(Form);
        Memo->SetBounds(10, 10, 120, 80);
        Pump();
        // The canvas must have the memo's font before measuring; otherwise LineHeight could belong
        // to another font and the row ranges used by the tests would not match the painted rows.
        Memo->Canvas()->SetFont(Memo->Font());
        LineHeight = Memo->Canvas()->TextHeight("W");
    }
    // Pixels of `color` in the rows top..bottom of the memo's text area.
    int InkIn(int top, int bottom, TColor color = ColorToRGB(clWindowText)) {
        Pump();
        System().Compose();
        const TRect area = Memo->TextRect();
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                n += ColorShown(Memo, x, y) == color;
        return n;
    }

    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
    int LineHeight = 0;
};

TEST_F(MemoTest, LinesAreDrawnTopToBottom) {
    Memo->Lines()->Add("Eine");
    Memo->Lines()->Add("");
    Memo->Lines()->Add("drei");
    const int top = Memo->TextRect().Top;
    EXPECT_GT(InkIn(top, top + LineHeight), 0) << "first line";
    // The empty line has to occupy a full row. If it were skipped, "drei" would move up and leave
    // ink here.
    EXPECT_EQ(InkIn(top + LineHeight, top + 2 * LineHeight), 0) << "the empty line";
    EXPECT_GT(InkIn(top + 2 * LineHeight, top + 3 * LineHeight), 0) << "third line below it";
    EXPECT_EQ(InkIn(top + 3 * LineHeight, Memo->TextRect().Bottom), 0) << "nothing further";
}

TEST_F(MemoTest, PaintsOnlyTheLinesInThePaintedPart) {
    for (int i = 0; i < 2000; ++i)
        Memo->Lines()->Add("Zeile " + std::to_string(i));
    Pump();
    const TRect area = Memo->TextRect();
    // Rounds up, because a partly visible last row is painted too. An area 74 high with rows of 16
    // would give (74 + 15) / 16 = 5.
    const int rows = (area.Height() + LineHeight - 1) / LineHeight;
    EXPECT_EQ(Memo->PaintedLines(), rows) << "the rows the text area shows, of 2000";
    const int before = InkIn(area.Bottom - 6, area.Bottom);
    EXPECT_GT(before, 0) << "the last visible row has ink";
    // Only the bottom rows painted again: one line, and the same pixels as before.
    TRect bottom{0, area.Bottom - 6, Memo->Width(), area.Bottom};
    // The strip is 6 pixels high and lies within the last visible row, so a single line needs
    // painting although 2000 exist.
    InvalidateRect(Memo->Handle(), &bottom, true);
    Pump();
    EXPECT_EQ(Memo->PaintedLines(), 1) << "the line at the bottom only";
    // An equal pixel count shows that a partial paint puts the line where the full paint had put
    // it.
    EXPECT_EQ(InkIn(area.Bottom - 6, area.Bottom), before) << "drawn where a full paint draws it";
    Memo->SetWordWrap(false);
    // Switching the wrapping off repaints the memo. That paint must be over before the strip is
    // invalidated, or the two would merge and the count would not be 1.
    Pump();
    InvalidateRect(Memo->Handle(), &bottom, true);
    Pump();
    EXPECT_EQ(Memo->PaintedLines(), 1) << "without wrapping too";
}

TEST_F(MemoTest, LongLinesWrapAtWords) {
    Memo->Lines()->Add("besteht, kann automatisch oder kontrolliert ");
    const int top = Memo->TextRect().Top;
    EXPECT_GT(InkIn(top + LineHeight, top + 2 * LineHeight), 0) << "wrapped onto a second row";
    // The existing line is laid out again without being added anew, so the second row becomes
    // empty.
    Memo->SetWordWrap(false);
    EXPECT_EQ(InkIn(top + LineHeight, top + 2 * LineHeight), 0) << "one row without wrapping";
}

TEST_F(MemoTest, DisabledTextIsGrey) {
    Memo->Lines()->Add("Animations-Sequenzen");
    const int top = Memo->TextRect().Top;
    Memo->SetEnabled(false);
    // InkIn counts the normal text colour by default. Zero here and grey below together show that
    // the text is drawn in the other colour, not left out.
    EXPECT_EQ(InkIn(top, top + LineHeight), 0) << "no black text";
    EXPECT_GT(InkIn(top, top + LineHeight, ColorToRGB(clGrayText)), 0) << "grey text";
}

// The frame consists of two lines, each one pixel wide, with different colours at the top left and
// the bottom right. Without Ctl3D there is a single line, so pixel (1, 1) already shows the
// background.
TEST_F(MemoTest, SunkenFrameOnTheWindowColour) {
    Pump();
    System().Compose();
    const int w = Memo->Width(), h = Memo->Height();
    EXPECT_EQ(ColorShown(Memo, 0, 0), ColorToRGB(clBtnShadow)) << "outer line, top left";
    EXPECT_EQ(ColorShown(Memo, 1, 1), ColorToRGB(clWindowFrame)) << "inner line, top left";
    EXPECT_EQ(ColorShown(Memo, w - 1, h - 1), ColorToRGB(clBtnHighlight))
        << "outer line, bottom right";
    EXPECT_EQ(ColorShown(Memo, w - 2, h - 2), ColorToRGB(clBtnFace)) << "inner line, bottom right";
    EXPECT_EQ(ColorShown(Memo, w / 2, h / 2), ColorToRGB(clWindow)) << "inside";
    Memo->SetCtl3D(false);
    Pump();
    System().Compose();
    EXPECT_EQ(ColorShown(Memo, 0, 0), ColorToRGB(clWindowFrame)) << "flat: one black line";
    EXPECT_EQ(ColorShown(Memo, 1, 1), ColorToRGB(clWindow));
}

TEST_F(MemoTest, TextIsTheLinesWithLineBreaks) {
    int changes = 0;
    Memo->OnChange = [&](TObject*) { ++changes; };
    Memo->SetText("eins\r\nzwei\ndrei");
    ASSERT_EQ(Memo->Lines()->Count(), 3);
    EXPECT_EQ(Memo->Lines()->Strings(2), "drei");
    EXPECT_EQ(Memo->Text(), "eins\r\nzwei\r\ndrei\r\n");
    // Setting three lines at once counts as one change, and so does clearing them.
    EXPECT_EQ(changes, 1);
    Memo->Lines()->Clear();
    EXPECT_EQ(Memo->Text(), "");
    EXPECT_EQ(changes, 2);
}

TEST_F(MemoTest, LinesComeFromTheFormDescription) {
    RegisterFrameworkClasses();
    TMemoForm* f = nullptr;
    Application()->CreateForm(f);
    ReadComponent(f,
                  "object MemoForm: TMemoForm\n"
                  "  object Memo1: TMemo\n"
                  "    Left = 8\n    Top = 8\n    Width = 193\n    Height = 149\n"
                  "    Enabled = False\n"
                  "    Lines.Strings = (\n"
                  "      'Eine Bitmap, die aus '\n"
                  "      'mehreren '\n"
                  "      'werden.'\n"
                  "      '')\n"
                  "    TabOrder = 0\n"
                  "  end\n"
                  "end\n",
                  "Memo.dfm");
    ASSERT_NE(f->Memo1, nullptr);
    // The closing '' in the description is a line of its own, so there are four lines, not three.
    ASSERT_EQ(f->Memo1->Lines()->Count(), 4);
    EXPECT_EQ(f->Memo1->Lines()->Strings(0), "Eine Bitmap, die aus ") << "the trailing blank kept";
    EXPECT_EQ(f->Memo1->Lines()->Strings(3), "") << "the last empty line";
    EXPECT_FALSE(f->Memo1->Enabled());
}

} // namespace
} // namespace qx::test
