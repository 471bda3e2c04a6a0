/*
 * Checks which messages a form hands to its designer once it is in the designing state. A
 * recording designer logs each sender and message it is offered and then takes it or leaves it,
 * and the tests compare that log with the visible effect on the controls. The hook needs both the
 * designing state and a designer, which Design() sets together. With Take off, or with one of the
 * two missing, clicks reach OnClick as usual.
 */
#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

#include <vector>

namespace qx::test {
namespace {

// Records what it is offered; takes it unless told otherwise.
class TRecordingDesigner : public TDesigner {
public:
    bool IsDesignMsg(TControl* sender, TMessage& m) override {
        // Logged before the answer is given, so messages the designer declines are recorded too.
        Seen.push_back({sender, m.Msg});
        return Take;
    }
    struct Entry {
        TControl* Sender;
        UINT Msg;
    };
    std::vector<Entry> Seen;
    bool Take = true;

    // Finds a match anywhere in the log, so it proves that a message was offered but says nothing
    // about order or how often.
    bool Saw(TControl* sender, UINT msg) const {
        for (const Entry& e : Seen)
            if (e.Sender == sender && e.Msg == msg) return true;
        return false;
    }
};

// The designing state is the form reader's to set; the test sets it the same way.
struct TDesigningSetter : TComponent {
    // SetDesigning is reached as a member pointer named through the derived class, which satisfies
    // protected access. The pointer's type belongs to TComponent, so it can be applied to any
    // component, not just to a TDesigningSetter.
    static void Set(TComponent& c) { (c.*(&TDesigningSetter::SetDesigning))(true); }
};

class DesignerHookTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 100);
        Btn = new TButton(Form);
        Btn->SetParent(Form);
        Btn->SetBounds(8, 8, 75, 25);
        Btn->OnClick = [this](TObject*) { ++Clicks; };
        Speed = new TSpeedButton(Form);
        Speed->SetParent(Form);
        Speed->SetBounds(100, 8, 75, 25);
        Speed->OnClick = [this](TObject*) { ++Clicks; };
        Pump();
    }
    void Design() {
        // Only the form is passed in, yet the tests expect its button and speed button to behave
        // as designed too.
        TDesigningSetter::Set(*Form);
        Form->SetDesigner(&Designer);
    }
    TPoint On(TControl* c) { return c->ClientToScreen({10, 10}); }

    TForm* Form = nullptr;
    TButton* Btn = nullptr;
    TSpeedButton* Speed = nullptr;
    TRecordingDesigner Designer;
    int Clicks = 0;
};

TEST_F(DesignerHookTest, DesignedControlsHandTheMouseToTheDesigner) {
    Design();
    Click(On(Btn));
    // Press and release are sent separately so that the button's state can be read while the mouse
    // is still down.
    System().InjectMouseMove(On(Speed));
    System().InjectMouseButton(MouseButton::Left, true, On(Speed));
    Pump();
    EXPECT_EQ(Speed->State(), bsUp) << "a pressed designed button does not go down";
    System().InjectMouseButton(MouseButton::Left, false, On(Speed));
    Pump();
    EXPECT_EQ(Clicks, 0) << "no OnClick runs on a designed form";
    EXPECT_TRUE(Designer.Saw(Btn, WM_LBUTTONDOWN)) << "a windowed control is the sender";
    EXPECT_TRUE(Designer.Saw(Btn, WM_LBUTTONUP));
    EXPECT_TRUE(Designer.Saw(Speed, WM_LBUTTONDOWN)) << "a windowless one too";
    // Both buttons end at y = 32, so this point is bare form.
    Click(Form->ClientToScreen({150, 80}));
    EXPECT_TRUE(Designer.Saw(Form, WM_LBUTTONDOWN)) << "the form itself";
}

