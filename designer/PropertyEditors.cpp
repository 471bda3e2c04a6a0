/*
 * Turns property values into the description text the inspector works with, and typed text back
 * into that form. A dotted path is first resolved to the object holding its last property; the
 * current text and the default state are then taken from there. Typed text goes through
 * TypedValueText, which returns the description's spelling or throws EPropertyValue, so a refused
 * value never comes back as text. The functions at the end build the text of sets, colours, binary
 * data and string lists. No state is kept between calls.
 */
#include "designer/PropertyEditors.h"

#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Component.h"
#include "ui/Font.h"
#include "ui/FormParser.h"
#include "ui/FormWriter.h"
#include "ui/Strings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qx {

namespace {

constexpr const char* BooleanNames[] = {"False", "True"};
constexpr const char* HexDigits = "0123456789ABCDEF";
// A component reference to none, as the writer gives it.
constexpr const char* NilName = "nil";

// Strips spaces alone, so a tab stays and makes a number invalid. Text of nothing but spaces
// becomes empty.
String Trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return String(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// A whole number as the description reads it: decimal with a sign, or $hex.
bool ParseInteger(std::string_view text, long long& value) {
    if (text.empty()) return false;
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // A sign or "$" with no digit after it, such as "-" or "+$", is refused here.
    if (i >= text.size()) return false;
    unsigned long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Past 2^63 nothing fits a property; stop before the product overflows.
        if (v > (1ULL << 63) / unsigned(base)) return false;
        // The check above leaves v at most 2^63 / base, so the product plus a digit may pass 2^63
        // slightly but cannot wrap in 64 unsigned bits. The test after the loop catches that
        // excess.
        v = v * unsigned(base) + unsigned(digit);
    }
    // 2^63 itself is accepted with a minus sign, since the lowest signed value is -2^63.
    if (v > (1ULL << 63) || (!negative && v == (1ULL << 63))) return false;
    // Negating while still unsigned avoids signed overflow for -2^63.
    value = negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
    return true;
}

// Being noreturn, it lets callers go on as if the check had passed, and lets ChosenName and
// TypedValueText end without a return.
[[noreturn]] void Refuse(MsgId id, std::initializer_list<std::string_view> args) {
    throw EPropertyValue(FormatMsg(id, args));
}

long long CheckedInteger(const TPropInfo& prop, const String& typed) {
    long long v = 0;
    if (!ParseInteger(typed, v)) Refuse(SValueNotInteger, {typed});
    // Both limits belong to the range.
    if (v < prop.MinValue || v > prop.MaxValue)
        Refuse(SValueOutOfRange, {IntToStr(prop.MinValue), IntToStr(prop.MaxValue)});
    return v;
}

// One of the names offered, spelled as offered.
String ChosenName(const TPropInfo& prop, const String& typed) {
    for (const String& name : ValueChoices(prop))
        if (SameText(name, typed)) return name;
    Refuse(SValueNotInList, {typed, prop.Name});
}

const TIdentEntry* IdentOfValue(std::span<const TIdentEntry> idents, long long value) {
    // Where two names share a value, the earlier entry wins.
    for (const TIdentEntry& e : idents)
        if (e.Value == value) return &e;
    return nullptr;
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3". A whole 3 prints as
// "3" and becomes "3.0", while 1e+20 is left alone because of its "e".
String FloatText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    String s = buf;
    // A description's float has a point, so that it does not read as an integer.
    if (s.find_first_of(".eEn") == String::npos) s += ".0";
    return s;
}

} // namespace

// Walks the path one name at a time: for "Font.Style" it finds Font on the root, moves to the
// object Font returns, and finds Style there. The result pairs the last property with the object
// that holds it, not with the root. An unknown name, a step through something other than an
// object, or a null sub-object gives an empty reference, which callers must test.
TPropRef ResolveProperty(const TPersistent& root, std::string_view path) {
    const TPersistent* obj = &root;
    for (;;) {
        const auto dot = path.find('.');
        const TClassInfo* cls = obj->ClassInfo();
        if (!cls) return {};
        const TPropInfo* prop = cls->FindProperty(path.substr(0, dot));
        if (!prop) return {};
        if (dot == std::string_view::npos)
            return {const_cast<TPersistent*>(obj), prop}; // the caller holds the object mutable
        if (prop->Kind != TPropKind::Object || !prop->GetObject) return {};
        obj = prop->GetObject(*obj);
        if (!obj) return {};
        path.remove_prefix(dot + 1);
    }
}

// Asks the object now held by the owner, so the answer is its actual class, and null when there is
// no object.
const TClassInfo* SubObjectClass(const TPersistent& owner, const TPropInfo& prop) {
    if (prop.Kind != TPropKind::Object || !prop.GetObject) return nullptr;
    const TPersistent* sub = prop.GetObject(owner);
    return sub ? sub->ClassInfo() : nullptr;
}

