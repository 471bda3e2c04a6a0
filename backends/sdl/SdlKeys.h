#pragma once

#include "rtl/Types.h"
#include "win/Messages.h"

#include <SDL.h>

namespace qx {

// The classic virtual key of an SDL key, 0 for keys the programs never see. The keypad's
// digits follow Num Lock as they did: digits with it, cursor keys without.
WPARAM VirtualKeyOf(SDL_Keycode key, Uint16 mod);

// Whether the window system's TranslateMessage makes a character of this key going down.
bool KeyMakesChar(WPARAM vk);

// The code page 1252 characters of an SDL text event that no key press has produced yet.
// TranslateMessage already types ASCII letters, digits and the space from their key downs, so
// those are left out after such a key; everything else ("ä", "ß", "!", the keypad's digits)
// comes only through the text event.
String CharsToInject(const char* utf8, bool lastKeyMadeChar);

} // namespace qx
