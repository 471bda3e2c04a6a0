/*
 * Gives controls a shared vocabulary for input events: state bits, mouse buttons and handler
 * types. Key handlers get the key by reference, so they can change what the caller goes on with.
 */
#pragma once

#include "rtl/Types.h"

#include <functional>

namespace qx {

class TObject;

// Keyboard and mouse state with an input event, as a bit set.
enum TShiftStateFlag : unsigned {
    // Shift held with the left button is 0x01 | 0x08 = 0x09.
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

} // namespace qx
