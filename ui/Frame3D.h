#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace qx {

class TCanvas;

// Width nested one-pixel outlines just inside rect: left and top in topColor, right and bottom
// in bottomColor (the bottom-left corner pixel in topColor, the top-right one in bottomColor).
// Leaves rect shrunk by width on every side, and the canvas pen one pixel wide in bottomColor.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

} // namespace qx
