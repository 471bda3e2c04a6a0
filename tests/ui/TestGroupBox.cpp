/*
 * Checks the group box by reading back the pixels it paints and the bounds it gives to aligned
 * children. The fixture puts one box captioned "Ab" on a form and measures its text, and the
 * expected frame rows are computed from that measurement instead of being fixed. The final test
 * sends Tab keys to see which controls take the focus.
 */
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"

namespace qx::test {
namespace {

class GroupBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(150, 100);
        Box = new TGroupBox(Form);
        Box->SetBounds(10, 10, 100, 60);
        Box->SetParent(Form);
        Box->SetCaption("Ab");
        Pump();
        // The canvas must carry the box's own font before measuring, or the heights and widths
        // would belong to another font and shift the expected rows.
        Box->Canvas()->SetFont(Box->Font());
        TextHeight = Box->Canvas()->TextHeight("0");
        TextWidth = Box->Canvas()->TextWidth("Ab");
    }
    TColor At(int x, int y) { return test::At(Box, x, y); }
    TForm* Form = nullptr;
    TGroupBox* Box = nullptr;
    int TextHeight = 0, TextWidth = 0;
};

// Pixels are compared as RGB values, so the system colours are resolved first.
const TColor White = ColorToRGB(clBtnHighlight);
const TColor Gray = ColorToRGB(clBtnShadow);
const TColor Face = ColorToRGB(clBtnFace);
const TColor Black = ColorToRGB(clBlack);

TEST_F(GroupBoxTest, EtchedFrameStartsHalfATextHeightDown) {
    ASSERT_TRUE(Box->Ctl3D());
    // With a text height of 16, for example, the shadow line is row 7, the light line row 8, and
    // row 9 is already inside.
    const int line = TextHeight / 2 - 1;
    const int x = 80; // right of the caption
    EXPECT_EQ(At(x, line - 1), Face) << "above the frame";
    EXPECT_EQ(At(x, line), Gray) << "shadow line";
    EXPECT_EQ(At(x, line + 1), White) << "light line below it";
    EXPECT_EQ(At(x, line + 2), Face) << "inside";
    // The light frame is the shadow frame moved one pixel right and down: columns 0 and 98 become
    // 1 and 99, and row 58 becomes 59, the last row of the 60-pixel box.
    EXPECT_EQ(At(0, 30), Gray) << "left edge";
    EXPECT_EQ(At(1, 30), White);
    EXPECT_EQ(At(98, 30), Gray) << "right edge";
    EXPECT_EQ(At(99, 30), White);
    EXPECT_EQ(At(50, 58), Gray) << "bottom edge";
    EXPECT_EQ(At(50, 59), White);
}

TEST_F(GroupBoxTest, WithoutThe3DLookTheFrameIsOneBlackLine) {
    Box->SetCtl3D(false);
    const int line = TextHeight / 2 - 1;
    EXPECT_EQ(At(80, line), Black);
    EXPECT_EQ(At(80, line + 1), Face);
    EXPECT_EQ(At(99, 30), Black) << "right edge in the last column";
}

TEST_F(GroupBoxTest, CaptionSitsInTheTopEdgeOverTheLine) {
    const int line = TextHeight / 2 - 1;
    // The 3-D frame is grey and white, so black pixels here belong to the caption. Counting them
    // matters because the bounds checks in the loop would also pass if nothing were drawn.
    int ink = 0;
    for (int y = 0; y < TextHeight; ++y)
        for (int x = 0; x < 100; ++x)
            if (At(x, y) == Black) {
                ++ink;
                EXPECT_GE(x, TGroupBox::CaptionIndent) << "left of the caption";
                EXPECT_LT(x, TGroupBox::CaptionIndent + TextWidth) << "right of the caption";
            }
    EXPECT_GT(ink, 0) << "caption drawn";
    for (int x = TGroupBox::CaptionIndent; x < TGroupBox::CaptionIndent + TextWidth; ++x)
        EXPECT_NE(At(x, line), Gray) << "the line is broken by the caption at " << x;
    EXPECT_EQ(At(TGroupBox::CaptionIndent - 1, line), Gray) << "and goes on beside it";
}

TEST_F(GroupBoxTest, AlignedChildrenStartBelowTheCaption) {
    auto* top = new TPanel(Form);
    top->SetParent(Box);
    top->SetHeight(10);
    top->SetAlign(alTop);
    // The 3-D frame takes 2 pixels on each side, so 100 columns leave 2 to 98; the plain one takes
    // 1 and leaves 1 to 99. The panel keeps its height of 10.
    EXPECT_EQ(top->BoundsRect(), TRect(2, TextHeight + 2, 98, TextHeight + 12)) << "3-D frame";
    Box->SetCtl3D(false);
    EXPECT_EQ(top->BoundsRect(), TRect(1, TextHeight + 1, 99, TextHeight + 11)) << "plain frame";
    Box->Font()->SetHeight(-30);
    // TextHeight still holds the value for the old font, so the canvas gets the new one and is
    // measured again.
    Box->Canvas()->SetFont(Box->Font());
    EXPECT_EQ(top->Top(), Box->Canvas()->TextHeight("0") + 1) << "a bigger font moves it down";
}

TEST_F(GroupBoxTest, HoldsControlsButTheFocusPassesOverIt) {
    EXPECT_TRUE(Box->ControlStyle() & csAcceptsControls);
    EXPECT_FALSE(Box->TabStop());
    auto* outside = new TButton(Form);
    outside->SetBounds(115, 10, 30, 20);
    outside->SetParent(Form);
    auto* inside = new TButton(Form);
    inside->SetBounds(10, 20, 30, 20);
    inside->SetParent(Box);
    outside->SetFocus();
    Pump();
    // Four tabs are more than the two buttons, so the focus has to come round again and would meet
    // the box if it were a stop.
    for (int i = 0; i < 4; ++i) {
        Key(VK_TAB);
        EXPECT_FALSE(Box->Focused()) << "tab " << i;
        EXPECT_TRUE(inside->Focused() || outside->Focused()) << "tab " << i;
    }
}

} // namespace
} // namespace qx::test
