/*
 * Drives a scroll bar through setters, injected mouse input, keys and passing time, and checks its
 * position, change events and pixels. The fixture creates a horizontal bar of 121 by 16 pixels
 * whose OnChange appends the new position to Changes. The mouse helpers take points in the bar's
 * client area, convert them to screen points, inject the input and pump the queue. Tests of held
 * buttons pair Press with Release and let time pass in between with RunFor. The last test instead
 * loads a form from text and checks that its handler is bound without being called during loading.
 */
#include "support/UiFixture.h"
#include "ui/ClassRegistry.h"
#include "ui/FormReader.h"
#include "ui/RegisterClasses.h"
#include "ui/ScrollBar.h"

#include <vector>

namespace qx::test {
namespace {

// A form whose description binds the scroll bar's OnChange, as the demo's windows do.
class TScrollForm : public TForm {
public:
    explicit TScrollForm(TComponent* owner) : TForm(owner) {}
    QX_DECLARE_CLASSINFO

    TScrollBar* Bar = nullptr;
    std::vector<Integer> Changes;
    // Reads the position through Bar, so that field must be filled in before the event can fire.
    void BarChange(TObject*) { Changes.push_back(Bar->Position()); }
};

const TClassInfo& TScrollForm::StaticClassInfo() {
    using F = TScrollForm;
    // Built once, on the first call. The names given here are the ones the form text uses: the
    // object Bar is stored in the field of that name, and OnChange = BarChange finds the method.
    // Renaming one side alone breaks the binding.
    static const TClassInfo info = ClassBuilder<F, TForm>("TScrollForm")
                                       .Field("Bar", &F::Bar)
                                       .Method<TNotifyEvent>("BarChange", &F::BarChange)
                                       .Build();
    return info;
}

class ScrollBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
        Bar = new TScrollBar(Form);
        // The tests hard-code points that fit this size: y 8 is the middle of the bar's height and
        // x 60 the middle of its length.
        Bar->SetBounds(10, 10, 121, 16);
        Bar->SetParent(Form);
        // The sender is checked on each event, so all tests using this bar cover it. The lambda
        // captures the fixture, which must outlive any event of the bar.
        Bar->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, Bar);
            Changes.push_back(Bar->Position());
        };
        Pump();
    }
    TPoint Screen(int x, int y) { return Bar->ClientToScreen({x, y}); }
    void Press(int x, int y) {
        // The pointer moves there first, as a real mouse would, so the button goes down with the
        // pointer already over the part. The button stays down until Release.
        System().InjectMouseMove(Screen(x, y));
        System().InjectMouseButton(MouseButton::Left, true, Screen(x, y));
        Pump();
    }
    void MoveTo(int x, int y) {
        System().InjectMouseMove(Screen(x, y));
        Pump();
    }
    void Release(int x, int y) {
        System().InjectMouseButton(MouseButton::Left, false, Screen(x, y));
        Pump();
    }
    // This member hides the free function of the same name, hence the qualified call.
    TColor At(int x, int y) { return test::At(Bar, x, y); }
    // The rectangle is read at the time of the call, so a centre taken for the thumb is out of
    // date once the position changes.
    TPoint Center(TScrollBar::TScrollPart part) {
        const TRect r = Bar->PartRect(part);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    TForm* Form = nullptr;
    TScrollBar* Bar = nullptr;
    std::vector<Integer> Changes;
};

TEST_F(ScrollBarTest, DefaultsAreTheClassicOnes) {
    // No owner and no parent, so the values are those of the constructor.
    TScrollBar fresh(nullptr);
    EXPECT_EQ(fresh.Kind(), sbHorizontal);
    EXPECT_EQ(fresh.Min(), 0);
    EXPECT_EQ(fresh.Max(), 100);
    EXPECT_EQ(fresh.Position(), 0);
    EXPECT_EQ(fresh.SmallChange(), 1);
    EXPECT_EQ(fresh.LargeChange(), 1);
    EXPECT_TRUE(fresh.TabStop());
    EXPECT_EQ(fresh.Height(), GetSystemMetrics(SM_CYHSCROLL)) << "the system's bar thickness";
}

