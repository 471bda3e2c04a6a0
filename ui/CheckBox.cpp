/*
 * Draws a check box and steps its state on a click, a space bar press or the caption's
 * accelerator. All three end in Toggle, which chooses the next state, and SetState, which stores
 * it, asks for a redraw and calls Click. FMouseHeld and FSpaceHeld record what holds the box,
 * while FPressed only decides how it looks. A state set from code goes through SetState as well,
 * so it clicks too.
 */
#include "ui/CheckBox.h"

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/RegisterClasses.h"

namespace qx {

namespace {

// The tick inside the box: a short stroke down to the right, then a long one up, three
// pixels thick, in box coordinates (the frame is row and column 0).
constexpr TPoint TickPoints[] = {{3, 5}, {5, 7}, {9, 3}};
constexpr int TickThickness = 3;
// The focus rectangle keeps this much room around the caption.
constexpr int FocusMargin = 1;

} // namespace

TCheckBox::TCheckBox(TComponent* owner) : TCustomControl(owner) {
    // A quick second click toggles again: no double clicks.
    SetControlStyle(csSetCaption | csCaptureMouse);
    SetBounds(0, 0, 97, 17);
    SetTabStop(DefaultTabStop);
}

TCheckBox::~TCheckBox() = default;

const TClassInfo& TCheckBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TCheckBox, TCustomControl> b("TCheckBox");
        b.Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment,
               {"taLeftJustify", "taRightJustify", "taCenter"}, DefaultAlignment)
            .Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed,
                  DefaultAllowGrayed);
        PublishControl(b, ppCaption);
        // State stands for it in the stream.
        b.Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false).NotStored();
        PublishControl(b, ppColor | ppCtl3D | ppDragProps | ppEnabled | ppFont | ppParentColor |
                              ppParentCtl3D | ppParentFont | ppParentShowHint | ppPopupMenu |
                              ppShowHint);
        b.Enum("State", &TCheckBox::State, &TCheckBox::SetState,
               {"cbUnchecked", "cbChecked", "cbGrayed"}, DefaultState);
        PublishControl(b, ppTabOrder | ppTabStop | ppVisible | ppOnClick | ppDragEvents |
                              ppOnEnter | ppOnExit | ppOnKeyDown | ppOnKeyPress | ppOnKeyUp |
                              ppOnMouseDown | ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TCheckBox::SetAlignment(TAlignment a) {
    // Only the two sides exist.
    if (a == taCenter) a = taRightJustify;
    // Compared after the replacement above, so taCenter on a box already at taRightJustify changes
    // nothing.
    if (a == FAlignment) return;
    FAlignment = a;
    Invalidate();
}

void TCheckBox::SetState(TCheckBoxState s) {
    // An equal state ends here without a click, so a handler that sets the same state again does
    // not loop. Otherwise the new state is stored before Click, and handlers read the new value.
    if (s == FState) return;
    FState = s;
    Invalidate();
    Click();
}

// With AllowGrayed the order is unchecked, grayed, checked, unchecked. Without it a grayed state
// set from code goes to checked and is not reached again by toggling.
void TCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

TRect TCheckBox::BoxRect() const {
    const int top = (Height() - BoxSize) / 2;
    // The alignment names the side of the caption: with taLeftJustify the box sits at the right
    // edge.
    const int left = FAlignment == taLeftJustify ? Width() - BoxSize : 0;
    return Bounds(left, top, BoxSize, BoxSize);
}

TSize TCheckBox::CaptionSize() {
    // A context of its own lets the caption be measured at any time, not just during a paint.
    DeviceContext measure;
    measure.SetFont(Font()->Handle());
    TRect r{0, 0, 0, 0};
    measure.DrawText(Caption(), r, DT_SINGLELINE | DT_CALCRECT);
    return {r.Width(), r.Height()};
}

TRect TCheckBox::CaptionRect() {
    const TSize size = CaptionSize();
    const int top = (Height() - size.cy) / 2;
    // With taLeftJustify the caption ends CaptionGap before the box whatever its width; otherwise
    // it begins CaptionGap after it.
    const int left = FAlignment == taLeftJustify ? Width() - BoxSize - CaptionGap - size.cx
                                                 : BoxSize + CaptionGap;
    return Bounds(left, top, size.cx, size.cy);
}

void TCheckBox::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());

    const TRect box = BoxRect();
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(box);
    TRect inside = box;
    InflateRect(inside, -1, -1);
    // Held by the mouse or the space bar, and greyed: the inside in the face colour.
    const bool face = FPressed || FState == cbGrayed;
    // A press and the grayed state share this fill, so only the tick tells them apart.
    c->Brush()->SetColor(face ? clBtnFace : clWindow);
    c->FillRect(inside);
    if (FState != cbUnchecked) {
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(FState == cbGrayed || !Enabled() ? clBtnShadow : clWindowText);
        // Each pass draws the tick one row lower. The first goes from (3, 5) to (5, 7) and up
        // towards (10, 2), one step past the last point (9, 3), because LineTo leaves out its end
        // point.
        for (int i = 0; i < TickThickness; ++i) {
            c->MoveTo(box.Left + TickPoints[0].X, box.Top + TickPoints[0].Y + i);
            c->LineTo(box.Left + TickPoints[1].X, box.Top + TickPoints[1].Y + i);
            c->LineTo(box.Left + TickPoints[2].X + 1, box.Top + TickPoints[2].Y + i - 1);
        }
    }

    const String text = Caption();
    if (text.empty()) return;
    TRect r = CaptionRect();
    c->SetFont(Font());
    // A clear brush puts nothing behind the text. With a solid one the second, darker copy of a
    // disabled caption would paint over the light one beneath it.
    c->Brush()->SetStyle(bsClear);
    if (!Enabled()) {
        // The light copy lies one pixel down and to the right and is drawn first, so the shadow
        // copy ends up on top. Each colour change takes effect through the next Handle() call.
        TRect light = Offset(r, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        c->Handle()->DrawText(text, light, DT_SINGLELINE | DT_LEFT);
        c->Font()->SetColor(clBtnShadow);
    }
    c->Handle()->DrawText(text, r, DT_SINGLELINE | DT_LEFT);
    if (Focused()) {
        InflateRect(r, FocusMargin, FocusMargin);
        // The gaps of the focus rectangle take the brush colour, so the brush has to be solid
        // again.
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->DrawFocusRect(r);
    }
}

