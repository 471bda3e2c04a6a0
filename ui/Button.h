#pragma once

#include "ui/CustomControl.h"
#include "ui/Form.h"

namespace qx {

// Whether `key` is the accelerator of `caption`: the character after a single "&" ("&&" is a
// literal ampersand), without regard to case.
bool IsAccel(WPARAM key, const String& caption);

// A push button in the classic look: a black outline, a raised face, pressed while the mouse
// or the space bar holds it. Enter clicks the active button (the focused one, else the form's
// default button), Escape a cancel button, Alt with the caption's accelerator clicks it; a
// click hands ModalResult to the button's form.
class TButton : public TCustomControl {
public:
    static constexpr bool DefaultTabStop = true;
    // The raised face: highlight above and left, shadow below and right.
    static constexpr int BevelWidth = 2;

    explicit TButton(TComponent* owner);
    ~TButton() override;

    QX_DECLARE_CLASSINFO

    // Whether a form description stores the caption (a standard button brings its own).
    virtual bool IsCaptionStored() const { return true; }

    bool Default() const { return FDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult r) { FModalResult = r; }

    // Drawn pressed: held by the mouse inside it, or by the space bar.
    bool Down() const { return FDown; }
    // The focused button, or the default one while no button of its form has the focus: it has
    // the thick outline and takes Enter.
    bool Active() const;

    void Click() override;

protected:
    void Paint() override;
    // The inside of the face: `content` lies within the outline, moved by a pixel when pressed.
    virtual void PaintContent(TCanvas* canvas, const TRect& content);
    // The caption in the rectangle its size was measured for: accelerator underlined, embossed
    // grey when disabled.
    void DrawCaption(TCanvas* canvas, const TRect& r);
    // The size of the caption in the button's font (0 x 0 for none).
    TSize CaptionSize(TCanvas* canvas);
    void DrawFocus(TCanvas* canvas, TRect around);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void Dispatch(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void CMDialogKey(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;

private:
    void SetDown(bool v);
    // The default buttons of the form change their look when the focus moves between buttons.
    void InvalidateDefaultButtons();

    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    bool FDown = false;
    bool FMouseHeld = false;
    bool FSpaceHeld = false;
};

} // namespace qx
