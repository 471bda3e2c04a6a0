#pragma once

// Writes components as a form description (the text ui/FormParser.h reads), so that reading
// the text back gives the same components. The form designer saves with it; any program may.
//
// The canonical form, the one a description read and written again keeps byte for byte:
//
// - Two spaces of indentation per level, lines end with LF, the text ends with one.
// - `object Name: TClass`, then its properties, then its nested objects, then `end`.
// - The properties in the order of the class table, base classes first (TClassInfo::
//   AllProperties). Left out: a property that is not Stored, has no getter or setter, equals its
//   stored default, or whose `ParentX` companion is True (Font when ParentFont, Color when
//   ParentColor, ShowHint when ParentShowHint: the class-library rule); an empty list, empty
//   binary data, an unset reference and an event without a handler name.
// - A sub-object's properties dotted (Font.Height), in its class's order, by the same rules.
// - Integers in decimal, or by the identifier of the property's table (crHourGlass); colours by
//   their identifier (clNavy) when they have one; Booleans True/False; enumerations by name;
//   sets [fsBold, fsItalic] in bit order; floats in the shortest form that reads back the same.
// - Strings in quotes ('It''s'), one line whatever their length; printable ASCII and the code
//   page 1252 letters and signs (ä, ß, ©) as UTF-8 inside the quotes, everything else (control
//   characters, no-break space, soft hyphen, the unassigned bytes) as #nnn outside them:
//   'Zeile 1'#13#10'Zeile 2'.
// - Lists of lines as ( on the property's line, one string a line indented one level deeper,
//   and ) after the last.
// - Binary data as { on the property's line, 32 bytes (64 hex digits, upper case) a line
//   indented one level deeper, and } after the last digit; or `@path` where the BinaryRef hook
//   gives one (a template's picture file).
// - Component references by name; events by the name the EventName hook gives.
// - Nested objects: a windowed control's owned children in child order (z-order); a menu's
//   items in item order; another component's those that name it as GetParentComponent; under
//   the root, every other component in creation order, the root's own controls in the places
//   of creation order that controls take, in child order.
//
// The program's and the examples' form files are in this form (a test reads each in design
// mode and writes it back byte for byte). A file read by the designer and saved again also
// keeps, for every value still as the read left it, the text it was read from (KeptText,
// TFormReadRecord): a hand-written file stays as it was where nothing changed.

#include "rtl/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace qx {

class TComponent;
class TPersistent;
struct TPropInfo;
struct TFormReadOptions;

struct TFormWriteOptions {
    // The handler name bound to an event at design time; empty: the event is not written.
    std::function<String(const TComponent& c, const TPropInfo& event)> EventName;
    // A binary property written as a reference `@path` (a .dfm.in template) instead of hex;
    // return empty for hex. propPath is dotted ("Picture.Data").
    std::function<String(const TComponent& c, std::string_view propPath,
                         std::span<const std::uint8_t> bytes)>
        BinaryRef;
    // The text written for a property instead of its value's: the designer writes back what
    // it read (a picture's original bytes, a list a component replaced while loading, a
    // default written out) while the value stays what the read left. Asked for every stored
    // property, also one at its default or empty; empty: the current value as usual.
    std::function<String(const TComponent& c, std::string_view propPath)> KeptText;
    // The class the root is written as; empty: its own (a design form is a TForm standing for
    // the program's TfrmMain).
    String RootClassName;
};

// What a read set, so that a write gives back the text that was read for every property whose
// value is still the one the read left (a designer's byte-exact round trip): a default written
// out, a string with codes where letters would do, a picture's original bytes (re-encoded when
// loaded), a list a component replaced while loading (the picture list box's pattern). A value
// changed since is written as usual.
class TFormReadRecord {
public:
    // Sets options.OnProperty to record into this.
    void Hook(TFormReadOptions& options);
    // After the read (Loaded included): the values as the read left them.
    void Settle();
    // For TFormWriteOptions::KeptText.
    String KeptText(const TComponent& c, std::string_view propPath) const;
    // The line the property was read from; 0 when it was not or has changed since.
    int KeptLine(const TComponent& c, std::string_view propPath) const;
    // A component deleted: its entries go (another may come at its address).
    void Forget(const TComponent& c);
    void Clear() { FEntries.clear(); }

private:
    struct Entry {
        TComponent* Component = nullptr;
        String Text;
        int Line = 0;
        bool Settled = false;
        String Value; // PropertyText once settled
    };
    const Entry* Unchanged(const TComponent& c, std::string_view propPath) const;
    std::map<std::pair<const TComponent*, String>, Entry, std::less<>> FEntries;
};

// The whole form: root, its properties, then its components nested by parent, UTF-8.
String WriteComponent(const TComponent& root, const TFormWriteOptions& options = {});
// Clipboard text: the given components (each with its children), as `object` blocks one after
// another. A part that is the child of another given part is written once, inside it.
String WriteComponents(std::span<TComponent* const> parts, const TFormWriteOptions& options = {});
// One property's value as a description writes it: "clNavy", "[fsBold]", "'Gr'#246'e'" (code
// page 1252 letters stay letters: "'Größe'"), "-13", "('a' 'b')", "{0A1B}"; path may be dotted
// ("Font.Style"). Component references as names ("nil" for none), events as "" (their names
// are the designer's). Raises EReadError for a path that names no property.
String PropertyText(const TPersistent& obj, std::string_view path);
// True when the value equals the stored default (shown in an inspector, not written). False for
// a property without a default and for sub-objects.
bool IsStoredDefault(const TPersistent& obj, std::string_view path);

// Whether a description writes the property: stored (TPropInfo::Stored and IsStored: a
// control's Font not while ParentFont) and not at its default. For a sub-object: whether its
// properties may be written at all.
bool IsPropertyWritten(const TPersistent& obj, std::string_view path);

// The bytes of a binary property (path dotted: "Glyph.Data"); EReadError when the path names
// no binary property.
std::vector<std::uint8_t> BinaryValue(const TPersistent& obj, std::string_view path);

// The components written nested under `c` in a description of `root`, in writing order.
std::vector<TComponent*> WrittenChildren(const TComponent& c, const TComponent& root);

// A string value as the description writes it (code page 1252 in, UTF-8 text out).
String FormStringText(std::string_view ansi);

} // namespace qx
