#pragma once

#include "rtl/Types.h"

#include <initializer_list>
#include <string_view>

namespace qx {

// Every message text the library shows, in one table (rtl/Messages.cpp). Texts are German,
// as the rest of the program, and code page 1252 once loaded; an English table stands beside
// it for developers who read English better (SetLanguage, or QX_LANG=en in the environment).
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
    SSoundNameTooLong,     // a sound's name longer than the 79 characters a player takes
    SInvalidAccessCode,    // DOS error 12: a file-open mode other than 0, 1, 2
    SNoMoreFiles,          // DOS error 18
    SNegativeSeek,         // DOS error 131
    SFileTooLarge,         // a file longer than its reader takes (DOS error 8)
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

    // Class registry and form reader
    SClassAlreadyRegistered,  // another class of the same name is registered
    SReadUnexpectedEnd,       // form text: ends inside an object, string or value
    SReadExpected,            // form text: a symbol is missing (%s: what)
    SReadUnexpectedToken,     // form text: a symbol that does not belong there
    SReadUnterminatedString,  // form text: a quoted string not closed on its line
    SReadBadCharCode,         // form text: #nnn beyond 255 or without digits
    SReadBadNumber,           // form text: a number that cannot be read or is too large
    SReadBadHexDigit,         // form text: not a hexadecimal digit in binary data
    SReadOddHexDigits,        // form text: binary data ends inside a byte
    SReadTooDeep,             // form text: objects nested too deeply
    SReadInheritedRefused,    // form text: inherited forms are not read
    SReadRootClass,           // form text describes another class (%s text, %s root)
    SReadClassNotFound,       // form text: class neither published by the form nor registered
    SReadAbstractClass,       // form text: class without a factory
    SReadDuplicateName,       // form text: two components of one name
    SReadFieldClass,          // form text: the form's field of that name has another class
    SReadUnknownProperty,     // form text: no published property of that name
    SReadNotAnObject,         // form text: Name.Sub on a property without a sub-object
    SReadReadOnly,            // form text: published property without setter
    SReadInvalidValue,        // form text: a value of the wrong kind
    SReadUnknownIdent,        // form text: identifier not among the property's values
    SReadOutOfRange,          // form text: number outside the property's type
    SReadUnresolvedReference, // form text: no component of that name
    SReadReferenceClass,      // form text: the component has the wrong class
    SReadMethodNotFound,      // form text: no published method of that name
    SReadMethodSignature,     // form text: method of another signature
    SReadResourceNotFound,    // no form resource of that name
    SReadEmptyForm,           // form text: nothing but blanks
    SReadUnterminatedObject,  // form text: an object without its end (%s: its name)
    SReadFieldNotFilled,      // form text: no object for a published field of the form

    // Controls and forms
    SNoParentWindow,    // a windowed control without a parent window (%s: its name)
    SControlParentSelf, // a control made its own parent
    SCannotFocus,       // focus for an invisible or disabled window
    SCannotShowModal,   // ShowModal of a visible form

    // String lists and list boxes
    SSortedListError,     // Insert or Put on a sorted string list
    SListBoxStyleRefused, // a list box style the library does not draw

    // The open-file dialog (%s: the name as typed)
    SOpenFileNotFound, // ofFileMustExist and no such file
    SOpenPathNotFound, // ofPathMustExist and no such folder
    SOpenInvalidName,  // a name with forbidden characters, or too long a path

    // Menus
    SMenuReinserted, // a menu item inserted where it already is, or into itself

    SCannotCreateWindow, // the window system has no window left for a control

    // Values typed into dialogs and the form designer's inspector
    SValueNotInteger, // not a whole number (%s: the text)
    SValueOutOfRange, // a number outside its range (%s: lowest, %s: highest)
    SValueNotInList,  // not one of the values offered (%s: the text, %s: the property)
    SNotAnIdentifier, // a name that is no identifier (%s: the text)
    SMsgCount
};

// The text in code page 1252, in the current language.
const String& LoadStr(MsgId id);
// The text with its "%s" places filled by args in order (places beyond the args stay as they
// are, args beyond the places are left out).
String FormatMsg(MsgId id, std::initializer_list<std::string_view> args);

enum class TLanguage { German, English };
// German unless the environment variable QX_LANG says "en" (read at the first message); the
// program's own texts (captions, menus) stay as its forms have them.
TLanguage Language();
void SetLanguage(TLanguage language);
// What QX_LANG says now: English for a value starting with "en", else German.
TLanguage LanguageFromEnvironment();
// The English text of `id`, or null when the table has none (a test holds that none is missing).
const char* EnglishText(MsgId id);

} // namespace qx
