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
    // Taken out whole: each FreeHandle takes its canvas out of the list. The list's storage is
    // given back afterwards, so that the paint after it allocates nothing.
    std::vector<TControlCanvas*> list;
    list.swap(CanvasList());
    for (TControlCanvas* c : list)
        c->FreeHandle();
    if (CanvasList().empty()) {
        list.clear();
        list.swap(CanvasList());
    }
}

int TControlCanvas::HeldContexts() {
    return int(CanvasList().size());
}

} // namespace qx
