/*
 * Reads colours back from the headless screen in stages: run the due messages, compose the
 * windows, read one pixel. The At forms and PixelAt do all of it, the Now forms leave out the
 * messages, and the Shown forms only read, so they see what the last compose left.
 */
#include "Pixels.h"

#include "backends/headless/HeadlessBackend.h"
#include "ui/ControlCanvas.h"
#include "win/WindowSystem.h"

namespace qx::test {

void ComposeScreen() {
    // Has to come before Compose, which would otherwise miss drawing still held in a canvas's
    // device context.
    TControlCanvas::FreeDeviceContexts();
    WindowSystem::Get().Compose();
}

void Settle() {
    HeadlessBackend::Pump();
    ComposeScreen();
}

Pixel PixelShown(const TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen({x, y});
    return WindowSystem::Get().Screen().GetPixel(p.X, p.Y);
}

TColor ColorShown(const TControl* c, int x, int y) {
    return PixelToColor(PixelShown(c, x, y));
}

Pixel PixelAt(const TControl* c, int x, int y) {
    Settle();
    return PixelShown(c, x, y);
}

TColor At(const TControl* c, int x, int y) {
    Settle();
    return ColorShown(c, x, y);
}

TColor At(TPoint screen) {
    Settle();
    return PixelToColor(WindowSystem::Get().Screen().GetPixel(screen.X, screen.Y));
}

Pixel PixelAtNow(TPoint screen) {
    ComposeScreen();
    return WindowSystem::Get().Screen().GetPixel(screen.X, screen.Y);
}

Pixel PixelAtNow(const TControl* c, int x, int y) {
    ComposeScreen();
    return PixelShown(c, x, y);
}

TColor AtNow(const TControl* c, int x, int y) {
    ComposeScreen();
    return ColorShown(c, x, y);
}

} // namespace qx::test