TEditorKind EditorKindOf(const TPersistent& owner, const TPropInfo& prop) {
    switch (prop.Kind) {
    case TPropKind::Boolean:
    case TPropKind::Enum: return TEditorKind::List;
    // An integer with named values gets a list, though TypedValueText still accepts a plain number
    // for it.
    case TPropKind::Integer: return prop.Idents.empty() ? TEditorKind::Text : TEditorKind::List;
    case TPropKind::Color: return TEditorKind::Color;
    case TPropKind::Set: return TEditorKind::Set;
    case TPropKind::Event: return TEditorKind::Event;
    case TPropKind::Object: {
        const TClassInfo* cls = SubObjectClass(owner, prop);
        if (!cls) return TEditorKind::Object;
        // InheritsFrom also accepts descendants, so a class derived from TFont gets the font
        // editor too.
        if (cls->InheritsFrom(TFont::StaticClassInfo())) return TEditorKind::Font;
        if (cls->InheritsFrom(TBitmap::StaticClassInfo())) return TEditorKind::Picture;
        if (cls->InheritsFrom(TStrings::StaticClassInfo())) return TEditorKind::Strings;
        return TEditorKind::Object;
    }
    default: return TEditorKind::Text;
    }
}

// Null for the other kinds, so a caller that joins the result to a path must have a Picture or
// Strings row.
const char* InnerPropertyName(TEditorKind kind) {
    switch (kind) {
    case TEditorKind::Picture: return "Data";
    case TEditorKind::Strings: return "Strings";
    default: return nullptr;
    }
}

// Objects and events have no text of their own here and give an empty string, as do unreadable or
// unresolved properties.
String ValueText(const TPersistent& obj, std::string_view path) {
    const TPropRef ref = ResolveProperty(obj, path);
    if (!ref || !ref.Prop->Readable || ref.Prop->Kind == TPropKind::Object ||
        ref.Prop->Kind == TPropKind::Event)
        return {};
    return PropertyText(obj, path);
}

// Shown in normal weight is what the writer leaves out.
bool ValueIsDefault(const TPersistent& obj, std::string_view path) {
    const TPropRef ref = ResolveProperty(obj, path);
    if (!ref || !ref.Prop->Readable) return true;
    const TPropInfo& p = *ref.Prop;
    const TObject& o = *ref.Object;
    if (!p.Stored || (p.IsStored && !p.IsStored(o))) return true;
    switch (p.Kind) {
    case TPropKind::Object: {
        // A sub-object is written when one of its properties is.
        const TPersistent* sub = p.GetObject(o);
        if (!sub || !sub->ClassInfo()) return true;
        // Recurses into the sub-object, so a Font row turns bold as soon as one of its inner
        // properties, such as Height, differs from its default.
        for (const TPropInfo* inner : sub->ClassInfo()->AllProperties())
            if (!ValueIsDefault(*sub, inner->Name)) return false;
        return true;
    }
    case TPropKind::Strings: return p.GetStrings(o).empty();
    case TPropKind::Binary: return p.GetBinary(o).empty();
    case TPropKind::Component: return p.GetComponent(o) == nullptr;
    case TPropKind::Event: return true;
    // A property that cannot be written counts as default, whatever its value.
    default: return !p.Writable || IsStoredDefault(*ref.Object, p.Name);
    }
}

String ShownText(const TPersistent& owner, const TPropInfo& prop, const String& valueText) {
    switch (prop.Kind) {
    case TPropKind::String: return UnquotedText(valueText);
    case TPropKind::Object: {
        const TClassInfo* cls = SubObjectClass(owner, prop);
        if (cls && cls->InheritsFrom(TBitmap::StaticClassInfo())) {
            const TPersistent* sub = prop.GetObject(owner);
            // The InheritsFrom test above is what makes this static_cast valid; it also proves sub
            // is not null.
            if (static_cast<const TBitmap*>(sub)->Empty()) return String("(None)");
        }
        return "(" + (cls ? cls->Name : String("?")) + ")";
    }
    case TPropKind::Binary: return valueText == "{}" ? String("(None)") : String("(Binary)");
    case TPropKind::Strings: return "(TStrings)";
    case TPropKind::Component: return valueText == NilName ? String() : valueText;
    default: return valueText;
    }
}

// An empty result means there are no names to offer, as for an integer without identifiers.
std::vector<String> ValueChoices(const TPropInfo& prop) {
    std::vector<String> names;
    switch (prop.Kind) {
    case TPropKind::Boolean: names.assign(std::begin(BooleanNames), std::end(BooleanNames)); break;
    case TPropKind::Enum: names = prop.Names; break;
    case TPropKind::Integer:
    case TPropKind::Color:
        for (const TIdentEntry& e : prop.Idents)
            names.emplace_back(e.Name);
        break;
    default: break;
    }
    return names;
}