TEST_F(ScrollBarTest, PositionIsClampedIntoTheRange) {
    struct Case {
        Integer Min, Max, Set, Expected;
    };
    const Case cases[] = {
        {0, 100, 150, 100}, {0, 100, -5, 0},    {0, 100, 42, 42},
        {10, 20, 0, 10},    {-50, -10, 0, -10}, {30, 20, 25, 30}, // Max below Min: Min wins
    };
    for (const Case& c : cases) {
        // The range goes in before the position, because clamping uses the current range. For Min
        // 30 and Max 20, limiting 25 to Max gives 20 and then raising it to Min gives 30; the
        // reverse order would end at 20.
        Bar->SetParams(0, c.Min, c.Max);
        Bar->SetPosition(c.Set);
        EXPECT_EQ(Bar->Position(), c.Expected) << c.Min << ".." << c.Max << " set " << c.Set;
    }
}

TEST_F(ScrollBarTest, OnChangeFiresOnlyWhenThePositionChanges) {
    Bar->SetPosition(10);
    Bar->SetPosition(10);
    EXPECT_EQ(Changes, (std::vector<Integer>{10})) << "the same value again fires nothing";
    Bar->SetPosition(100);
    // 150 is clamped to 100, which is already the position, so the comparison has to follow the
    // clamping.
    Bar->SetPosition(150);
    EXPECT_EQ(Changes, (std::vector<Integer>{10, 100})) << "clamped to the same value";
    Bar->SetMax(50);
    EXPECT_EQ(Changes.back(), 50) << "a smaller range moves the position and says so";
    Bar->SetMax(80);
    // The three entries are 10, 100 and 50; raising Max to 80 leaves the position at 50.
    EXPECT_EQ(Changes.size(), 3u) << "a range change that keeps the position fires nothing";
}

TEST_F(ScrollBarTest, ArrowsStepBySmallChange) {
    Bar->SetSmallChange(5);
    Bar->SetPosition(50);
    // Setting the start position fired an event of its own, which must not count.
    Changes.clear();
    const TPoint left = Center(TScrollBar::spLineUp), right = Center(TScrollBar::spLineDown);
    Click(Screen(right.X, right.Y));
    EXPECT_EQ(Bar->Position(), 55) << "right arrow";
    Click(Screen(left.X, left.Y));
    Click(Screen(left.X, left.Y));
    EXPECT_EQ(Bar->Position(), 45) << "left arrow twice";
    // Two clicks give two entries, 50 and 45, rather than one combined change.
    EXPECT_EQ(Changes, (std::vector<Integer>{55, 50, 45}));
    Bar->SetPosition(0);
    Changes.clear();
    Click(Screen(left.X, left.Y));
    EXPECT_TRUE(Changes.empty()) << "at Min the left arrow changes nothing";
}

TEST_F(ScrollBarTest, TroughPagesByLargeChangeTowardsTheClick) {
    Bar->SetLargeChange(10);
    Bar->SetPosition(50);
    const TRect thumb = Bar->PartRect(TScrollBar::spThumb);
    // Three pixels past the thumb's right edge lies in the trough.
    Click(Screen(thumb.Right + 3, 8));
    EXPECT_EQ(Bar->Position(), 60) << "right of the thumb";
    // The thumb has moved, so its rectangle is read again before aiming to the left of it.
    const TRect moved = Bar->PartRect(TScrollBar::spThumb);
    EXPECT_GT(moved.Left, thumb.Left) << "the thumb followed";
    // Makes sure the point is trough and not the arrow, where a click would move by SmallChange
    // instead.
    ASSERT_EQ(Bar->PartAt({moved.Left - 3, 8}), TScrollBar::spPageUp);
    Click(Screen(moved.Left - 3, 8));
    EXPECT_EQ(Bar->Position(), 50) << "left of the thumb";
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterTheDelayUntilReleased) {
    const TPoint right = Center(TScrollBar::spLineDown);
    Press(right.X, right.Y);
    EXPECT_EQ(Bar->Position(), 1) << "the press steps once";
    // Stopping one unit short and then running one more pins the first repeat to the exact end of
    // the delay.
    Backend().RunFor(TScrollBar::FirstRepeatDelay - 1);
    EXPECT_EQ(Bar->Position(), 1) << "no repeat before the first delay";
    Backend().RunFor(1);
    EXPECT_EQ(Bar->Position(), 2) << "first repeat";
    // Ten intervals add ten steps to position 2, giving 12.
    Backend().RunFor(10 * TScrollBar::RepeatInterval);
    EXPECT_EQ(Bar->Position(), 12) << "then one step per interval";
    // The button is still held; x 60 is far from the arrow at the right end.
    MoveTo(60, 8);
    Backend().RunFor(5 * TScrollBar::RepeatInterval);
    EXPECT_EQ(Bar->Position(), 12) << "the mouse left the arrow: the repeat pauses";
    MoveTo(right.X, right.Y);
    // One interval is enough here, so coming back does not start the longer first delay again.
    Backend().RunFor(TScrollBar::RepeatInterval);
    EXPECT_EQ(Bar->Position(), 13) << "and goes on when it comes back";
    Release(right.X, right.Y);
    Backend().RunFor(2000);
    EXPECT_EQ(Bar->Position(), 13) << "released: no more steps";
    EXPECT_EQ(Bar->PressedPart(), TScrollBar::spNone);
}

