#pragma once

#include "ui/WinControl.h"

namespace qx {

// Holds the alignment of a container's children while several of them change, and aligns them
// once at the end: DisableAlign when made, EnableAlign (which runs Realign) at the end.
//   TAlignLock lock(*parent);
//   ... move and size the children ...
//   lock.Release();
// Release() is the end on the normal path: the alignment runs there, and what it raises reaches
// the caller. A scope left without it (an exception on its way) ends the lock in the
// destructor, which must not throw: it still re-enables and aligns, but swallows what that
// alignment raises, so that the exception already on its way is the one the caller sees.
class TAlignLock {
public:
    explicit TAlignLock(TWinControl& control) : FControl(&control) { control.DisableAlign(); }
    ~TAlignLock() {
        if (!FControl) return;
        try {
            FControl->EnableAlign();
        } catch (...) { // NOLINT(bugprone-empty-catch): an exception is on its way already
        }
    }
    TAlignLock(const TAlignLock&) = delete;
    TAlignLock& operator=(const TAlignLock&) = delete;

    void Release() {
        TWinControl* control = FControl;
        FControl = nullptr;
        if (control) control->EnableAlign();
    }

private:
    TWinControl* FControl;
};

} // namespace qx
