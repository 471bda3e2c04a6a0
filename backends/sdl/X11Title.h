#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace qx {

// Gives an X11 window's WM_NAME and WM_ICON_NAME the title (UTF-8) in the encoding X
// defines for them; does nothing on other desktops.
void SetX11WindowName(SDL_Window* window, const std::string& utf8Title);

// The title (UTF-8) as the bytes of X's STRING type, where ISO 8859-1 holds it: the encoding
// Xlib gives it there, made without loading Xlib's locale tables (a millisecond at start-up).
// Empty for anything else (beyond ISO 8859-1, control characters, broken UTF-8), which is left
// to Xlib.
std::optional<std::string> TitleAsLatin1(std::string_view utf8Title);

} // namespace qx
