/*
 * Computes a whole scale factor and a centring offset, which then map window points to screen
 * pixels and screen rectangles to window pixels.
 */
#include "backends/sdl/ScreenFit.h"

#include <algorithm>

namespace qx {

namespace {

// Rounds down for positive b, where plain division rounds towards zero: -1 by 2 gives -(2 / 2) =
// -1.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

ScreenFit ScreenFit::Compute(TSize screen, TSize window) {
    ScreenFit fit;
    fit.Screen = screen;
    if (screen.cx <= 0 || screen.cy <= 0) return fit;
    fit.Factor = std::max(1, std::min(window.cx / screen.cx, window.cy / screen.cy));
    fit.Offset = {std::max(0, (window.cx - screen.cx * fit.Factor) / 2),
                  std::max(0, (window.cy - screen.cy * fit.Factor) / 2)};
    return fit;
}

TPoint ScreenFit::ToScreen(TPoint window) const {
    int x = FloorDiv(window.X - Offset.X, Factor);
    int y = FloorDiv(window.Y - Offset.Y, Factor);
    // The inner max keeps clamp's bounds in order when the screen is empty.
    return {std::clamp(x, 0, std::max(0, Screen.cx - 1)),
            std::clamp(y, 0, std::max(0, Screen.cy - 1))};
}

TRect ScreenFit::ToWindow(const TRect& screen) const {
    return {Offset.X + screen.Left * Factor, Offset.Y + screen.Top * Factor,
            Offset.X + screen.Right * Factor, Offset.Y + screen.Bottom * Factor};
}

} // namespace qx
