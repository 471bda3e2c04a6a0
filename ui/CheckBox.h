#pragma once

#include "ui/CustomControl.h"
#include "ui/CustomPanel.h"

namespace qx {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A box that is ticked or not (or greyed, with AllowGrayed), with its caption beside it. A
// click, the space bar or Alt with the caption's accelerator toggles it; every change of the
// state, by the user or by code, fires OnClick.
class TCheckBox : public TCustomControl {
public:
    static constexpr bool DefaultTabStop = true;
    static constexpr TAlignment DefaultAlignment = taRightJustify;
    static constexpr bool DefaultAllowGrayed = false;
    static constexpr TCheckBoxState DefaultState = cbUnchecked;
    // The box, and the room between it and the caption.
    static constexpr int BoxSize = 13;
    static constexpr int CaptionGap = 4;

    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    QX_DECLARE_CLASSINFO

    // taRightJustify: the caption right of the box; taLeftJustify: left of it.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState s);
    // The next state of a click: unchecked, (greyed,) checked.
    void Toggle();

    // Where the box and the caption's text lie in the control.
    TRect BoxRect() const;
    TRect CaptionRect();

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void Dispatch(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;

private:
    void SetPressed(bool v);
    TSize CaptionSize();

    TAlignment FAlignment = DefaultAlignment;
    bool FAllowGrayed = DefaultAllowGrayed;
    TCheckBoxState FState = DefaultState;
    bool FPressed = false;
    bool FMouseHeld = false;
    bool FSpaceHeld = false;
};

} // namespace qx
