/*
 * Drives controls through injected mouse and keyboard input and checks pixels, event logs and
 * window lists afterwards. One test follows the deletion of owned and watched components; the
 * fixtures below it cover z-order, clicks with inherited colour and font, and handlers that
 * destroy their own control or form. The injected input takes screen coordinates, so points are
 * converted from client coordinates first, and the message queue is pumped before results are
 * read. The simulated clock moves only when a test or helper moves it, which decides whether two
 * clicks pair into a double click. TWatcher supplies the evidence of destruction in the first and
 * last tests.
 */
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/ControlCanvas.h"
#include "ui/CustomControl.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/GraphicControl.h"
#include "ui/Label.h"
#include "ui/Panel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx::test {
namespace {

// Records what it is told about others.
class TWatcher : public TComponent {
public:
    TWatcher(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TComponent(owner), FLog(log), FName(std::move(name)) {}
    // Runs before the base destructor, so "gone" is logged ahead of the notifications that the
    // base class sends out while it is destroyed.
    ~TWatcher() override { FLog.push_back(FName + " gone"); }
    TComponent* Watched = nullptr;

protected:
    // Only the removal of the watched component counts; other notifications just pass through to
    // the base class. Clearing the pointer lets a test prove the deletion without touching the
    // deleted object, and keeps a second notice from being logged.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c == Watched) {
            Watched = nullptr;
            FLog.push_back(FName + " told");
        }
    }

private:
    // Held by reference and written to by the destructor, so the vector must outlive the watcher.
    // The tests declare the log before any watcher that uses it.
    std::vector<std::string>& FLog;
    std::string FName;
};

// Two routes lead to a removal notice: an explicit FreeNotification for a component outside the
// owner, and the shared owner for a sibling. The expected log fixes the order: the dying
// component's own destructor, then the outsider, then the sibling.
TEST(ComponentTest, OwnerDeletesOwnedAndOthersAreToldFirst) {
    std::vector<std::string> log;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* a = new TWatcher(owner.get(), log, "a");
    auto* b = new TWatcher(owner.get(), log, "b");
    EXPECT_EQ(owner->ComponentCount(), 2);
    TWatcher outside(nullptr, log, "outside");
    outside.Watched = a;
    a->FreeNotification(&outside);
    b->Watched = a; // same owner: told through the owner
    // Deleting an owned component directly also takes it off its owner's list, so the count falls
    // from 2 to 1 and the owner does not delete it again later.
    delete a;
    EXPECT_EQ(log, (std::vector<std::string>{"a gone", "outside told", "b told"}));
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(b->Watched, nullptr);
    log.clear();
    // Only b is left to be deleted. Nobody watches it, so its own entry is the whole log.
    owner.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"b gone"}));
}

// Paints itself in one colour, windowless or with a window of its own.
template <class Base> class TColourBox : public Base {
public:
    TColourBox(TComponent* owner, TColor colour) : Base(owner), FColour(colour) {}

protected:
    void Paint() override {
        // The base is a template parameter, so its members have to be reached through this-> to be
        // looked up at all.
        this->Canvas()->Brush()->SetColor(FColour);
        this->Canvas()->FillRect(this->ClientRect());
    }

private:
    TColor FColour;
};

class ZOrderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
    }
    // The form is both owner and parent: it frees the box and also shows it. Boxes are 40 by 40,
    // so the positions passed in decide which ones overlap, and the order of the calls decides the
    // initial z-order.
    template <class Box> Box* Add(TColor colour, int left, int top) {
        auto* b = new Box(Form, colour);
        b->SetBounds(left, top, 40, 40);
        b->SetParent(Form);
        return b;
    }
    // The member hides the free function of the same name, hence the qualified call.
    TColor At(TPoint client) { return test::At(Form, client.X, client.Y); }
    TForm* Form = nullptr;
};

using TGraphicBox = TColourBox<TGraphicControl>;
using TWindowedBox = TColourBox<TCustomControl>;

