#pragma once

#include "gfx/Color.h"
#include "ui/Control.h"

namespace qx::test {

// What the headless screen shows, read at a point of a control's client area.

// The screen as it stands: the canvases give their device contexts back (drawing outside
// painting reaches the screen only then) and the windows are composed onto it; no message runs,
// so a paint that is only due has not happened yet.
void ComposeScreen();
// The screen as the program leaves it when it idles: the due messages run, then ComposeScreen.
void Settle();

// The colour (and the pixel) at a client point of `c` once the screen is settled.
TColor At(const TControl* c, int x, int y);
Pixel PixelAt(const TControl* c, int x, int y);
// The same after ComposeScreen alone: what shows before the due messages (a paint) run.
TColor AtNow(const TControl* c, int x, int y);
Pixel PixelAtNow(const TControl* c, int x, int y);
// At a screen point rather than a control's.
TColor At(TPoint screen);
Pixel PixelAtNow(TPoint screen);
// Read from the screen as last composed: for a scan over many points after one Settle.
TColor ColorShown(const TControl* c, int x, int y);
Pixel PixelShown(const TControl* c, int x, int y);

} // namespace qx::test
