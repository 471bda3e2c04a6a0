#pragma once

#include "win/WinApi.h"

namespace qx {

// A device context of a window (GetDC, GetWindowDC, GetDCEx) released when the scope ends,
// also by an exception.
class TDcGuard {
public:
    TDcGuard(HWND wnd, HDC dc) : FWnd(wnd), FDc(dc) {}
    ~TDcGuard() {
        if (FDc) ReleaseDC(FWnd, FDc);
    }
    TDcGuard(const TDcGuard&) = delete;
    TDcGuard& operator=(const TDcGuard&) = delete;

    HDC Dc() const { return FDc; }
    HDC operator->() const { return FDc; }

private:
    HWND FWnd;
    HDC FDc;
};

} // namespace qx