TEST_F(ScrollBarTest, HeldTroughPagesUntilTheThumbReachesThePoint) {
    Bar->SetLargeChange(10);
    const int x = 70; // right of the middle of the trough
    Press(x, 8);
    EXPECT_EQ(Bar->Position(), 10);
    // Long enough for the 10-unit pages to carry the thumb to the point.
    Backend().RunFor(3000);
    EXPECT_EQ(Bar->PartAt({x, 8}), TScrollBar::spThumb) << "paged up to the point";
    EXPECT_LT(Bar->Position(), Bar->Max()) << "and no further";
    const Integer reached = Bar->Position();
    // The button is still down with the thumb under the pointer, and more time must move the bar
    // neither on nor back.
    Backend().RunFor(1000);
    EXPECT_EQ(Bar->Position(), reached);
    Release(x, 8);
}

TEST_F(ScrollBarTest, DraggingTheThumbToTheEndGivesMaxWithChangesOnTheWay) {
    const TPoint thumb = Center(TScrollBar::spThumb);
    Press(thumb.X, thumb.Y);
    // Column 60 is about the middle of the 121 pixel bar, so a position near 50 is expected. The
    // wide limits leave room for rounding and for where the thumb was grabbed.
    MoveTo(60, 8);
    EXPECT_FALSE(Changes.empty()) << "OnChange during the drag";
    const Integer middle = Bar->Position();
    EXPECT_GT(middle, 30);
    EXPECT_LT(middle, 70);
    // The pointer is now outside the bar, which must still follow it while the button is held.
    MoveTo(Bar->Width() + 40, 8);
    EXPECT_EQ(Bar->Position(), 100) << "past the end: Max";
    Release(Bar->Width() + 40, 8);
    EXPECT_EQ(Bar->Position(), 100);
    // The thumb now sits at the other end, so its centre is looked up again for the second drag.
    const TPoint end = Center(TScrollBar::spThumb);
    Press(end.X, end.Y);
    MoveTo(-30, 8);
    Release(-30, 8);
    EXPECT_EQ(Bar->Position(), 0) << "dragged back past the start: Min";
}

TEST_F(ScrollBarTest, KeysStepPageAndJumpWhenFocused) {
    Bar->SetSmallChange(2);
    Bar->SetLargeChange(20);
    Bar->SetPosition(50);
    // Keys go to the focused control, so the bar needs the focus before the table is run.
    Bar->SetFocus();
    Pump();
    ASSERT_TRUE(Bar->Focused());
    struct Case {
        WPARAM Key;
        Integer Expected;
    };
    // The cases build on each other and their order matters: each starts from the position the
    // previous one left. From 50, right and down add 2 each to reach 54, left and up return to 50,
    // page down adds 20 and page up takes it off.
    const Case cases[] = {
        {VK_RIGHT, 52}, {VK_DOWN, 54},  {VK_LEFT, 52}, {VK_UP, 50},
        {VK_NEXT, 70},  {VK_PRIOR, 50}, {VK_END, 100}, {VK_HOME, 0},
    };
    for (const Case& c : cases) {
        Key(c.Key);
        EXPECT_EQ(Bar->Position(), c.Expected) << "key " << c.Key;
    }
}