TEST_F(DesignerHookTest, AControlsFrameIsOfferedTooTheFormsOwnIsNot) {
    auto* list = new TListBox(Form);
    list->SetParent(Form);
    list->SetBounds(8, 40, 100, 50);
    // Twenty items do not fit into a height of 50, so the list has something to scroll and
    // TopIndex could change if the click got through.
    for (int i = 0; i < 20; ++i)
        list->Items()->Add("Zeile");
    Pump();
    Design();
    // Window rectangles are in screen coordinates, so offsets from their edges can be clicked
    // without conversion.
    const TRect frame = GetWindowRect(list->Handle());
    Click({frame.Right - 6, frame.Bottom - 6}); // the scroll bar's down arrow
    EXPECT_TRUE(Designer.Saw(list, WM_NCLBUTTONDOWN));
    EXPECT_EQ(list->TopIndex(), 0) << "the list did not scroll";
    const TRect outer = GetWindowRect(Form->Handle());
    Click({outer.Left + 60, outer.Top + 10}); // the caption bar
    EXPECT_FALSE(Designer.Saw(Form, WM_NCLBUTTONDOWN)) << "the form's frame stays the window's";
}

TEST_F(DesignerHookTest, ADesignedControlShowsAlthoughInvisible) {
    Btn->SetVisible(false);
    Speed->SetVisible(false);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Btn->Handle())) << "running: hidden";
    // One pixel below the speed button's top, on its raised edge. The pixel is read while the
    // button is hidden and compared with the same spot once it is designed.
    const TPoint edge = Speed->ClientToScreen({40, 1});
    System().Compose();
    const Pixel hidden = System().Screen().GetPixel(edge.X, edge.Y);
    Design();
    // The designing state was set after the window had been hidden, so the button is told to work
    // out its visibility again. The windowless button has no window to show and only needs
    // repainting.
    Btn->Perform(CM_VISIBLECHANGED);
    Speed->Invalidate();
    Pump();
    EXPECT_TRUE(IsWindowVisible(Btn->Handle())) << "designed: shown";
    EXPECT_FALSE(Btn->Visible()) << "its property unchanged";
    System().Compose();
    EXPECT_NE(System().Screen().GetPixel(edge.X, edge.Y), hidden)
        << "the windowless one is painted: its raised edge over the form's face";
}

TEST_F(DesignerHookTest, KeysGoToTheDesigner) {
    Design();
    SetFocus(Form->Handle());
    Pump();
    Key(VK_LEFT);
    EXPECT_TRUE(Designer.Saw(Form, WM_KEYDOWN));
    EXPECT_TRUE(Designer.Saw(Form, WM_KEYUP));
}

TEST_F(DesignerHookTest, WhatTheDesignerLeavesReachesTheControl) {
    Design();
    Designer.Take = false;
    Click(On(Btn));
    EXPECT_EQ(Clicks, 1) << "a message the designer does not take is handled as ever";
}

// Each half leaves out one condition: first a designer without the designing state, then the state
// without a designer. The click counter goes from 0 to 1 to 2, so both clicks came through.
TEST_F(DesignerHookTest, NoHookWithoutDesigningOrDesigner) {
    Form->SetDesigner(&Designer);
    Click(On(Btn));
    EXPECT_EQ(Clicks, 1) << "a running form's controls are not designed";
    EXPECT_TRUE(Designer.Seen.empty());
    Form->SetDesigner(nullptr);
    TDesigningSetter::Set(*Form);
    Click(On(Btn));
    EXPECT_EQ(Clicks, 2) << "designing without a designer changes nothing";
}

TEST_F(DesignerHookTest, TimersAndPaintingGoOn) {
    Design();
    int ticks = 0;
    auto* timer = new TTimer(Form);
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) { ++ticks; });
    // At an interval of 100 ms the ticks fall at 100, 200 and 300; the run stops at 350, before
    // the fourth.
    Backend().RunFor(350);
    EXPECT_EQ(ticks, 3) << "timers tick on a designed form";
    Btn->SetCaption("Neu");
    Pump();
    TRect r;
    // An empty update region after pumping means that the repaint caused by the new caption has
    // been carried out.
    EXPECT_FALSE(GetUpdateRect(Btn->Handle(), &r)) << "a designed control is painted";
}

} // namespace
} // namespace qx::test
