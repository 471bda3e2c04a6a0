#pragma once

#include "ui/Canvas.h"
#include "win/Handle.h"

namespace qx {

class TControl;

// The canvas of a control. Outside painting it asks the control for a context of its own
// (its window's, or for a windowless control the parent's with origin and clip moved onto the
// control); such contexts are kept until the application is idle, when FreeDeviceContexts
// gives them all back.
class TControlCanvas : public TCanvas {
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }
    void SetControl(TControl* control);
    // Gives back the context this canvas took, if any.
    void FreeHandle();

    // Every context held by a control canvas goes back to the window system.
    static void FreeDeviceContexts();
    static int HeldContexts();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle;
};

} // namespace qx
