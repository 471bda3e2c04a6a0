#pragma once

#include "rtl/Types.h"

#include <string_view>

namespace qx {

// Code page 1252 <-> UTF-8, used only at the edges (source literals, host file names, form
// files, glyph lookup, window titles). Characters code page 1252 cannot hold become "?";
// bytes that are not valid UTF-8 become "?" too.
String Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
// Unicode code point of one code page 1252 byte (0 for the five unassigned bytes).
char32_t AnsiToUnicode(unsigned char c);

// Text literals of the program are written in UTF-8 source; A("Schließen") gives the
// code page 1252 bytes.
inline String A(std::string_view utf8) {
    return Utf8ToAnsi(utf8);
}

// Cut to the 255 characters of a short string.
String ShortStr(std::string_view s);

String IntToStr(long long value);
// "19:52:32", the long time format of a German system; hours without leading zero-padding
// beyond two digits, as the system's format gives.
String TimeToStr(int hours, int minutes, int seconds);

// Case rules of code page 1252 (for names compared without regard to case).
String AnsiUpperCase(std::string_view s);
String AnsiLowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);

} // namespace qx
