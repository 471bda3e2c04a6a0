#pragma once

#include "ui/Control.h"

#include <memory>

namespace qx {

class TCanvas;

// A control without a window: its parent paints it inside its own paint, and its canvas is a
// context of the parent's window clipped to the control.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    QX_DECLARE_CLASSINFO

    TCanvas* Canvas() const;

protected:
    void Dispatch(TMessage& m) override;
    // The paint message from the parent's PaintControls carries its context in WParam.
    virtual void WMPaint(TMessage& m);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

} // namespace qx
