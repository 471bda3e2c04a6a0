#pragma once

// How the object inspector shows and edits a published property of each kind: the editor a
// property gets, its value as a form description writes it, the text shown for that value, and
// the description text made of what the user typed or chose (checked before anything changes).

#include "gfx/Color.h"
#include "rtl/Exceptions.h"
#include "rtl/Types.h"
#include "ui/ClassRegistry.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qx {

class TPersistent;

enum class TEditorKind {
    Text,    // typed in place: integer, float, string, component name
    List,    // typed or chosen from a drop-down: Boolean, enumeration, integer with identifiers
    Color,   // a drop-down of the clXxx names and "..." for the colour dialog
    Set,     // expandable: one True/False row per member
    SetItem, // one member of a set
    Object,  // expandable: the sub-object's own properties
    Font,    // expandable, and "..." for the font dialog
    Picture, // "..." loads a BMP, Delete clears it
    Strings, // "..." opens the string list editor
    Event,   // a handler name (the Events page)
};

// A published property reached from an object along a dotted path ("Font.Style").
struct TPropRef {
    TPersistent* Object = nullptr; // the object that publishes Prop
    const TPropInfo* Prop = nullptr;
    explicit operator bool() const { return Prop != nullptr; }
};
TPropRef ResolveProperty(const TPersistent& root, std::string_view path);

// The class of the object an Object property holds now, or null.
const TClassInfo* SubObjectClass(const TPersistent& owner, const TPropInfo& prop);
TEditorKind EditorKindOf(const TPersistent& owner, const TPropInfo& prop);
// The property a Picture or Strings editor edits inside its sub-object ("Data", "Strings").
const char* InnerPropertyName(TEditorKind kind);

// The value as a form description writes it (PropertyText; empty for objects and events), and
// whether the writer leaves it out (a stored default, a font taken from the parent, a property
// never stored): shown in normal weight, the others in bold.
String ValueText(const TPersistent& obj, std::string_view path);
bool ValueIsDefault(const TPersistent& obj, std::string_view path);

// What a cell shows for a value text: strings without their quotes, "(TFont)" for objects.
String ShownText(const TPersistent& owner, const TPropInfo& prop, const String& valueText);
// The values a drop-down offers: False/True, the names of an enumeration, the identifiers of
// an integer or colour property.
std::vector<String> ValueChoices(const TPropInfo& prop);

// The description text for what the user typed into a cell of the property; raises
// EPropertyValue with a message to show for text that does not fit (nothing is changed).
class EPropertyValue : public Exception {
public:
    using Exception::Exception;
};
String TypedValueText(const TPropInfo& prop, const String& typed);

// Description texts of single values.
String QuotedText(std::string_view s);                      // 'Gr'#246'e'
String UnquotedText(std::string_view quoted);               // the string a quoted text stands for
String SetValueText(const TPropInfo& prop, long long bits); // [fsBold, fsItalic]
String ColorText(TColor color);                             // clRed or $00804020
String BinaryText(std::span<const std::uint8_t> bytes);     // {0A1B...}
String StringsText(const std::vector<String>& lines);       // ('a' 'b')
bool IsIdentifier(std::string_view s);

} // namespace qx
