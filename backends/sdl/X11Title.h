#pragma once

#include <string>

struct SDL_Window;

namespace qx {

// Gives an X11 window's WM_NAME and WM_ICON_NAME the title (UTF-8) in the encoding X
// defines for them; does nothing on other desktops.
void SetX11WindowName(SDL_Window* window, const std::string& utf8Title);

} // namespace qx
