#pragma once

#include "gfx/Geometry.h"

namespace qx {

// Where the virtual screen sits in the desktop window: enlarged by the largest whole factor
// that fits (at least 1), centred, the rest left black. A window smaller than the screen shows
// its top-left part.
struct ScreenFit {
    int Factor = 1;
    TPoint Offset; // window pixel of screen pixel (0, 0)
    TSize Screen;

    static ScreenFit Compute(TSize screen, TSize window);

    // The screen pixel under a window pixel; points on the black border map to the nearest
    // screen edge, as a real pointer stops at the edge of its screen.
    TPoint ToScreen(TPoint window) const;
    // The window pixels that show a screen rectangle (not clipped to the window).
    TRect ToWindow(const TRect& screen) const;
};

} // namespace qx
