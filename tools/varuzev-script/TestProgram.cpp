// A small program for the headless driver's own tests, until the demo plugs in: a form with a
// button-like control that toggles its colour, a key echo and a clock label with a hint.
#include "app/Program.h"

#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/CustomControl.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/GraphicControl.h"
#include "ui/MessageBox.h"
#include "ui/Timer.h"
#include "win/WinApi.h"

namespace qx {

namespace {

// Toggles between two colours on each click; a double click shows a message box.
class TToggleButton : public TCustomControl {
public:
    static constexpr TColor OffColor = clRed;
    static constexpr TColor OnColor = clLime;

    // The start colour must be OffColor, because Click reads the state from the colour alone.
    explicit TToggleButton(TComponent* owner) : TCustomControl(owner) {
        SetBounds(0, 0, 100, 30);
        SetColor(OffColor);
        SetTabStop(true);
    }

    QX_DECLARE_CLASSINFO

protected:
    void Click() override {
        // Red becomes lime, and any other colour, lime included, becomes red. This happens before
        // the inherited Click, so whatever that runs already finds the new colour.
        SetColor(Color() == OffColor ? OnColor : OffColor);
        TCustomControl::Click();
    }
    void DblClick() override {
        TCustomControl::DblClick();
        ShowMessage(A("Doppelklick auf „Umschalten“"));
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        // The check keeps SetFocus from being called while the control cannot take the focus; the
        // inherited handling runs either way.
        if (CanFocus()) SetFocus();
        TCustomControl::MouseDown(button, shift, x, y);
    }
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(Color());
        c->FillRect(ClientRect());
        // FrameRect draws with the brush as well, so the brush has to change between the fill and
        // the frame.
        c->Brush()->SetColor(clBlack);
        c->FrameRect(ClientRect());
    }
};

const TClassInfo& TToggleButton::StaticClassInfo() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TClassInfo info =
        ClassBuilder<TToggleButton, TCustomControl>("TToggleButton").Build();
    return info;
}

// Shows what was typed into it: printable characters are added, Backspace takes one back.
class TKeyEcho : public TCustomControl {
public:
    explicit TKeyEcho(TComponent* owner) : TCustomControl(owner) {
        SetBounds(0, 0, 160, 24);
        SetColor(clWindow);
        SetTabStop(true);
    }

    QX_DECLARE_CLASSINFO

protected:
    void KeyPress(char& key) override {
        // The inherited handling comes first and may change the key, which is passed by reference;
        // a key it sets to 0 matches neither branch below.
        TCustomControl::KeyPress(key);
        if (key == '\b') {
            String t = Caption();
            // An empty caption stays empty, since pop_back needs at least one character.
            if (!t.empty()) t.pop_back();
            SetCaption(t);
        } else if ((unsigned char)key >= ' ') {
            // The cast in the test lets characters from 128 up through: with a signed char, 0xE4
            // would be -28 and count as a control character. Enter, 13, adds nothing.
            SetCaption(Caption() + key);
        }
        Invalidate();
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        if (CanFocus()) SetFocus();
        TCustomControl::MouseDown(button, shift, x, y);
    }
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(Color());
        c->FillRect(ClientRect());
        c->Font()->SetColor(clWindowText);
        c->TextOut(2, 2, Caption());
    }
};

const TClassInfo& TKeyEcho::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TKeyEcho, TCustomControl>("TKeyEcho").Build();
    return info;
}

// The time of day, as the program's timer last set it.
class TClockLabel : public TGraphicControl {
public:
    explicit TClockLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 80, 20); }

    QX_DECLARE_CLASSINFO

    void ShowTime() {
        // The clock is read once, so hour, minute and second belong to the same moment.
        TimeOfDay t = GetLocalTime();
        SetCaption(TimeToStr(t.Hour, t.Minute, t.Second));
        Invalidate();
    }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(Color());
        c->FillRect(ClientRect());
        c->TextOut(0, 0, Caption());
    }
};

const TClassInfo& TClockLabel::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TClockLabel, TGraphicControl>("TClockLabel").Build();
    return info;
}

class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        SetName("TestForm");
        SetCaption("Testprogramm");
        SetBounds(100, 80, 200, 150);
        // The client size is set after SetBounds, whose 200 by 150 would otherwise replace it. The
        // controls below need the room: the clock reaches to x = 200 + 80 = 280.
        SetClientWidth(320);
        SetClientHeight(200);
        SetShowHint(true);

        // The form is the owner, which frees the control, and through SetParent also the parent it
        // appears in. The fields are therefore plain pointers that nothing here deletes.
        FToggle = new TToggleButton(this);
        FToggle->SetName("Toggle");
        FToggle->SetCaption("Umschalten");
        FToggle->SetHint(A("Schaltet die Farbe um"));
        FToggle->SetBounds(20, 20, 100, 30);
        FToggle->SetParent(this);

        FEcho = new TKeyEcho(this);
        FEcho->SetName("Echo");
        FEcho->SetBounds(20, 70, 160, 24);
        FEcho->SetParent(this);

        FClock = new TClockLabel(this);
        FClock->SetName("Clock");
        FClock->SetHint("Die Uhrzeit");
        FClock->SetBounds(200, 20, 80, 20);
        FClock->SetParent(this);
        // The first tick comes only after a second; without this call the label would be blank
        // until then.
        FClock->ShowTime();

        FTimer = new TTimer(this);
        FTimer->SetName("ClockTimer");
        FTimer->SetInterval(1000);
        // The callback uses the form and its clock label. The form owns the timer too, so the
        // timer does not outlive it.
        FTimer->SetOnTimer([this](TObject*) { FClock->ShowTime(); });

        // Comes after SetParent, as the active control must already be inside the form.
        SetActiveControl(FToggle);
    }

    QX_DECLARE_CLASSINFO

private:
    TToggleButton* FToggle = nullptr;
    TKeyEcho* FEcho = nullptr;
    TClockLabel* FClock = nullptr;
    TTimer* FTimer = nullptr;
};

const TClassInfo& TTestForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTestForm, TForm>("TTestForm").Build();
    return info;
}

} // namespace

} // namespace qx

int QxProgramMain() {
    qx::Application()->SetTitle("Testprogramm");
    qx::TTestForm* form = nullptr;
    // The form has to exist before Run, which shows the main form once and then handles messages
    // until the application is terminated.
    qx::Application()->CreateForm(form);
    qx::Application()->Run();
    return 0;
}
