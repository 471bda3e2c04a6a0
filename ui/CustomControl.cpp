/*
 * Ties a canvas to a windowed control for its whole life and binds it to the paint context around
 * Paint.
 */
#include "ui/CustomControl.h"

#include "ui/CanvasBinding.h"
#include "ui/ControlCanvas.h"

namespace qx {

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
    FCanvas->FreeHandle();
}

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCustomControl, TWinControl>("TCustomControl").Abstract().Build();
    return info;
}

TCanvas* TCustomControl::Canvas() const {
    return FCanvas.get();
}

void TCustomControl::PaintWindow(HDC dc) {
    TCanvasBinding bind(*FCanvas, dc);
    Paint();
}

void TCustomControl::DestroyWnd() {
    // Must come before the window goes: FreeHandle skips ReleaseDC once IsWindow fails.
    FCanvas->FreeHandle();
    TWinControl::DestroyWnd();
}

} // namespace qx
