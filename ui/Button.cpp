/*
 * Turns mouse, space bar and dialog key input into clicks and draws a push button. The mouse and
 * key handlers record the hold in FMouseHeld or FSpaceHeld, show it through SetDown and call Click
 * on release, while the dialog messages call Click directly. Paint draws the face from FDown and
 * Active() and leaves the inside to the virtual PaintContent. Code run by Click may destroy the
 * button, so MouseUp and KeyUp check a TDestroyGuard before they go on.
 */
#include "ui/Button.h"

#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"

#include <functional>

namespace qx {

namespace {

// The focus rectangle keeps this much room around the caption.
constexpr int FocusMarginX = 2;
constexpr int FocusMarginY = 1;

// Depth first, a button before its own children. The static_cast relies on IsWindowed() being true
// for TWinControl objects only.
void ForEachButton(TWinControl* parent, const std::function<void(TButton*)>& fn) {
    for (TControl* c : parent->Controls()) {
        if (!c->IsWindowed()) continue;
        if (auto* b = dynamic_cast<TButton*>(c)) fn(b);
        ForEachButton(static_cast<TWinControl*>(c), fn);
    }
}

} // namespace

// Only the first single "&" decides. In "Save && E&xit" the pair at 5 and 6 is skipped, the "&" at
// 9 marks "x", and the result is whether key is X. The loop stops one short of the end, so a
// trailing "&" marks nothing and an empty caption gives false.
bool IsAccel(WPARAM key, const String& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        ++i; // the marked character, or the second "&" of a literal one
        if (caption[i] == '&') continue;
        const String marked = AnsiUpperCase(caption.substr(i, 1));
        const String pressed = AnsiUpperCase(String(1, char(key & 0xFF)));
        return marked == pressed;
    }
    return false;
}

TButton::TButton(TComponent* owner) : TCustomControl(owner) {
    // Clicks are the button's own (only a release inside it counts); a quick second press is
    // a second click, not a double click.
    SetControlStyle(csSetCaption | csCaptureMouse | csOpaque);
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetTabStop(DefaultTabStop);
}

TButton::~TButton() = default;

const TClassInfo& TButton::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TButton, TCustomControl> b("TButton");
        b.Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
        // The virtual IsCaptionStored is asked for each button, so a derived class can keep its
        // caption out of the stream.
        PublishControl(b, ppCaption).StoredWhen([](const TButton& b) {
            return b.IsCaptionStored();
        });
        b.Bool("Default", &TButton::Default, &TButton::SetDefault, false);
        PublishControl(b, ppDragProps | ppEnabled | ppFont);
        b.Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
        PublishControl(b, ppParentFont | ppParentShowHint | ppPopupMenu | ppShowHint | ppTabOrder |
                              ppTabStop | ppVisible | ppOnClick | ppDragEvents | ppOnEnter |
                              ppOnExit | ppOnKeyDown | ppOnKeyPress | ppOnKeyUp | ppOnMouseDown |
                              ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TButton::SetDefault(bool v) {
    if (v == FDefault) return;
    FDefault = v;
    Invalidate();
}

bool TButton::Active() const {
    if (Focused()) return true;
    if (!FDefault) return false;
    // The cast gives null when the focus is on something other than a button, an edit field for
    // example, and the default button then stays active. A focused button takes that role away
    // only within its own form.
    const auto* focused = dynamic_cast<TButton*>(TWinControl::FromHandle(GetFocus()));
    return !focused || GetParentForm(focused) != GetParentForm(this);
}

void TButton::Click() {
    // The form gets the result before the inherited Click, so code run there can still replace it.
    // A button left at mrNone writes mrNone too. Nothing touches the button after the inherited
    // call, which may destroy it.
    if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TButton::SetDown(bool v) {
    // Mouse moves that stay on one side of the edge end here without a redraw.
    if (v == FDown) return;
    FDown = v;
    Repaint();
}

void TButton::InvalidateDefaultButtons() {
    TForm* form = GetParentForm(this);
    if (!form) return;
    ForEachButton(form, [this](TButton* b) {
        // The calling button is left out because both focus handlers invalidate it themselves.
        if (b != this && b->FDefault) b->Invalidate();
    });
}

void TButton::Paint() {
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, w, h});
    // The outline leaves out its four corner pixels.
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clWindowFrame);
    c->MoveTo(1, 0);
    // LineTo leaves out its end point, so this covers x from 1 to w - 2.
    c->LineTo(w - 1, 0);
    c->MoveTo(1, h - 1);
    c->LineTo(w - 1, h - 1);
    c->MoveTo(0, 1);
    c->LineTo(0, h - 1);
    c->MoveTo(w - 1, 1);
    c->LineTo(w - 1, h - 1);
    TRect face{1, 1, w - 1, h - 1};
    // The active button gets a second ring inside the outline, and the face shrinks by a pixel on
    // each side to keep the bevel off it.
    if (Active()) {
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(face);
        InflateRect(face, -1, -1);
    }
    if (FDown) {
        // Sunken: only a shadow along the top and the left.
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(face.Left, face.Bottom - 1);
        c->LineTo(face.Left, face.Top);
        c->LineTo(face.Right, face.Top);
    } else {
        Frame3D(c, face, clBtnHighlight, clBtnShadow, BevelWidth);
    }
    TRect content{1, 1, w - 1, h - 1};
    // The content moves with the press, while the outline stays in place.
    if (FDown) OffsetRect(content, 1, 1);
    PaintContent(c, content);
}

