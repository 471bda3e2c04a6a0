/*
 * Paints a control that has no window, on a device context lent by its parent. Dispatch catches
 * WM_PAINT and passes it to WMPaint, which binds the canvas to the context in WParam and calls
 * Paint; other messages go to TControl.
 */
#include "ui/GraphicControl.h"

#include "ui/CanvasBinding.h"
#include "ui/ControlCanvas.h"
#include "ui/WinControl.h"

namespace qx {

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TGraphicControl, TControl>("TGraphicControl").Abstract().Build();
    return info;
}

TCanvas* TGraphicControl::Canvas() const {
    return FCanvas.get();
}

void TGraphicControl::Dispatch(TMessage& m) {
    if (m.Msg == WM_PAINT) {
        WMPaint(m);
        return;
    }
    TControl::Dispatch(m);
}

void TGraphicControl::WMPaint(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // Without a context there is nothing to draw on, so Paint is not called.
    if (!dc) return;
    // The parent's context is only lent for this paint.
    TCanvasBinding bind(*FCanvas, dc);
    Paint();
}

} // namespace qx