TEST_F(ZOrderTest, WindowlessControlsChangeTheirPaintOrderAndHitTesting) {
    auto* a = Add<TGraphicBox>(clRed, 10, 10);
    auto* b = Add<TGraphicBox>(clLime, 30, 30);
    auto* w = Add<TWindowedBox>(clBlue, 45, 45);
    // Box a covers 10 to 49 in both directions, b covers 30 to 69 and w covers 45 to 84. So (40,
    // 40) lies in a and b only, while (47, 47) lies in all three.
    const TPoint overlap{40, 40}, underWindow{47, 47};
    EXPECT_EQ(At(overlap), ColorToRGB(clLime)) << "the later one lies above";
    a->BringToFront();
    EXPECT_EQ(At(overlap), ColorToRGB(clRed));
    EXPECT_EQ(Form->ControlAtPos(overlap, false), a);
    // The list of controls runs from bottom to top: the raised control is at the back of the list,
    // and the one sent to the back is at its front.
    EXPECT_EQ(Form->Controls().back(), a);
    // Here a has just been raised above b, yet the windowed box still covers both.
    EXPECT_EQ(At(underWindow), ColorToRGB(clBlue)) << "windowed controls stay above";
    a->SendToBack();
    EXPECT_EQ(At(overlap), ColorToRGB(clLime));
    EXPECT_EQ(Form->ControlAtPos(overlap, false), b);
    EXPECT_EQ(Form->Controls().front(), a);
    EXPECT_EQ(a->Parent(), Form);
    EXPECT_EQ(w->Parent(), Form);
}

TEST_F(ZOrderTest, WindowedControlsChangeTheWindowOrderAndKeepWindowAndTabOrder) {
    auto* a = Add<TWindowedBox>(clRed, 10, 10);
    auto* b = Add<TWindowedBox>(clLime, 30, 30);
    a->SetTabStop(true);
    b->SetTabStop(true);
    Pump();
    // Kept from before the raise, so that a window destroyed and created anew would show up as a
    // different handle.
    const HWND ha = a->Handle();
    const TPoint overlap{40, 40};
    EXPECT_EQ(At(overlap), ColorToRGB(clLime));
    // The focus is set before the raise, since the test wants to see that reordering does not move
    // it.
    a->SetFocus();
    a->BringToFront();
    EXPECT_EQ(At(overlap), ColorToRGB(clRed));
    EXPECT_EQ(a->Handle(), ha) << "the same window, raised";
    // Child windows are listed topmost first, the reverse of Controls(). After SendToBack the same
    // handle is therefore expected at the end.
    EXPECT_EQ(GetChildren(Form->Handle()).front(), ha);
    EXPECT_EQ(WindowFromPoint(Form->ClientToScreen(overlap)), ha);
    EXPECT_TRUE(a->Focused()) << "the focus stays";
    EXPECT_EQ(a->TabOrder(), 0) << "z-order is not tab order";
    EXPECT_EQ(b->TabOrder(), 1);
    a->SendToBack();
    EXPECT_EQ(At(overlap), ColorToRGB(clLime));
    EXPECT_EQ(GetChildren(Form->Handle()).back(), ha);
    EXPECT_EQ(WindowFromPoint(Form->ClientToScreen(overlap)), b->Handle());
    EXPECT_EQ(a->TabOrder(), 0);

    // Without a parent or a window there is nothing to order.
    TWindowedBox lone(nullptr, clRed);
    lone.BringToFront();
    lone.SendToBack();
}

TEST_F(ZOrderTest, FormsChangeTheirPlaceAmongTheScreensWindows) {
    TForm* other = NewForm(100, 100);
    // The newer form must start on top; otherwise the raise that follows would prove nothing, so
    // the test stops here if it does not.
    ASSERT_EQ(GetTopLevelWindows().front(), other->Handle());
    Form->BringToFront();
    EXPECT_EQ(GetTopLevelWindows().front(), Form->Handle());
    Form->SendToBack();
    EXPECT_EQ(GetTopLevelWindows().back(), Form->Handle());
}

class TClickGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
};
class TClickCustom : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class ControlMouseTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
        Graphic = new TClickGraphic(Form);
        Graphic->SetBounds(10, 10, 40, 30);
        Graphic->SetParent(Form);
        Custom = new TClickCustom(Form);
        Custom->SetBounds(100, 10, 40, 30);
        Custom->SetParent(Form);
        // The casts give the braced list a single element type; two different pointer types would
        // not compile. The one handler body serves both controls because it names the sender.
        for (TControl* c : {static_cast<TControl*>(Graphic), static_cast<TControl*>(Custom)}) {
            c->OnClick = [this](TObject* s) { Log.push_back(Name(s) + " click"); };
            c->OnDblClick = [this](TObject* s) { Log.push_back(Name(s) + " dblclick"); };
        }
        Pump();
    }
    std::string Name(TObject* s) { return s == Graphic ? "graphic" : "custom"; }
    TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    void Press(TPoint p, bool down) {
        // Without this step two presses would fall at nearly the same time and the second could
        // count as part of a double click.
        Backend().SetNow(Backend().NowMs() + 1000); // never a double click
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, down, p);
        Pump();
    }
    TForm* Form = nullptr;
    TClickGraphic* Graphic = nullptr;
    TClickCustom* Custom = nullptr;
    std::vector<std::string> Log;
};

TEST_F(ControlMouseTest, ClickNeedsPressAndReleaseInside) {
    for (TControl* c : {static_cast<TControl*>(Graphic), static_cast<TControl*>(Custom)}) {
        std::string n = c == Graphic ? "graphic" : "custom";
        Log.clear();
        Press(At(c, 5, 5), true);
        Press(At(c, 6, 6), false);
        EXPECT_EQ(Log, std::vector<std::string>{n + " click"}) << n;
        Log.clear();
        Press(At(c, 5, 5), true);
        // The controls are 40 wide, so x = 60 is outside. It lands at 70 on the form for the
        // graphic one and at 160 for the other, which is bare form in both cases, so no other
        // control can log a click.
        Press(At(c, 60, 5), false); // released outside: the capture brings it back, no click
        EXPECT_TRUE(Log.empty()) << n;
        EXPECT_EQ(GetCaptureControl(), nullptr) << n;
    }
}

TEST_F(ControlMouseTest, DoubleClickIsNoSecondClick) {
    for (TControl* c : {static_cast<TControl*>(Graphic), static_cast<TControl*>(Custom)}) {
        std::string n = c == Graphic ? "graphic" : "custom";
        Log.clear();
        TPoint p = At(c, 5, 5);
        Click(p);
        // 100 ms is short enough for the two clicks to pair, so the second arrives as a double
        // click instead of another click.
        Backend().SetNow(Backend().NowMs() + 100);
        Click(p);
        EXPECT_EQ(Log, (std::vector<std::string>{n + " click", n + " dblclick"})) << n;
        // Moves well past the double-click time, so that the next control's first click starts
        // afresh.
        Backend().SetNow(Backend().NowMs() + 5000);
    }
}

TEST_F(ControlMouseTest, ParentColorAndFontFollow) {
    EXPECT_EQ(Graphic->Color(), Form->Color());
    Form->SetColor(clRed);
    EXPECT_EQ(Graphic->Color(), clRed) << "ParentColor";
    // Setting a colour of its own cuts the link to the form. The form's change to clNavy
    // afterwards would show if the link were still there.
    Graphic->SetColor(clLime);
    Form->SetColor(clNavy);
    EXPECT_EQ(Graphic->Color(), clLime) << "own colour ends ParentColor";
    Form->Font()->SetHeight(-20);
    EXPECT_EQ(Custom->Font()->Height(), -20) << "ParentFont";
}

