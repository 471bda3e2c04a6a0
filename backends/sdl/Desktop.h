#pragma once

#include "gfx/Geometry.h"
#include "win/Backend.h"

#include <memory>

namespace qx {

// The desktop window for a screen of this size: on X11 the window through Xlib alone
// (X11Backend), unless SDL is asked for another video driver (SDL_VIDEODRIVER) or for its own
// window (QX_DESKTOP=sdl); everywhere else, and where Xlib cannot serve, SDL's (SdlBackend).
// Throws Exception as SdlBackend does when there is no display.
std::unique_ptr<Backend> OpenDesktop(TSize screen = {1024, 768});

} // namespace qx
