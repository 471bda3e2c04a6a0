#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "rtl/Types.h"

namespace qx {

class TCanvas;
class TFont;

// Width nested one-pixel outlines just inside rect: left and top in topColor, right and bottom
// in bottomColor (the bottom-left corner pixel in topColor, the top-right one in bottomColor).
// Leaves rect shrunk by width on every side, and the canvas pen one pixel wide in bottomColor.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

// A button's caption on one line, centred in r, in `font`, the accelerator underlined; when
// not enabled, embossed: a highlight copy one pixel down and right under the text in the
// shadow colour. Leaves the canvas brush clear.
void DrawButtonCaption(TCanvas* canvas, const String& text, const TFont* font, const TRect& r,
                       bool enabled);

} // namespace qx
