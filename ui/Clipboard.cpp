/*
 * Holds the one clipboard object, built at the first call.
 */
#include "ui/Clipboard.h"

namespace qx {

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

} // namespace qx
