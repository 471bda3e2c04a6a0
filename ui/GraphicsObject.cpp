/*
 * Passes a change on to the OnChange handler, if one is set.
 */
#include "ui/GraphicsObject.h"

namespace qx {

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

} // namespace qx
