#include "ui/ControlCanvas.h"

#include "ui/Control.h"
#include "win/WinApi.h"

#include <algorithm>
#include <vector>

namespace qx {

namespace {
// Canvases holding a context taken outside painting.
std::vector<TControlCanvas*>& CanvasList() {
    static std::vector<TControlCanvas*> list;
    return list;
}
} // namespace

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* control) {
    if (control == FControl) return;
    FreeHandle();
    FControl = control;
}

void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    if (!FDeviceContext) {
        FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
        CanvasList().push_back(this);
    }
    SetHandle(FDeviceContext);
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    SetHandle(nullptr);
    auto& list = CanvasList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (IsWindow(FWindowHandle)) ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = NullWnd;
}

void TControlCanvas::FreeDeviceContexts() {
    std::vector<TControlCanvas*> list = CanvasList();
    for (TControlCanvas* c : list)
        c->FreeHandle();
}

int TControlCanvas::HeldContexts() {
    return int(CanvasList().size());
}

} // namespace qx