// A program may delete a control, or the form it sits on, in the control's own handler, or
// release the form there. Nothing may touch what is gone (the sanitizer build sees any access)
// and the program goes on.
class DeleteInHandlerTest : public UiTest {
protected:
    // The main form and its Check button are never a victim. Clicking the button after each
    // deletion shows that input still reaches a living control.
    void SetUp() override {
        UiTest::SetUp();
        Main = NewForm(200, 100);
        Check = new TButton(Main);
        Check->SetBounds(10, 10, 80, 25);
        Check->SetParent(Main);
        Check->OnClick = [this](TObject*) { ++Checks; };
        Pump();
    }
    TForm* NewDialog() {
        // Owned by the application and not by Main, so that it can be deleted or released without
        // involving the form that has to survive.
        auto* dialog = new TForm(Application());
        dialog->SetBounds(400, 100, 300, 200);
        dialog->Show();
        Pump();
        return dialog;
    }
    void ClickAt(TPoint p) {
        Backend().SetNow(Backend().NowMs() + 1000); // never the second click of a double one
        Click(p);
    }
    void DoubleClickAt(TPoint p) {
        // ClickAt moves the clock on, so the first click cannot pair with an earlier one. The
        // second follows with no time added and makes the double click.
        ClickAt(p);
        Click(p);
    }
    void Focus(TWinControl* c) {
        c->SetFocus();
        Pump();
    }

    TForm* Main = nullptr;
    TButton* Check = nullptr;
    int Checks = 0;
};

