#pragma once

#include "ui/CustomControl.h"

namespace qx {

// The small top-level window that shows a control's hint: light yellow, a black border, the
// text in the hint font.
class THintWindow : public TCustomControl {
public:
    static constexpr TColor DefaultColor = 0x0080FFFF; // RGB(255, 255, 128)

    explicit THintWindow(TComponent* owner);

    // Size for the text, at a screen position.
    TRect CalcHintRect(const String& hint);
    void ActivateHint(const TRect& screenRect, const String& hint);
    void ReleaseHandle() { DestroyHandle(); }

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void CMVisibleChanged(TMessage& m) override;
    void WMEraseBkgnd(TMessage& m) override { m.Result = 1; }
};

} // namespace qx
