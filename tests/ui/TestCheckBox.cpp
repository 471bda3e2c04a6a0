/*
 * Drives a TCheckBox through injected mouse and key input and checks its state, focus, OnClick
 * calls and drawn pixels. Each test starts with one unchecked box on a fresh form; the handler
 * installed on it appends the state it finds to Clicks, so that list shows both how often OnClick
 * fired and what the state was by then. Tests that inject raw events call Pump() before they look
 * at the result.
 */
#include "support/UiFixture.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"

#include <vector>

namespace qx::test {
namespace {

class CheckBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(160, 80);
        Box = NewBox(10, 10, "Reverse");
    }
    TCheckBox* NewBox(int left, int top, const char* caption) {
        // Form becomes the owner and destroys the box with itself, so no test deletes one.
        // SetParent is a separate step that places it on the form.
        auto* b = new TCheckBox(Form);
        b->SetParent(Form);
        b->SetBounds(left, top, 113, 25);
        b->SetCaption(caption);
        // Reads the state inside the handler, which proves that the box has changed before OnClick
        // fires. Every box made here adds to the same Clicks.
        b->OnClick = [this, b](TObject* sender) {
            EXPECT_EQ(sender, b);
            Clicks.push_back(b->State());
        };
        Pump();
        return b;
    }
    TPoint Screen(int x, int y) { return Box->ClientToScreen({x, y}); }
    // The qualification is needed: this member hides the free function of the same name.
    TColor At(int x, int y) { return test::At(Box, x, y); }

    TForm* Form = nullptr;
    TCheckBox* Box = nullptr;
    std::vector<TCheckBoxState> Clicks;
};

TEST_F(CheckBoxTest, AClickTogglesAndFiresOnClick) {
    // The box is 113 by 25, so (50, 12) lies on the caption and (5, 12) on the square.
    Click(Screen(50, 12));
    EXPECT_TRUE(Box->Checked());
    Click(Screen(5, 12));
    EXPECT_FALSE(Box->Checked()) << "on the box itself too";
    EXPECT_EQ(Clicks, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked}));
    EXPECT_TRUE(Box->Focused()) << "a click takes the focus";
}

TEST_F(CheckBoxTest, AReleaseOutsideChangesNothing) {
    System().InjectMouseMove(Screen(50, 12));
    System().InjectMouseButton(MouseButton::Left, true, Screen(50, 12));
    Pump();
    // y = 60 is below the 25 pixel high control, so the button goes down inside and comes up
    // outside.
    System().InjectMouseMove(Screen(50, 60));
    System().InjectMouseButton(MouseButton::Left, false, Screen(50, 60));
    Pump();
    EXPECT_FALSE(Box->Checked());
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(CheckBoxTest, SettingCheckedByCodeFiresOnClickOnChangeOnly) {
    Box->SetChecked(true);
    // Sets what is already set and must add nothing: three calls, two entries.
    Box->SetChecked(true);
    Box->SetChecked(false);
    EXPECT_EQ(Clicks, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked}));
}

TEST_F(CheckBoxTest, SpaceTogglesWhenFocused) {
    Box->SetFocus();
    Pump();
    // Press and release are sent apart so that the state between them can be checked.
    System().InjectKey(VK_SPACE, true);
    Pump();
    EXPECT_FALSE(Box->Checked()) << "toggles on the release";
    System().InjectKey(VK_SPACE, false);
    Pump();
    EXPECT_TRUE(Box->Checked());
    Key(VK_SPACE);
    EXPECT_FALSE(Box->Checked());
    EXPECT_EQ(Clicks.size(), 2u);
}

TEST_F(CheckBoxTest, AllowGrayedCyclesThroughThreeStates) {
    Box->SetAllowGrayed(true);
    // The box starts unchecked, so three toggles go once round and end where they began.
    for (TCheckBoxState expected : {cbGrayed, cbChecked, cbUnchecked}) {
        Box->Toggle();
        EXPECT_EQ(Box->State(), expected);
    }
    Box->SetAllowGrayed(false);
    // Code may set the grey state even when AllowGrayed is off; only toggling no longer reaches
    // it.
    Box->SetState(cbGrayed);
    Box->Toggle();
    EXPECT_EQ(Box->State(), cbChecked) << "from greyed a click checks";
}