void TCheckBox::SetPressed(bool v) {
    if (v == FPressed) return;
    FPressed = v;
    Invalidate();
}

void TCheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && Enabled()) {
        if (CanFocus() && !Focused()) SetFocus();
        FMouseHeld = true;
        SetPressed(true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCheckBox::MouseMove(TShiftState shift, int x, int y) {
    // Leaving the box while the button is held only lifts the look; the release position decides
    // whether the state changes.
    if (FMouseHeld) SetPressed(ClientRect().Contains({x, y}));
    TCustomControl::MouseMove(shift, x, y);
}

void TCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && FMouseHeld) {
        // The hold is cleared before Toggle, which runs Click, so messages handled in there find
        // no press in progress. If the space bar is still down, the box stays pressed for it.
        FMouseHeld = false;
        SetPressed(FSpaceHeld);
        if (ClientRect().Contains({x, y})) Toggle();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCheckBox::KeyDown(Word& key, TShiftState shift) {
    // Key downs repeated while the bar is held are passed on but start no new press, and a mouse
    // press in progress blocks the bar.
    if (key == VK_SPACE && !FMouseHeld && !FSpaceHeld) {
        FSpaceHeld = true;
        SetPressed(true);
    }
    TCustomControl::KeyDown(key, shift);
}

void TCheckBox::KeyUp(Word& key, TShiftState shift) {
    // The state changes on release, and only if the press began here and the focus has not left
    // since.
    if (key == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetPressed(false);
        Toggle();
    }
    TCustomControl::KeyUp(key, shift);
}

void TCheckBox::Dispatch(TMessage& m) {
    if (m.Msg == CM_CANCELMODE || m.Msg == WM_CANCELMODE) {
        // The mouse was taken away: the press ends without a change.
        FMouseHeld = false;
        // With the space bar still down the box keeps its pressed look.
        SetPressed(FSpaceHeld);
    }
    TCustomControl::Dispatch(m);
}

void TCheckBox::WMSetFocus(TMessage& m) {
    TCustomControl::WMSetFocus(m);
    Invalidate();
}

void TCheckBox::WMKillFocus(TMessage& m) {
    TCustomControl::WMKillFocus(m);
    // The key release will go elsewhere, so the press is dropped without a toggle. A mouse hold
    // keeps its look.
    FSpaceHeld = false;
    if (!FMouseHeld) SetPressed(false);
    Invalidate();
}

void TCheckBox::CMDialogChar(TMessage& m) {
    // A caption without a marked character matches no key. On a match the box takes the focus
    // before it toggles, so Click handlers run after the focus change.
    if (IsAccel(m.WParam, Caption()) && CanFocus()) {
        SetFocus();
        Toggle();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(m);
}

} // namespace qx