TEST_F(ScrollBarTest, ClassicLookArrowsTroughThumbAndFocus) {
    Bar->SetPosition(50);
    const TColor black = ColorToRGB(clWindowFrame);
    const TRect thumb = Bar->PartRect(TScrollBar::spThumb);
    // The thumb is as long as the bar is thick, whatever the range or LargeChange.
    EXPECT_EQ(thumb.Width(), 16) << "proportion-free thumb";
    EXPECT_EQ(At(0, 8), black) << "outer frame";
    EXPECT_EQ(At(7, 8), black) << "arrow head";
    EXPECT_EQ(At(4, 4), ColorToRGB(clBtnFace)) << "arrow face beside the head";
    EXPECT_EQ(At(30, 8), ColorToRGB(clScrollBar)) << "trough";
    EXPECT_EQ(At(thumb.Left, 8), black) << "thumb outline";
    EXPECT_EQ(At(thumb.Left + 1, 8), ColorToRGB(clBtnHighlight)) << "raised thumb";
    // Three pixels inside the thumb's left edge is the column where the focus rectangle's side is
    // expected; it shows the plain face colour before the bar has the focus.
    const int fx = thumb.Left + 3;
    EXPECT_EQ(At(fx, 8), ColorToRGB(clBtnFace)) << "no focus rectangle yet";
    Bar->SetFocus();
    Pump();
    // A dotted line leaves gaps, so one differing pixel anywhere in rows 3 to 12 counts, with no
    // assumption about which rows hold the dots.
    bool dotted = false;
    for (int y = 3; y < 13; ++y)
        dotted |= At(fx, y) != ColorToRGB(clBtnFace);
    EXPECT_TRUE(dotted) << "focused: a dotted rectangle inside the thumb";
    Bar->SetEnabled(false);
    EXPECT_EQ(At(thumb.Left + 1, 8), ColorToRGB(clScrollBar)) << "disabled: no thumb";
    EXPECT_EQ(At(7, 8), ColorToRGB(clBtnShadow)) << "grey arrow head";
}

TEST_F(ScrollBarTest, VerticalKindTurnsTheBar) {
    Bar->SetKind(sbVertical);
    // Changing the kind swaps the sides, from 121 by 16 to 16 by 121.
    EXPECT_EQ(Bar->Width(), 16);
    EXPECT_EQ(Bar->Height(), 121);
    const TPoint down = Center(TScrollBar::spLineDown);
    EXPECT_GT(down.Y, 100) << "the Max arrow at the bottom";
    // Looking the arrow up after the turn shows that hit testing follows the new direction as
    // well.
    Click(Screen(down.X, down.Y));
    EXPECT_EQ(Bar->Position(), 1);
}

TEST_F(ScrollBarTest, FormSettingPositionBeforeOnChangeFiresNothing) {
    // The reader creates objects by class name, so TScrollBar must be registered before the text
    // is read.
    RegisterFrameworkClasses();
    TScrollForm* f = nullptr;
    Application()->CreateForm(f);
    // The text sets Position before OnChange, so the position changes from 0 to 100 while no
    // handler is bound yet.
    ReadComponent(f,
                  "object ScrollForm: TScrollForm\n"
                  "  object Bar: TScrollBar\n"
                  "    Left = 4\n    Top = 4\n    Width = 153\n    Height = 17\n"
                  "    LargeChange = 100\n    Max = 2000\n    Position = 100\n"
                  "    TabOrder = 0\n    OnChange = BarChange\n"
                  "  end\n"
                  "end\n",
                  "Scroll.dfm");
    ASSERT_NE(f->Bar, nullptr);
    EXPECT_EQ(f->Bar->Max(), 2000);
    EXPECT_EQ(f->Bar->Position(), 100);
    EXPECT_EQ(f->Bar->LargeChange(), 100);
    EXPECT_TRUE(f->Changes.empty()) << "no change event while the form is read";
    // Shows that the empty list above came from the order of loading and not from a handler that
    // was left unbound.
    f->Bar->SetPosition(300);
    EXPECT_EQ(f->Changes, (std::vector<Integer>{300})) << "bound to the form's method";
}

} // namespace
} // namespace qx::test
