/*
 * Drives forms through the window system and checks frame sizes, focus, tab order, modal loops and
 * closing. TEdit is a bare control that counts focus changes and accelerator hits; the two focus
 * fixtures put three of them on a form, and differ in whether the test itself has to show it. Keys
 * and mouse events are injected, then pumped through the message loop before the outcome is read.
 * ShowModal returns only when its loop ends, so the modal tests act from inside it, through the
 * idle hook or a timer.
 */
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/CustomControl.h"
#include "ui/Timer.h"

#include <memory>
#include <vector>

namespace qx::test {
namespace {

class TEdit : public TCustomControl {
public:
    // The tests clear the tab stop again on single edits to make Tab pass over them.
    explicit TEdit(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
    int Enters = 0, Exits = 0;
    // Lower-case letter that CMDialogChar answers to; 0 means none.
    char Accel = 0;
    int AccelHits = 0;

protected:
    // Counting comes on top of the inherited handling, which still has to run.
    void CMEnter(TMessage& m) override {
        ++Enters;
        TCustomControl::CMEnter(m);
    }
    void CMExit(TMessage& m) override {
        ++Exits;
        TCustomControl::CMExit(m);
    }
    // Result = 1 marks the letter as taken. A letter that does not match leaves the message as it
    // came.
    void CMDialogChar(TMessage& m) override {
        // Setting bit 0x20 folds upper case to lower: 'X' is 0x58 and becomes 0x78, 'x'. An
        // upper-case Accel would therefore never match.
        if (Accel && (m.WParam | 0x20) == WPARAM(Accel)) {
            ++AccelHits;
            SetFocus();
            m.Result = 1;
        }
    }
};

class FormTest : public UiTest {};

TEST_F(FormTest, FramesAndClientSize) {
    TForm* f = NewForm(635, 453);
    // The sizeable frame adds 8 pixels across and 27 down: 635 + 8 = 643 and 453 + 27 = 480.
    EXPECT_EQ(f->Width(), 643);
    EXPECT_EQ(f->Height(), 480);
    EXPECT_EQ(f->ClientWidth(), 635);
    EXPECT_EQ(f->Color(), clBtnFace);
    EXPECT_TRUE(GetWindowStyle(f->Handle()) & WS_THICKFRAME);
    // The new style has a different frame, so the outer size has to give way for the client width
    // to stay at 635. Handle() is asked for anew in each check, so the styles read are those of
    // the form's current window.
    f->SetBorderStyle(bsDialog);
    EXPECT_FALSE(GetWindowStyle(f->Handle()) & WS_THICKFRAME) << "not sizeable";
    EXPECT_TRUE(GetWindowExStyle(f->Handle()) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(f->ClientWidth(), 635) << "client size kept";
    f->SetCaption("Hallo");
    EXPECT_EQ(GetWindowText(f->Handle()), "Hallo");
}

TEST_F(FormTest, ScreenCenterOnFirstShow) {
    TForm* f = nullptr;
    Application()->CreateForm(f);
    f->SetBounds(0, 0, 200, 100);
    // Has to be set before the first Show, which does the centring. On a screen of 1024 by 768 the
    // form lands at 412, 334.
    f->SetPosition(poScreenCenter);
    f->Show();
    EXPECT_EQ(f->Left(), (Screen()->Width() - 200) / 2);
    EXPECT_EQ(f->Top(), (Screen()->Height() - 100) / 2);
}

class FocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm();
        for (int i = 0; i < 3; ++i) {
            // The form is the owner as well as the parent, so the edits are freed with it.
            Edits[i] = new TEdit(Form);
            Edits[i]->SetBounds(10, 10 + 30 * i, 60, 20);
            Edits[i]->SetParent(Form);
        }
        // Leaves the edits at 0 and 2 as the only stops, so a Tab that ignored TabStop would end
        // on the wrong one.
        Edits[1]->SetTabStop(false);
        Form->SetActiveControl(Edits[0]);
        Edits[0]->SetFocus();
        Pump();
    }
    TForm* Form = nullptr;
    TEdit* Edits[3] = {};
};

TEST_F(FocusTest, TabFollowsTabOrderAndTabStop) {
    EXPECT_TRUE(Edits[0]->Focused());
    Key(VK_TAB);
    EXPECT_TRUE(Edits[2]->Focused()) << "Edits[1] is no tab stop";
    EXPECT_EQ(Form->ActiveControl(), Edits[2]);
    EXPECT_EQ(Edits[0]->Exits, 1);
    EXPECT_EQ(Edits[2]->Enters, 1);
    // Shift is held down around the Tab and let go afterwards; otherwise the next Tab would run
    // backwards too.
    System().InjectKey(VK_SHIFT, true);
    Key(VK_TAB);
    System().InjectKey(VK_SHIFT, false);
    Pump();
    EXPECT_TRUE(Edits[0]->Focused()) << "Shift+Tab goes back";
    Edits[2]->SetTabOrder(0);
    Key(VK_TAB); // order now 2, 0, 1: after 0 comes 1 (no stop), then 2
    EXPECT_TRUE(Edits[2]->Focused());
}

TEST_F(FocusTest, AltLetterReachesTheControlsThroughTheForm) {
    Edits[2]->Accel = 'x';
    // The focus is still on Edits[0], so a hit on Edits[2] shows that the letter is offered to
    // controls without the focus.
    System().InjectKey(VK_MENU, true);
    Key('X');
    System().InjectKey(VK_MENU, false);
    Pump();
    EXPECT_EQ(Edits[2]->AccelHits, 1);
    EXPECT_TRUE(Edits[2]->Focused());
}

// A form with edits, not shown yet; the first is no tab stop.
class ShowFocusTest : public UiTest {
protected:
    // Fills the caller's array and returns the form hidden, so that a test can watch what the
    // first Show does. The edits belong to the form.
    TForm* FormWithEdits(TEdit* (&edits)[3]) {
        TForm* f = nullptr;
        Application()->CreateForm(f);
        f->SetBounds(100, 100, 300, 200);
        for (int i = 0; i < 3; ++i) {
            edits[i] = new TEdit(f);
            edits[i]->SetBounds(10, 10 + 30 * i, 60, 20);
            edits[i]->SetParent(f);
        }
        edits[0]->SetTabStop(false);
        return f;
    }
};

TEST_F(ShowFocusTest, AFormShownWithoutActiveControlFocusesItsFirstTabStop) {
    TEdit* edits[3];
    TForm* f = FormWithEdits(edits);
    f->Show();
    Pump();
    EXPECT_TRUE(edits[1]->Focused()) << "the first control in tab order that is a tab stop";
    EXPECT_EQ(f->ActiveControl(), edits[1]);
    // A count of 1 rules out the focus being set twice while the form is shown.
    EXPECT_EQ(edits[1]->Enters, 1);
    Key(VK_TAB);
    EXPECT_TRUE(edits[2]->Focused()) << "the first Tab goes on to the second stop";

    // Nothing that can take the focus: the form keeps it.
    TForm* empty = NewForm();
    EXPECT_EQ(GetFocus(), empty->Handle());
    EXPECT_EQ(empty->ActiveControl(), nullptr);
}

TEST_F(ShowFocusTest, AFormActivatedAgainGivesTheFocusBackToItsControl) {
    TEdit* edits[3];
    TForm* f = FormWithEdits(edits);
    f->Show();
    Pump();
    edits[2]->SetFocus();
    TEdit* other[3];
    TForm* g = FormWithEdits(other);
    // Moves g clear of f, which covers 100 to 400 across, so that the click below hits f.
    g->SetLeft(450);
    g->Show();
    Pump();
    EXPECT_TRUE(other[1]->Focused());
    EXPECT_FALSE(f->Active());
    // The edits end at 70 across and 90 down, so this point lies on the bare form and no edit
    // takes the focus from the click itself.
    Click(f->ClientToScreen({200, 150})); // on the form, beside its edits
    Pump();
    EXPECT_TRUE(f->Active());
    EXPECT_TRUE(edits[2]->Focused());
    SetActiveWindow(g->Handle());
    Pump();
    EXPECT_TRUE(other[1]->Focused());
}

TEST_F(ShowFocusTest, ADeletedControlLeavesTheTabOrder) {
    TEdit* edits[3];
    TForm* f = FormWithEdits(edits);
    f->Show();
    Pump();
    ASSERT_TRUE(edits[1]->Focused());
    // Deletes the control that has the focus. The form must drop its pointer to it, and edits[2]
    // moves from place 2 to 1.
    delete edits[1];
    EXPECT_EQ(edits[2]->TabOrder(), 1) << "the tab order closes up";
    EXPECT_EQ(f->ActiveControl(), nullptr);
    TEdit* other[3];
    TForm* g = FormWithEdits(other);
    g->SetLeft(450);
    g->Show();
    Pump();
    // With no active control left, f has to choose afresh: edits[0] is no stop, so edits[2] is
    // next.
    SetActiveWindow(f->Handle());
    Pump();
    EXPECT_TRUE(edits[2]->Focused()) << "the first tab stop that is left";
}

TEST_F(ShowFocusTest, TheFocusComesBackAfterAModalFormCloses) {
    TEdit* edits[3];
    TForm* f = FormWithEdits(edits);
    f->Show();
    Pump();
    edits[2]->SetFocus();
    TEdit* inDialog[3];
    std::unique_ptr<TForm> dlg(FormWithEdits(inDialog));
    bool dialogFocused = false;
    // Called once the modal loop has no messages left, when the dialog has settled its focus. The
    // result set here ends the loop.
    Backend().OnIdle = [&]() {
        dialogFocused = inDialog[1]->Focused();
        dlg->SetModalResult(mrOk);
        return true;
    };
    dlg->ShowModal();
    // The hook refers to locals of this test and must not outlive them.
    Backend().OnIdle = nullptr;
    Pump();
    EXPECT_TRUE(dialogFocused);
    EXPECT_TRUE(edits[2]->Focused());
    // Once for SetFocus above and once for the return from the dialog.
    EXPECT_EQ(edits[2]->Enters, 2);
}

TEST_F(FormTest, ShowModalDisablesOwnerKeepsTimersAndNests) {
    TForm* main = NewForm();
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(100);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    int step = 0;
    bool ownerDisabledInside = false, innerRan = false;
    Backend().OnIdle = [&]() {
        ++step;
        return false; // let virtual time run to the next timer
    };
    std::unique_ptr<TForm> dlg(new TForm(main));
    std::unique_ptr<TForm> inner(new TForm(main));
    // Replaces the counting handler, now that both dialogs exist. Tick 2 opens the inner dialog
    // from within the handler, so ticks 3 and 4 arrive in nested calls; tick 4 ends the inner loop
    // and tick 6 closes the outer dialog.
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        if (ticks == 2) {
            ownerDisabledInside = !IsWindowEnabled(main->Handle());
            inner->ShowModal();
            innerRan = true;
        }
        // The nested calls share ticks: back in the call of tick 2 it already stands at 4.
        if (ticks == 4) inner->SetModalResult(mrOk);
        if (ticks == 6) dlg->Close();
    });
    TModalResult r = dlg->ShowModal();
    EXPECT_EQ(r, mrCancel) << "Close of a modal form";
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(innerRan) << "nested modal loop ended";
    EXPECT_EQ(ticks, 6) << "timers fire in the modal loop";
    EXPECT_TRUE(IsWindowEnabled(main->Handle())) << "owner enabled again";
    EXPECT_FALSE(dlg->Visible());
    EXPECT_FALSE(IsWindowVisible(dlg->Handle()));
    dlg.reset(); // freed after ShowModal, as the demo's finally block does
    // The inner dialog is the one left; its unique_ptr frees it at the end of the test.
    EXPECT_EQ(main->ComponentCount(), 1);
    Backend().OnIdle = nullptr;
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
    TForm* main = NewForm();
    bool asked = false;
    // Refuses the first time, because asked is still false, and agrees from the second time on.
    main->OnCloseQuery = [&](TObject*, bool& can) {
        can = asked;
        asked = true;
    };
    PostMessage(main->Handle(), WM_CLOSE);
    Application()->ProcessMessages();
    EXPECT_FALSE(Application()->Terminated()) << "refused once";
    PostMessage(main->Handle(), WM_CLOSE);
    Application()->ProcessMessages();
    EXPECT_TRUE(Application()->Terminated());
}

