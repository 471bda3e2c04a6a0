#pragma once

#include "ui/Events.h"
#include "ui/Object.h"

namespace qx {

// Base of the font, pen and brush: an object whose every effective change is announced
// through OnChange, so that a canvas can re-select it lazily and a control can repaint.
class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

} // namespace qx
