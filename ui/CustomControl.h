#pragma once

#include "ui/WinControl.h"

#include <memory>

namespace qx {

class TCanvas;

// A windowed control with a canvas: painting binds the canvas to the paint context and calls
// Paint; outside painting the canvas takes a context of the control's window.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    QX_DECLARE_CLASSINFO

    TCanvas* Canvas() const;

protected:
    void PaintWindow(HDC dc) override;
    void DestroyWnd() override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

} // namespace qx
