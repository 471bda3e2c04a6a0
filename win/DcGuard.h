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

// A window's paint cycle: BeginPaint when made, EndPaint when the scope ends, also by an
// exception.
class TPaintCycle {
public:
    explicit TPaintCycle(HWND wnd) : FWnd(wnd), FDc(BeginPaint(wnd, FPs)) {}
    ~TPaintCycle() { EndPaint(FWnd, FPs); }
    TPaintCycle(const TPaintCycle&) = delete;
    TPaintCycle& operator=(const TPaintCycle&) = delete;

    HDC Dc() const { return FDc; }
    HDC operator->() const { return FDc; }
    const PAINTSTRUCT& Ps() const { return FPs; }

private:
    HWND FWnd;
    PAINTSTRUCT FPs;
    HDC FDc;
};

} // namespace qx