TEST_F(CheckBoxTest, AltWithTheAcceleratorToggles) {
    TCheckBox* other = NewBox(10, 40, "&Weiter");
    // Alt stays down while W is pressed and released. Box has no & in its caption and must not
    // react.
    System().InjectKey(VK_MENU, true);
    Key('W');
    System().InjectKey(VK_MENU, false);
    Pump();
    EXPECT_TRUE(other->Checked());
    EXPECT_TRUE(other->Focused());
    EXPECT_FALSE(Box->Checked());
}

TEST_F(CheckBoxTest, BoxFrameTickAndCaption) {
    const TRect box = Box->BoxRect();
    EXPECT_EQ(box.Width(), TCheckBox::BoxSize);
    EXPECT_EQ(box.Left, 0) << "the caption right of the box by default";
    // Drawn pixels hold RGB values, so system colours are resolved before comparing.
    const TColor black = ColorToRGB(clWindowFrame), white = ColorToRGB(clWindow);
    EXPECT_EQ(At(box.Left, box.Top + 6), black) << "frame";
    EXPECT_EQ(At(box.Right - 1, box.Top + 6), black) << "frame";
    EXPECT_EQ(At(box.Left + 5, box.Top + 7), white) << "no tick unchecked";
    EXPECT_EQ(At(box.Left + 2, box.Top + 2), white) << "white inside";
    Box->SetChecked(true);
    EXPECT_EQ(At(box.Left + 5, box.Top + 7), ColorToRGB(clWindowText)) << "the tick";
    EXPECT_EQ(At(box.Left + 8, box.Top + 4), ColorToRGB(clWindowText)) << "its long stroke";
    EXPECT_EQ(At(box.Left + 2, box.Top + 2), white) << "outside the tick";
    EXPECT_EQ(At(box.Right + 1, box.Top + 6), ColorToRGB(Box->Color())) << "beside the box";

    const TRect caption = Box->CaptionRect();
    EXPECT_GT(caption.Left, box.Right);
    // Counts pixels of the exact text colour; one is enough, as the glyph shapes depend on the
    // font.
    int ink = 0;
    for (int y = caption.Top; y < caption.Bottom; ++y)
        for (int x = caption.Left; x < caption.Right; ++x)
            ink += At(x, y) == ColorToRGB(clWindowText);
    EXPECT_GT(ink, 0) << "caption drawn right of the box";

    Box->SetAlignment(taLeftJustify);
    EXPECT_EQ(Box->BoxRect().Right, Box->Width()) << "taLeftJustify: the box at the right";
    EXPECT_LT(Box->CaptionRect().Right, Box->BoxRect().Left);
}

TEST_F(CheckBoxTest, FocusRectangleAroundTheCaption) {
    TRect around = Box->CaptionRect();
    // Grown by one pixel, its left edge is the column just outside the caption.
    InflateRect(around, 1, 1);
    const int y = (around.Top + around.Bottom) / 2;
    const TColor face = ColorToRGB(Box->Color());
    EXPECT_EQ(At(around.Left, y), face) << "not focused";
    Box->SetFocus();
    bool dotted = false;
    // In a dotted line one of two neighbouring rows may be a gap, so a hit in either counts.
    for (int dy = 0; dy < 2; ++dy)
        dotted |= At(around.Left, y + dy) != face;
    EXPECT_TRUE(dotted) << "focused: a dotted line left of the caption";
}

TEST_F(CheckBoxTest, StateIsPublishedCheckedIsNotWritten) {
    const TPropInfo* state = TCheckBox::StaticClassInfo().FindProperty("State");
    const TPropInfo* checked = TCheckBox::StaticClassInfo().FindProperty("Checked");
    ASSERT_TRUE(state && checked);
    EXPECT_TRUE(state->Stored);
    EXPECT_FALSE(checked->Stored) << "State stands for it";
    EXPECT_TRUE(Box->TabStop());
}

} // namespace
} // namespace qx::test