TSize TButton::CaptionSize(TCanvas* c) {
    c->SetFont(Font());
    TRect r{0, 0, 0, 0};
    // DT_CALCRECT only measures: it writes the size into r and draws nothing. Handle() has
    // selected the font set above.
    c->Handle()->DrawText(Caption(), r, DT_SINGLELINE | DT_CALCRECT);
    return {r.Width(), r.Height()};
}

void TButton::DrawCaption(TCanvas* c, const TRect& r) {
    DrawButtonCaption(c, Caption(), Font(), r, Enabled());
}

void TButton::DrawFocus(TCanvas* c, TRect around) {
    if (!Focused()) return;
    InflateRect(around, FocusMarginX, FocusMarginY);
    // The brush is set again because the gaps of the focus rectangle take their colour from it.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->DrawFocusRect(around);
}

void TButton::PaintContent(TCanvas* c, const TRect& content) {
    const TSize size = CaptionSize(c);
    TRect text{0, 0, size.cx, size.cy};
    // Adding 1 before halving gives an odd spare pixel to the left and top. On a 75 x 25 button
    // content is 73 x 23, so a 40 x 13 caption starts at (18, 6), or at (19, 7) when pressed.
    OffsetRect(text, content.Left + (content.Width() - size.cx + 1) / 2,
               content.Top + (content.Height() - size.cy + 1) / 2);
    DrawCaption(c, text);
    if (size.cx > 0) DrawFocus(c, text);
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // A pressed button takes the focus, as push buttons do (OnEnter and OnExit run).
        TDestroyGuard guard(this);
        // Focus handlers run inside SetFocus, so the guard is checked before the hold is recorded
        // in the members.
        if (CanFocus() && !Focused()) SetFocus();
        if (guard.Destroyed()) return;
        FMouseHeld = true;
        SetDown(true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
    // Dragging out raises the button without ending the hold, so dragging back in presses it
    // again.
    if (FMouseHeld) SetDown(ClientRect().Contains({x, y}));
    TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && FMouseHeld) {
        // The hold ends and the face rises before Click, so messages handled during a long click,
        // such as one that opens a dialog, find the button released.
        FMouseHeld = false;
        const bool inside = ClientRect().Contains({x, y});
        SetDown(false);
        TDestroyGuard guard(this);
        if (inside) Click();
        if (guard.Destroyed()) return;
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::KeyDown(Word& key, TShiftState shift) {
    // Auto-repeat sends further key downs while the bar is held; FSpaceHeld lets only the first
    // one count.
    if (key == VK_SPACE && !FMouseHeld && !FSpaceHeld) {
        FSpaceHeld = true;
        SetDown(true);
    }
    TCustomControl::KeyDown(key, shift);
}

void TButton::KeyUp(Word& key, TShiftState shift) {
    // A release counts only if the press began here and the focus stayed, since WMKillFocus clears
    // the flag.
    if (key == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetDown(false);
        TDestroyGuard guard(this);
        Click();
        if (guard.Destroyed()) return;
    }
    TCustomControl::KeyUp(key, shift);
}

void TButton::Dispatch(TMessage& m) {
    if (m.Msg == CM_CANCELMODE || m.Msg == WM_CANCELMODE) {
        // The mouse was taken away: the press ends without a click.
        FMouseHeld = false;
        // A press by the space bar outlives the loss of the mouse, so the face stays down for it.
        SetDown(FSpaceHeld);
    }
    TCustomControl::Dispatch(m);
}

void TButton::WMSetFocus(TMessage& m) {
    TDestroyGuard guard(this);
    TCustomControl::WMSetFocus(m);
    if (guard.Destroyed()) return;
    Invalidate();
    InvalidateDefaultButtons();
}

void TButton::WMKillFocus(TMessage& m) {
    TCustomControl::WMKillFocus(m);
    // The release of the bar will go to another window, so the hold is dropped without a click. A
    // mouse hold goes on.
    FSpaceHeld = false;
    if (!FMouseHeld) SetDown(false);
    Invalidate();
    InvalidateDefaultButtons();
}

void TButton::CMDialogKey(TMessage& m) {
    const Word key = Word(m.WParam);
    const bool mine = (key == VK_RETURN && Active()) || (key == VK_ESCAPE && FCancel);
    // Enter or Escape with a modifier held is passed on. After Click only the message is written,
    // not the button, which may be gone.
    if (mine && KeyShiftState() == 0 && CanFocus()) {
        Click();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(m);
}

void TButton::CMDialogChar(TMessage& m) {
    // The click leaves the focus where it was.
    if (IsAccel(m.WParam, Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(m);
}

} // namespace qx
