#pragma once

#include "rtl/Types.h"

namespace qx {

enum : unsigned {
    MB_OK = 0x0000,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
};
enum : int { IDOK = 1, IDCANCEL = 2 };

// A modal box centred on the screen with the text (word-wrapped) and an OK button, closed by a
// click on it, Enter, Space or Escape. Recorded in Application()->ShownMessages().
int MessageBox(const String& text, const String& caption, unsigned flags = MB_OK);
// The same with the application's title as caption.
void ShowMessage(const String& text);

} // namespace qx
