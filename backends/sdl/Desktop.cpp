/*
 * Picks the desktop backend from two environment variables, trying Xlib first and falling back to
 * SDL.
 */
#include "backends/sdl/Desktop.h"

#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/X11Backend.h"

#include <cstdlib>
#include <cstring>

namespace qx {

namespace {

bool Asked(const char* variable, const char* value) {
    const char* v = std::getenv(variable);
    return v && std::strcmp(v, value) == 0;
}

} // namespace

std::unique_ptr<Backend> OpenDesktop(TSize screen) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An unset variable counts as x11; an empty one does not.
    const bool x11 = !driver || std::strcmp(driver, "x11") == 0;
    // A null from Open falls through to SDL.
    if (x11 && !Asked("QX_DESKTOP", "sdl"))
        if (std::unique_ptr<X11Backend> b = X11Backend::Open(screen)) return b;
    return std::make_unique<SdlBackend>(screen);
}

} // namespace qx
