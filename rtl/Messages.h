#pragma once

#include "rtl/Types.h"

namespace qx {

// Every message text the library shows, in one table (rtl/Messages.cpp). Texts are German,
// as the rest of the program, and code page 1252 once loaded.
enum MsgId : int {
    SOutOfResources,       // "Nicht genügend Timer verfügbar"
    SListIndexError,       // "Listenindex außerhalb des zulässigen Bereichs"
    SInvalidBitmap,        // "Ungültige Bitmap"
    SBitmapTooLarge,       // picture larger than the library accepts
    SInOutError,           // "E/A-Fehler %d"
    SFileNotFound,         // DOS error 2
    SPathNotFound,         // DOS error 3
    STooManyOpenFiles,     // DOS error 4
    SAccessDenied,         // DOS error 5
    SInvalidHandle,        // DOS error 6
    SInvalidDrive,         // DOS error 15
    SReadBeyondEnd,        // DOS error 100
    SDiskFull,             // DOS error 101
    SFileNotAssigned,      // DOS error 102
    SFileNotOpen,          // DOS error 103
    SFileNotOpenForInput,  // DOS error 104
    SFileNotOpenForOutput, // DOS error 105
    SInvalidFileName,      // a name that is too long or holds forbidden characters
    SInvalidAccessCode,    // DOS error 12: a file-open mode other than 0, 1, 2
    SNoMoreFiles,          // DOS error 18
    SNegativeSeek,         // DOS error 131
    SBmpFileTooShort,      // BMP: shorter than its headers
    SBmpNoSignature,       // BMP: no "BM" at the start
    SBmpBadHeader,         // BMP: unknown or inconsistent info header
    SBmpBadBitCount,       // BMP: bits per pixel we cannot read or write
    SBmpBadCompression,    // BMP: compression unknown or not allowed for the bit count
    SBmpBadSize,           // BMP: width or height zero or negative
    SBmpBadPalette,        // BMP: colour table too long or outside the file
    SBmpBadMasks,          // BMP: colour masks not contiguous or wider than a pixel
    SBmpDataOutside,       // BMP: pixel data beyond the end of the file
    SBmpBadRle,            // BMP: run or position outside the picture, truncated command
    SBmpRleTopDown,        // BMP: RLE data stored top-down
    SPngBadFile,           // PNG: cannot be decoded
    SPngWriteFailed,       // PNG: libpng failed while encoding
    SNoDisplay,            // no desktop to show the screen on (SDL's reason follows)
    SNoDisplayWindow,      // the desktop refused the window (SDL's reason follows)
    SFontNotFound,         // no font file at all could be loaded
    SNoCanvasHandle,       // a canvas without a device context was asked to draw
    SMsgCount
};

// The text in code page 1252.
const String& LoadStr(MsgId id);

} // namespace qx
