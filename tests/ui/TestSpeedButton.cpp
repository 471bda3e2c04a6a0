/*
 * Drives speed buttons with injected mouse input on the headless window system, then checks the
 * recorded clicks, the button state and single pixels. Setup puts one 80 x 25 button on a 200 x 80
 * form. The input helpers take coordinates relative to a control, turn them into screen points and
 * pump the messages, so a check that follows sees the handled and repainted result. The buttons'
 * handlers append to one shared list, which is how a test counts clicks across several buttons.
 */
#include "support/UiFixture.h"
#include "ui/SpeedButton.h"

#include <vector>

namespace qx::test {
namespace {

class SpeedButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 80);
        Btn = NewButton(8, 8, "Addiere 10");
    }
    TSpeedButton* NewButton(int left, int top, const char* caption) {
        auto* b = new TSpeedButton(Form);
        b->SetParent(Form);
        b->SetBounds(left, top, 80, 25);
        b->SetCaption(caption);
        // Captures the button by value, so each handler compares the sender with its own button,
        // also when a test adds a second one.
        b->OnClick = [this, b](TObject* sender) {
            EXPECT_EQ(sender, b);
            Clicks.push_back(b);
        };
        Pump();
        return b;
    }
    TPoint Screen(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    void Press(TControl* c, int x, int y) {
        // The move comes first, so the cursor is already over the point when the mouse button goes
        // down.
        System().InjectMouseMove(Screen(c, x, y));
        System().InjectMouseButton(MouseButton::Left, true, Screen(c, x, y));
        Pump();
    }
    void MoveAndRelease(TControl* c, int x, int y) {
        System().InjectMouseMove(Screen(c, x, y));
        System().InjectMouseButton(MouseButton::Left, false, Screen(c, x, y));
        Pump();
    }

    TForm* Form = nullptr;
    TSpeedButton* Btn = nullptr;
    std::vector<TSpeedButton*> Clicks;
};

const TColor Black = ColorToRGB(clWindowFrame);
const TColor White = ColorToRGB(clBtnHighlight);
const TColor Gray = ColorToRGB(clBtnShadow);
const TColor Face = ColorToRGB(clBtnFace);

TEST_F(SpeedButtonTest, ClicksOnReleaseInside) {
    Press(Btn, 40, 12);
    EXPECT_TRUE(Clicks.empty()) << "not on the press";
    MoveAndRelease(Btn, 42, 14);
    EXPECT_EQ(Clicks.size(), 1u);
    Click(Screen(Btn, 10, 10));
    Click(Screen(Btn, 10, 10));
    EXPECT_EQ(Clicks.size(), 3u) << "a quick second click is a click";
}

TEST_F(SpeedButtonTest, NoClickWhenReleasedOutside) {
    Press(Btn, 40, 12);
    // y 60 is below the 25-pixel button but still inside the 80-pixel form (8 + 60 = 68).
    MoveAndRelease(Btn, 40, 60);
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(Btn->State(), bsUp);
}

TEST_F(SpeedButtonTest, RaisedFaceSunkenWhileHeld) {
    EXPECT_EQ(At(Btn, 0, 12), Black) << "outline";
    EXPECT_EQ(At(Btn, 1, 12), White) << "raised: light at the left";
    // Column 78 is one in from the right outline: the button's columns run from 0 to 79.
    EXPECT_EQ(At(Btn, 78, 12), Gray) << "shadow at the right";
    EXPECT_EQ(At(Btn, 5, 5), Face);
    Press(Btn, 40, 12);
    EXPECT_EQ(Btn->State(), bsDown);
    EXPECT_EQ(At(Btn, 1, 12), Gray) << "sunken: shadow at the left";
    EXPECT_EQ(At(Btn, 78, 12), Face) << "no shadow at the right";
    System().InjectMouseMove(Screen(Btn, 40, 60));
    Pump();
    EXPECT_EQ(At(Btn, 1, 12), White) << "raised again while the mouse is outside";
    MoveAndRelease(Btn, 40, 12);
    EXPECT_EQ(At(Btn, 1, 12), White) << "up after the click";
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(SpeedButtonTest, GroupButtonsStayDownOneAtATime) {
    TSpeedButton* other = NewButton(100, 8, "B");
    Btn->SetGroupIndex(1);
    other->SetGroupIndex(1);
    Click(Screen(Btn, 40, 12));
    EXPECT_TRUE(Btn->Down());
    EXPECT_EQ(At(Btn, 1, 12), Gray) << "stays sunken";
    Click(Screen(other, 40, 12));
    EXPECT_TRUE(other->Down());
    EXPECT_FALSE(Btn->Down()) << "the other one came up";
    Click(Screen(other, 40, 12));
    EXPECT_TRUE(other->Down()) << "the last one down stays down without AllowAllUp";
    other->SetAllowAllUp(true);
    EXPECT_TRUE(Btn->AllowAllUp()) << "the group shares AllowAllUp";
    Click(Screen(other, 40, 12));
    EXPECT_FALSE(other->Down());
    // One click on Btn and three on other: a click that changes nothing in the group still calls
    // the handler.
    EXPECT_EQ(Clicks.size(), 4u);
    Btn->SetGroupIndex(0);
    Btn->SetDown(true);
    EXPECT_FALSE(Btn->Down()) << "outside a group a button cannot stay down";
}

TEST_F(SpeedButtonTest, DisabledButtonIsEmbossedAndDoesNotClick) {
    Btn->SetEnabled(false);
    Click(Screen(Btn, 40, 12));
    EXPECT_TRUE(Clicks.empty());
    int black = 0, shadow = 0;
    // Stays four pixels clear of the edges (columns 4 to 75, rows 4 to 20), because a frame's
    // shadow, as at column 78 of a raised button, would otherwise count as grey caption.
    for (int y = 4; y < 21; ++y)
        for (int x = 4; x < 76; ++x) {
            const TColor c = At(Btn, x, y);
            black += c == ColorToRGB(clBlack);
            shadow += c == Gray;
        }
    EXPECT_EQ(black, 0) << "no black caption";
    EXPECT_GT(shadow, 0) << "a grey one";
}

} // namespace
} // namespace qx::test
