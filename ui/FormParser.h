#pragma once

// The text of a form description, parsed into a tree before anything is created:
//
//   object frmMain: TfrmMain
//     Caption = 'Gr'#246#223'e'
//     Font.Height = -13
//     object Button1: TButton
//       ...
//     end
//   end
//
// Form files are kept as UTF-8 text, so that they read well in an editor and a diff. The
// quoted parts of a string are converted to code page 1252 (characters it lacks become "?");
// a #nnn code is a code page 1252 byte value (0..255, also #$hh) and is taken as it is.
// A string is quoted parts and codes written together, and '+' joins strings across lines.
// Values are integers (-13, $1F), floats (1.5, 2E3), identifiers (possibly dotted),
// sets [a, b], lists ( ... ) of simple values, and binary data {hex digits} over any number of
// lines. An object's properties come before its nested objects. There are no comments;
// `inherited` objects are refused.

#include "rtl/Messages.h"
#include "rtl/Types.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace qx {

enum class TFormValueKind { Integer, Float, String, Ident, Set, List, Binary };

struct TFormValue {
    TFormValueKind Kind = TFormValueKind::Integer;
    int Line = 0;
    long long Int = 0;
    double Float = 0;
    // A number beyond what the reader holds (64-bit integers, doubles); Text is as written.
    bool OutOfRange = false;
    String Text;                     // String (code page 1252), Ident, or the number as written
    std::vector<String> Names;       // Set
    std::vector<TFormValue> Items;   // List: strings, numbers or identifiers
    std::vector<std::uint8_t> Bytes; // Binary
};

struct TFormProperty {
    String Name; // as written, dotted for a sub-object's property ("Font.Height")
    int Line = 0;
    TFormValue Value;
    std::string_view Source; // the value as written (into the parsed text, which must outlive it)
};

struct TFormObject {
    String Name; // empty for "object TClass" without a name
    String ClassName;
    int Line = 0;
    std::vector<TFormProperty> Properties; // in stream order
    std::vector<TFormObject> Children;
};

// Nested objects deeper than this are refused (a hostile file must not exhaust the stack).
inline constexpr int FormMaxNesting = 64;

// The whole description; broken syntax raises EReadError "fileName(line): problem".
TFormObject ParseForm(std::string_view text, const String& fileName);
// Objects one after another (a clipboard's text), at least one.
std::vector<TFormObject> ParseFormObjects(std::string_view text, const String& fileName);
// One property value as written after the '=' ("clNavy", "[fsBold]", "('a' 'b')").
TFormValue ParseFormValue(std::string_view text, const String& fileName);

// Raises EReadError "fileName(line): message", the message's %s filled from args in order.
[[noreturn]] void RaiseFormError(const String& fileName, int line, MsgId id,
                                 std::initializer_list<std::string_view> args = {});
[[noreturn]] void RaiseFormError(const String& fileName, int line, const String& text);

} // namespace qx