String TypedValueText(const TPropInfo& prop, const String& typedRaw) {
    switch (prop.Kind) {
    // Strings are handled before trimming because their leading and trailing spaces are part of
    // the value.
    case TPropKind::String: return QuotedText(typedRaw);
    default: break;
    }
    const String typed = Trim(typedRaw);
    switch (prop.Kind) {
    case TPropKind::Integer:
        // A known name is taken before any number is tried, and passes without the range check.
        if (const TIdentEntry* e = FindIdent(prop.Idents, typed)) return String(e->Name);
        return IntToStr(CheckedInteger(prop, typed));
    case TPropKind::Boolean:
    case TPropKind::Enum: return ChosenName(prop, typed);
    case TPropKind::Color: {
        if (const TIdentEntry* e = FindIdent(prop.Idents, typed)) return String(e->Name);
        long long v = 0;
        if (!ParseInteger(typed, v)) Refuse(SValueNotInList, {typed, prop.Name});
        if (v < prop.MinValue || v > prop.MaxValue)
            Refuse(SValueOutOfRange, {IntToStr(prop.MinValue), IntToStr(prop.MaxValue)});
        // A number that matches a named colour comes back as that name, otherwise as eight hex
        // digits.
        return ColorText(TColor(v));
    }
    case TPropKind::Float: {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(typed.c_str(), &end);
        // strtod stops at the first character it cannot use, so "1.5x" leaves end at "x" and is
        // refused. Empty text needs its own test, as end would then already point at the
        // terminator.
        if (typed.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
            Refuse(SValueNotInList, {typed, prop.Name});
        return FloatText(v);
    }
    case TPropKind::Component:
        // The reverse of ShownText, which shows "nil" as an empty value.
        if (typed.empty()) return NilName;
        if (!IsIdentifier(typed)) Refuse(SNotAnIdentifier, {typed});
        return typed;
    case TPropKind::Event:
        // Empty text is let through for an event, unlike other text that is no identifier.
        if (!typed.empty() && !IsIdentifier(typed)) Refuse(SNotAnIdentifier, {typed});
        return typed;
    default: Refuse(SValueNotInList, {typed, prop.Name});
    }
}

String QuotedText(std::string_view s) {
    return FormStringText(s);
}

String UnquotedText(std::string_view quoted) {
    // The parser is the one authority on what a quoted text stands for.
    try {
        // Wraps the text as the one property of a tiny form, so quoting and escapes are decoded by
        // the same rules as a real description.
        const TFormObject o =
            ParseForm("object V: TV\n  V = " + String(quoted) + "\nend\n", "value");
        if (o.Properties.size() == 1 && o.Properties[0].Value.Kind == TFormValueKind::String)
            return o.Properties[0].Value.Text;
    } catch (const EReadError&) {
    }
    // Text that does not parse as a single string is returned unchanged, so the row still shows
    // something.
    return String(quoted);
}

String SetValueText(const TPropInfo& prop, long long bits) {
    String out = "[";
    // Bit i stands for Names[i]: bits 5 (binary 101) select the first and third names. Stopping at
    // 63 keeps the shift off the sign bit.
    for (std::size_t i = 0; i < prop.Names.size() && i < 63; ++i) {
        if (!(bits & (1LL << i))) continue;
        // A length above 1 means a name already follows the bracket, so a comma is due.
        if (out.size() > 1) out += ", ";
        out += prop.Names[i];
    }
    return out + "]";
}

String ColorText(TColor color) {
    if (const TIdentEntry* e = IdentOfValue(ColorIdents(), color)) return String(e->Name);
    String out = "$";
    // Unsigned, so a colour with its top bit set shifts in zeros. The loop takes the highest four
    // bits first and keeps leading zeros: 0x123456 gives "$00123456" when it has no name.
    const auto u = static_cast<std::uint32_t>(color);
    for (int shift = 28; shift >= 0; shift -= 4)
        out += HexDigits[(u >> shift) & 0xF];
    return out;
}

// Two digits a byte, high half first: 0x42, 0x4D become "{424D}". No bytes give "{}", which
// ShownText turns into "(None)".
String BinaryText(std::span<const std::uint8_t> bytes) {
    String out = "{";
    for (const std::uint8_t b : bytes) {
        out += HexDigits[b >> 4];
        out += HexDigits[b & 0xF];
    }
    return out + "}";
}

// Lines are quoted one by one and parted by a space; an empty list gives "()".
String StringsText(const std::vector<String>& lines) {
    String out = "(";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += ' ';
        out += QuotedText(lines[i]);
    }
    return out + ")";
}

// Accepts ASCII letters, digits and underscore, with no digit in front: "Button1" passes, while
// "1Button", "Form.Click" and empty text fail.
bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

} // namespace qx