TEST_F(FormTest, CloseWithCaFreeReleasesTheFormAfterTheHandler) {
    // Takes the place of the main form, so that closing dlg does not end the application.
    NewForm();
    TForm* dlg = nullptr;
    Application()->CreateForm(dlg);
    dlg->Show();
    dlg->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    dlg->Close();
    // Read before Pump, while the form must still exist.
    const bool thereAfterClose = Screen()->FormCount() == 2;
    Pump();
    EXPECT_TRUE(thereAfterClose) << "freed only when its message is handled";
    EXPECT_EQ(Screen()->FormCount(), 1);
    EXPECT_EQ(Application()->ComponentCount(), 1);
}

// A timer deletes what the modal loop runs for: the loop ends with mrCancel and touches
// nothing that is gone; the windows it disabled take input again.
TEST_F(FormTest, ShowModalEndsWithCancelWhenItsFormItsOwnerOrTheMainFormGoes) {
    enum Gone { TheForm, ReleaseTheForm, ByItsButton, TheOwner, TheMainForm };
    const struct {
        const char* Name;
        Gone What;
    } cases[] = {
        {"the form deleted", TheForm},
        {"the form released", ReleaseTheForm},
        {"the form deleted by a button on it", ByItsButton},
        {"its owner deleted", TheOwner},
        {"the main form deleted", TheMainForm},
    };
    Backend().OnIdle = [] { return false; }; // virtual time runs to the next timer
    for (const auto& c : cases) {
        TForm* main = NewForm();
        TForm* other = nullptr;
        Application()->CreateForm(other);
        other->Show();
        auto* owner = new TComponent(nullptr);
        // In these two cases the dialog must not belong to main: either its separate owner is what
        // goes, or it has to survive the main form.
        const bool ownedByOwner = c.What == TheOwner || c.What == TheMainForm;
        TForm* dlg = new TForm(ownedByOwner ? owner : static_cast<TComponent*>(main));
        auto* button = new TButton(dlg);
        button->SetParent(dlg);
        // Deletes the form, and this button with it, while the button's own click is being
        // handled.
        button->OnClick = [&](TObject*) { delete dlg; };
        TTimer timer(nullptr);
        timer.SetInterval(100);
        int ticks = 0;
        timer.SetOnTimer([&](TObject*) {
            if (++ticks == 10) dlg->SetModalResult(mrOk); // a failing case ends, not hangs
            // By the second tick the modal loop is running, so the deletion happens inside it.
            if (ticks != 2) return;
            switch (c.What) {
            case TheForm: delete dlg; break;
            case ReleaseTheForm: dlg->Release(); break;
            case ByItsButton: {
                const TPoint p = button->ClientToScreen({10, 10});
                System().InjectMouseMove(p);
                System().InjectMouseButton(MouseButton::Left, true, p);
                System().InjectMouseButton(MouseButton::Left, false, p);
                break;
            }
            case TheOwner: delete owner; break;
            case TheMainForm: delete main; break;
            }
        });
        EXPECT_EQ(dlg->ShowModal(), mrCancel) << c.Name;
        // The handler refers to dlg, which may be gone by now, so no further tick may come.
        timer.SetEnabled(false);
        EXPECT_TRUE(Application()->ErrorLog().empty()) << c.Name;
        EXPECT_TRUE(IsWindowEnabled(other->Handle())) << c.Name << ": enabled again";
        // Here alone the dialog outlives the loop and may still be asked; in the other cases dlg
        // points to a deleted form.
        if (c.What == TheMainForm) {
            EXPECT_EQ(Application()->MainForm(), nullptr) << c.Name;
            EXPECT_FALSE(dlg->Modal()) << c.Name;
            EXPECT_FALSE(dlg->Visible()) << c.Name;
        } else {
            EXPECT_EQ(main->ComponentCount(), 0) << c.Name << ": the dialog is gone";
            EXPECT_TRUE(IsWindowEnabled(main->Handle())) << c.Name << ": enabled again";
            delete main;
        }
        if (c.What != TheOwner) delete owner; // and the dialog it may own
        delete other;
        // The next case relies on this, since its NewForm has to become the main form again.
        EXPECT_EQ(Screen()->FormCount(), 0) << c.Name;
    }
    Backend().OnIdle = nullptr;
}

} // namespace
} // namespace qx::test
