#pragma once

#include "win/Messages.h"

namespace qx {

// The classic virtual key of an X key, as VirtualKeyOf gives it for the same key through SDL:
// `keysym` is the key's symbol without modifiers (the first of its keyboard map), `numLock`
// whether Num Lock is on. The keypad's digits follow Num Lock: digits with it, cursor keys
// without. 0 for keys the programs never see.
WPARAM VirtualKeyOfX(unsigned long keysym, bool numLock);

} // namespace qx