TEST_F(DeleteInHandlerTest, AControlOrItsFormDeletedOrReleasedInTheHandlerIsGoneAndNothingElse) {
    using Handler = std::function<void()>;
    // One row of the table: Make builds a control and wires the handler to one event, and Fire
    // sends the input that triggers it. The steps are split so that the test can start watching
    // the victim in between.
    struct Case {
        const char* What;
        // Makes the control on the form, with `handler` as the event under test.
        std::function<TControl*(TForm*, Handler)> Make;
        // What the user does to fire it.
        std::function<void(TControl*)> Fire;
    };
    // Every control gets the same 80 by 30 bounds, which is what lets one centre function, at (40,
    // 15), serve all the mouse rows.
    auto place = [](TControl* c, TForm* form) {
        c->SetBounds(20, 20, 80, 30);
        c->SetParent(form);
        return c;
    };
    auto button = [place](TForm* form, Handler h) {
        auto* b = new TButton(form);
        b->SetDefault(true);
        // The handler is captured by value because the parameter ends when Make returns, while the
        // event fires only later.
        b->OnClick = [h](TObject*) { h(); };
        return place(b, form);
    };
    auto centre = [](TControl* c) { return c->ClientToScreen({40, 15}); };
    const Case cases[] = {
        {"button clicked", button, [this, centre](TControl* c) { ClickAt(centre(c)); }},
        {"button pressed by the space bar", button,
         [this](TControl* c) {
             // The cast holds because this row's Make returns a TButton. Rows with a windowless
             // control must not use Focus.
             Focus(static_cast<TWinControl*>(c));
             Key(VK_SPACE);
         }},
        {"default button pressed by Enter", button,
         [this](TControl* c) {
             Focus(static_cast<TWinControl*>(c));
             Key(VK_RETURN);
         }},
        {"button entered",
         [place](TForm* form, Handler h) {
             auto* b = new TButton(form);
             // Focus alone fires this one, so the form or control disappears while the focus is
             // still being moved.
             b->OnEnter = [h](TObject*) { h(); };
             return place(b, form);
         },
         [this](TControl* c) { Focus(static_cast<TWinControl*>(c)); }},
        {"panel clicked",
         [place](TForm* form, Handler h) {
             auto* p = new TPanel(form);
             p->OnClick = [h](TObject*) { h(); };
             return place(p, form);
         },
         [this, centre](TControl* c) { ClickAt(centre(c)); }},
        {"panel pressed",
         [place](TForm* form, Handler h) {
             auto* p = new TPanel(form);
             // Fires at the press, so the control may be gone before the button is released. The
             // release then has to cope with a missing control.
             p->OnMouseDown = [h](TObject*, TMouseButton, TShiftState, int, int) { h(); };
             return place(p, form);
         },
         [this, centre](TControl* c) { ClickAt(centre(c)); }},
        {"panel double-clicked",
         [place](TForm* form, Handler h) {
             auto* p = new TPanel(form);
             // The first click of the pair meets no handler, so the event under test still runs
             // just once.
             p->OnDblClick = [h](TObject*) { h(); };
             return place(p, form);
         },
         [this, centre](TControl* c) { DoubleClickAt(centre(c)); }},
        {"label clicked (windowless)",
         [place](TForm* form, Handler h) {
             auto* l = new TLabel(form);
             // Keeps the label at its 80 by 30 bounds whatever the caption, so the click at the
             // centre hits it.
             l->SetAutoSize(false);
             l->SetCaption("Weg");
             l->OnClick = [h](TObject*) { h(); };
             return place(l, form);
         },
         [this, centre](TControl* c) { ClickAt(centre(c)); }},
        {"edit given a character",
         [place](TForm* form, Handler h) {
             auto* e = new TEdit(form);
             e->OnKeyPress = [h](TObject*, char&) { h(); };
             return place(e, form);
         },
         [this](TControl* c) {
             Focus(static_cast<TWinControl*>(c));
             System().InjectChar('x');
             Pump();
         }},
        {"edit given a key",
         [place](TForm* form, Handler h) {
             auto* e = new TEdit(form);
             e->OnKeyDown = [h](TObject*, Word&, TShiftState) { h(); };
             return place(e, form);
         },
         [this](TControl* c) {
             Focus(static_cast<TWinControl*>(c));
             Key(VK_END);
         }},
    };
    // The values index victimNames, so the two lists must stay in the same order.
    enum Victim { TheControl, TheForm, ReleaseTheForm };
    const char* victimNames[] = {"delete the control", "delete the form", "release the form"};
    // Ten rows with three victims give thirty passes, each with a new dialog and watcher on the
    // same main form.
    for (const Case& c : cases)
        for (Victim victim : {TheControl, TheForm, ReleaseTheForm}) {
            const std::string what = std::string(c.What) + ", " + victimNames[victim];
            TForm* dialog = NewDialog();
            TControl* control = nullptr;
            int runs = 0;
            bool formThereInHandler = false;
            std::vector<std::string> log;
            TWatcher watcher(nullptr, log, "watcher");
            // The handler captures by reference, so it sees the control pointer as it is when the
            // event fires. While Make runs that pointer is still null, which means no row may fire
            // its event during construction.
            control = c.Make(dialog, [&] {
                ++runs;
                if (victim == TheControl) delete control;
                if (victim == TheForm) delete dialog;
                if (victim != ReleaseTheForm) return;
                dialog->Release();
                // Two forms, Main and the dialog, must still be counted here: Release leaves the
                // form alive until the handler has returned.
                formThereInHandler = Screen()->FormCount() == 2;
            });
            TComponent* gone = victim == TheControl ? static_cast<TComponent*>(control) : dialog;
            // Both steps are needed: FreeNotification makes the victim tell the watcher, and
            // Watched selects which removal the watcher reacts to.
            watcher.Watched = gone;
            gone->FreeNotification(&watcher);
            Pump();
            c.Fire(control);
            EXPECT_EQ(runs, 1) << what;
            EXPECT_EQ(watcher.Watched, nullptr) << what << ": deleted";
            // Passes trivially for the two delete cases; only a release has to show that the form
            // was still there in the handler.
            EXPECT_TRUE(victim != ReleaseTheForm || formThereInHandler)
                << what << ": released later";
            EXPECT_TRUE(Application()->ErrorLog().empty()) << what;
            // The control was the only component the dialog owned, so its count must drop to 0.
            // The dialog itself survives this case and is deleted here, so that the form count
            // below is 1 for all three victims.
            if (victim == TheControl) {
                EXPECT_EQ(dialog->ComponentCount(), 0) << what;
                delete dialog;
            }
            EXPECT_EQ(Screen()->FormCount(), 1) << what;
            // The program goes on.
            const int checks = Checks;
            ClickAt(Check->ClientToScreen({40, 12}));
            EXPECT_EQ(Checks, checks + 1) << what;
        }
}

} // namespace
} // namespace qx::test
