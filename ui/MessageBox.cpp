/*
 * Shows a message in a modal form, with the wrapped text above a single OK button, sized to fit
 * before it appears. ShowMessage picks a caption and calls MessageBox, which logs the message,
 * builds the form and blocks in ShowModal. The form's constructor sets the caption and creates the
 * button before the layout, which measures the one and places the other. Mouse and keys alike end
 * in the button's Click, which sets the form's modal result and so ends the modal loop.
 */
#include "ui/MessageBox.h"

#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/CustomControl.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Frame3D.h"

#include <algorithm>
#include <memory>

namespace qx {

namespace {

constexpr int MaxTextWidth = 320; // where the box's text wraps, in pixels
constexpr int Margin = 12;        // around the text and the button
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int MinClientWidth = ButtonWidth + 2 * Margin;
constexpr int CaptionFontHeight = -13; // "System", the caption bar's font

// The box's OK button: closes the box on a click, Enter, Space or Escape.
class TBoxButton : public TCustomControl {
public:
    explicit TBoxButton(TComponent* owner) : TCustomControl(owner) {
        SetTabStop(true);
        SetColor(clBtnFace);
    }

protected:
    // The inherited click runs first; the modal result then lets ShowModal return. Without a
    // parent form nothing is closed.
    void Click() override {
        TCustomControl::Click();
        if (TForm* f = GetParentForm(this)) f->SetModalResult(mrOk);
    }
    void KeyDown(Word& key, TShiftState shift) override {
        TCustomControl::KeyDown(key, shift);
        if (key == VK_SPACE) {
            key = 0;
            Click();
        }
    }
    void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_BUTTON; }
    void CMDialogKey(TMessage& m) override {
        // Enter and Escape are taken here as dialog keys, Space in KeyDown. A result of 1 reports
        // the key as handled; for other keys the result is left as it came.
        if (m.WParam == VK_RETURN || m.WParam == VK_ESCAPE) {
            Click();
            m.Result = 1;
        }
    }
    // Paint draws the focus rectangle only while the button is focused, so a change of focus needs
    // a repaint.
    void CMEnter(TMessage& m) override {
        TCustomControl::CMEnter(m);
        Invalidate();
    }
    void CMExit(TMessage& m) override {
        TCustomControl::CMExit(m);
        Invalidate();
    }
    void Paint() override {
        TCanvas* c = Canvas();
        TRect r = ClientRect();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
        c->Brush()->SetColor(clBlack);
        c->FrameRect(r);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        Frame3D(c, r, clWhite, clGray, 1);
        c->Font()->SetColor(clBlack);
        c->Brush()->SetColor(clBtnFace);
        TSize t = c->TextExtent(Caption());
        c->TextOut((Width() - t.cx) / 2, (Height() - t.cy) / 2, Caption());
        if (Focused()) c->DrawFocusRect({r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2});
    }
};

// The box itself: the text above, the button below, centred on the screen.
class TMessageForm : public TForm {
public:
    TMessageForm(TComponent* owner, const String& text, const String& caption)
        : TForm(owner), FMessage(text) {
        SetCaption(caption);
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        FButton = new TBoxButton(this);
        FButton->SetCaption("OK");
        FButton->SetParent(this);
        SetActiveControl(FButton);
        Layout();
    }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(Color());
        c->Font()->SetColor(clBlack);
        TRect r = FTextRect;
        c->Handle()->DrawText(FMessage, r, DT_WORDBREAK | DT_NOPREFIX);
        TForm::Paint();
    }

private:
    void Layout() {
        HandleNeeded();
        TCanvas* c = Canvas();
        TRect r{0, 0, MaxTextWidth, 0};
        // DT_CALCRECT measures without drawing; the other flags must match those in Paint, or the
        // text would wrap differently from the rectangle kept for it. Text measuring 200 by 16
        // lies from 12 to 28 vertically, which puts the button at 40 and makes the client area 77
        // high.
        c->Handle()->DrawText(FMessage, r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        int clientW = std::max({MinClientWidth, r.Width() + 2 * Margin, CaptionRoom()});
        FTextRect = Bounds(Margin, Margin, r.Width(), r.Height());
        int buttonTop = FTextRect.Bottom + Margin;
        SetClientWidth(clientW);
        SetClientHeight(buttonTop + ButtonHeight + Margin);
        FButton->SetBounds((clientW - ButtonWidth) / 2, buttonTop, ButtonWidth, ButtonHeight);
    }

    // The client width whose caption bar shows the whole caption beside the system-menu box,
    // with a margin on either side.
    int CaptionRoom() {
        TFont* font = Canvas()->Font();
        TFont saved;
        saved.Assign(font);
        font->SetName("System");
        font->SetHeight(CaptionFontHeight);
        int width = Canvas()->TextWidth(Caption());
        // The canvas font must be put back: Paint sets only its colour, so the message would
        // otherwise be drawn in a font it was not measured with.
        font->Assign(&saved);
        return width + GetSystemMetrics(SM_CYCAPTION) + 2 * Margin;
    }

    String FMessage;
    TRect FTextRect;
    TBoxButton* FButton = nullptr;
};

} // namespace

// Returns IDOK however the box was closed; the form has no owner, so the unique_ptr frees it.
int MessageBox(const String& text, const String& caption, unsigned) {
    Application()->LogShownMessage(caption, text);
    std::unique_ptr<TMessageForm> box(new TMessageForm(nullptr, text, caption));
    box->ShowModal();
    return IDOK;
}

void ShowMessage(const String& text) {
    String caption = Application()->Title();
    // With neither a title nor a main form the caption stays empty.
    if (caption.empty() && Application()->MainForm())
        caption = Application()->MainForm()->Caption();
    MessageBox(text, caption, MB_OK);
}

} // namespace qx
