/*
 * Turns live components into form description text by walking the property tables of their
 * classes. A writer emits the object line, the properties and then the nested components,
 * recursing with the same root so that ownership is judged against one form throughout. For each
 * property it tries a picture reference, then the text kept from an earlier read, then the current
 * value unless that is the default. The read record supplies the kept text: it collects entries
 * during a read, must be settled afterwards, and gives text back only while the property's value
 * still compares equal.
 */
#include "ui/FormWriter.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"
#include "ui/Component.h"
#include "ui/FormParser.h"
#include "ui/FormReader.h"
#include "ui/Menus.h"
#include "ui/WinControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

namespace qx {

namespace {

constexpr int IndentStep = 2;
constexpr std::size_t BytesPerLine = 32;
constexpr unsigned char NoBreakSpace = 0xA0;
constexpr unsigned char SoftHyphen = 0xAD;

// Printable in quotes: ASCII and the letters and signs of code page 1252 (as UTF-8); the
// invisible ones are clearer as codes.
bool Quotable(unsigned char c) {
    // An apostrophe passes here too; FormStringText doubles it. Byte 0x7F fails both this test and
    // the next, so it becomes #127.
    if (c >= ' ' && c < 0x7F) return true;
    if (c < 0x80) return false;
    if (c == NoBreakSpace || c == SoftHyphen) return false;
    // Zero marks a byte to which the code page assigns no character; it is then written as a code.
    return AnsiToUnicode(c) != 0;
}

String Indent(int level) {
    return String(std::size_t(level * IndentStep), ' ');
}

// Two upper-case digits per byte, high half first: 0x0A gives 0A, so leading zeros stay and the
// length is always even.
String Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    String out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += Digits[b >> 4];
        out += Digits[b & 15];
    }
    return out;
}

// A value read over several lines, its continuation lines one level deeper than its property
// where it is written now (its component may have moved into another parent).
String Reindented(const String& text, int level) {
    // A value on one line has no indentation of its own to adjust and goes back exactly as it was
    // read.
    if (text.find('\n') == String::npos) return text;
    String out;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        std::string_view line =
            std::string_view(text).substr(pos, end == String::npos ? String::npos : end - pos);
        // A CR left from CRLF text is dropped, because the joins below use LF alone.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (pos > 0) {
            // The old indentation goes before the new one is added. A line of blanks only gives
            // npos, which the minimum turns into the whole line. At level 1, a continuation line
            // read with six spaces comes out with four.
            line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
            out += "\n" + Indent(level + 1);
        }
        out += String(line);
        if (end == String::npos) break;
        pos = end + 1;
    }
    return out;
}

// A description has no word for infinity or NaN: such a value is written as 0.
String FloatText(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // double, and it ignores the locale, so the decimal sign is always a point.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return String(buf, end);
}

// Chooses the word for an ordinal by its kind and falls back to the decimal number where the
// tables have none, so an enumeration value outside its names is still written.
String OrdinalText(const TPropInfo& p, long long v) {
    switch (p.Kind) {
    case TPropKind::Boolean: return v ? "True" : "False";
    case TPropKind::Enum:
        if (v >= 0 && v < static_cast<long long>(p.Names.size())) return p.Names[std::size_t(v)];
        return IntToStr(v);
    case TPropKind::Set: {
        String s = "[";
        // Bit i stands for name i, so the value 5 gives the first and the third name. The limit of
        // 63 keeps the shift clear of the sign bit.
        for (std::size_t i = 0; i < p.Names.size() && i < 63; ++i)
            if (v & (1LL << i)) {
                if (s.size() > 1) s += ", ";
                s += p.Names[i];
            }
        return s + "]";
    }
    default:
        // The first identifier with the value wins when several share it.
        for (const TIdentEntry& e : p.Idents)
            if (e.Value == v) return String(e.Name);
        return IntToStr(v);
    }
}

bool IsOrdinal(TPropKind k) {
    return k == TPropKind::Integer || k == TPropKind::Boolean || k == TPropKind::Enum ||
           k == TPropKind::Set || k == TPropKind::Color;
}

// Compares the current value with the declared default. Lists, binary data, references and events
// give False here; the writer leaves those out when their text is empty instead.
bool AtDefault(const TObject& obj, const TPropInfo& p) {
    if (!p.HasDefault || !p.Readable) return false;
    if (IsOrdinal(p.Kind)) return p.GetOrd(obj) == p.DefaultOrd;
    if (p.Kind == TPropKind::Float) return p.GetFloat(obj) == p.DefaultFloat;
    if (p.Kind == TPropKind::String) return p.GetString(obj) == p.DefaultString;
    return false;
}

// Whether the object stores the property (its value aside).
bool Storable(const TObject& obj, const TPropInfo& p) {
    if (!p.Stored || !p.Readable) return false;
    // A sub-object needs no setter, since its own properties are written one by one under a dotted
    // path. Everything else must be settable to be read back.
    if (p.Kind != TPropKind::Object && !p.Writable) return false;
    // A property without an IsStored function counts as stored.
    return !p.IsStored || p.IsStored(obj);
}

// Font.Style: the object holding the last part and its property; null when the path names
// nothing.
const TPropInfo* Resolve(const TObject*& obj, std::string_view path) {
    // Each round takes one part of the path. For Font.Style the first finds Font and moves obj to
    // that sub-object; the second sees no dot and returns Style. The caller's obj therefore ends
    // at the object to which the returned property belongs, which is the one to pass to its
    // getters.
    for (;;) {
        std::size_t dot = path.find('.');
        const TClassInfo* info = obj->ClassInfo();
        const TPropInfo* p = info ? info->FindProperty(path.substr(0, dot)) : nullptr;
        if (!p || dot == std::string_view::npos) return p;
        // Only a sub-object can have further parts; a dot after any other kind names nothing.
        if (p->Kind != TPropKind::Object) return nullptr;
        const TPersistent* sub = p->GetObject(*obj);
        if (!sub) return nullptr;
        obj = sub;
        path = path.substr(dot + 1);
    }
}

const TPropInfo& ResolveOrFail(const TObject*& obj, std::string_view path) {
    const TPropInfo* p = Resolve(obj, path);
    if (!p) throw EReadError(FormatMsg(SReadUnknownProperty, {path}));
    return *p;
}

bool OwnedBy(const TComponent* c, const TComponent& root) {
    return c && c->Owner() == &root;
}

// Whether `c` is written inside another component of root rather than under root itself.
bool NestedElsewhere(const TComponent* c, const TComponent& root) {
    // A parent that root does not own is not written itself, so its child counts as standing under
    // root and is not lost.
    const TComponent* parent = c->GetParentComponent();
    return parent && parent != &root && OwnedBy(parent, root);
}

// Collects the text of one object tree. Root and options are held by reference and must outlive
// the writer.
class Writer {
public:
    Writer(const TComponent& root, const TFormWriteOptions& options)
        : FRoot(root), FOptions(options) {}

    // The class name is passed in because the outermost object may be written under another one;
    // nested objects use their own. A component without a name gets just its class after the word
    // object.
    void WriteObject(const TComponent& c, int level, const String& className) {
        FOut += Indent(level) + "object ";
        if (!c.Name().empty()) FOut += AnsiToUtf8(c.Name()) + ": ";
        FOut += className + "\n";
        WriteProperties(c, c, "", level + 1);
        for (TComponent* child : WrittenChildren(c, FRoot))
            WriteObject(*child, level + 1, child->ClassName());
        FOut += Indent(level) + "end\n";
    }

    String Take() { return std::move(FOut); }

private:
    // Walks the class table of obj, which is the component itself or one of its sub-objects. The
    // owner stays the component throughout, because the hooks are asked with the component and the
    // full dotted path.
    void WriteProperties(const TComponent& owner, const TObject& obj, const String& prefix,
                         int level) {
        const TClassInfo* info = obj.ClassInfo();
        if (!info) return;
        for (const TPropInfo* p : info->AllProperties()) {
            if (!Storable(obj, *p)) continue;
            // A component's name stands in its object line.
            if (&obj == &owner && p->Name == "Name") continue;
            String path = prefix + p->Name;
            if (p->Kind == TPropKind::Object) {
                if (const TPersistent* sub = p->GetObject(obj))
                    WriteProperties(owner, *sub, path + ".", level);
                continue;
            }
            String value = p->Kind == TPropKind::Event || p->Kind == TPropKind::Component
                               ? String()
                               : BinaryRefText(owner, obj, *p, path);
            // Asked before the default test, so a default that was written out in the text read is
            // written again. A reference from BinaryRef takes precedence over kept text.
            if (value.empty() && FOptions.KeptText && p->Kind != TPropKind::Event)
                value = Reindented(FOptions.KeptText(owner, path), level);
            if (value.empty() && !AtDefault(obj, *p)) value = ValueText(owner, obj, *p, level);
            if (!value.empty()) FOut += Indent(level) + path + " = " + value + "\n";
        }
    }

    String BinaryRefText(const TComponent& owner, const TObject& obj, const TPropInfo& p,
                         const String& path) {
        if (p.Kind != TPropKind::Binary || !FOptions.BinaryRef) return {};
        std::vector<std::uint8_t> bytes = p.GetBinary(obj);
        // The hook is not asked about empty data, so an empty picture never gets a reference.
        if (bytes.empty()) return {};
        String ref = FOptions.BinaryRef(owner, path, bytes);
        return ref.empty() ? ref : "@" + ref;
    }

    // Empty: nothing to write.
    String ValueText(const TComponent& owner, const TObject& obj, const TPropInfo& p, int level) {
        switch (p.Kind) {
        case TPropKind::Strings: {
            // An empty list gives no text, so the property is left out; PropertyValueText gives ()
            // for the same list.
            std::vector<String> lines = p.GetStrings(obj);
            if (lines.empty()) return {};
            String s = "(";
            for (const String& line : lines)
                s += "\n" + Indent(level + 1) + FormStringText(line);
            return s + ")";
        }
        case TPropKind::Binary: {
            std::vector<std::uint8_t> bytes = p.GetBinary(obj);
            if (bytes.empty()) return {};
            String s = "{";
            std::span<const std::uint8_t> all(bytes);
            // The last line takes what remains: 70 bytes give lines of 32, 32 and 6.
            for (std::size_t at = 0; at < all.size(); at += BytesPerLine)
                s += "\n" + Indent(level + 1) +
                     Hex(all.subspan(at, std::min(BytesPerLine, all.size() - at)));
            return s + "}";
        }
        case TPropKind::Component: {
            const TComponent* c = p.GetComponent(obj);
            // A reference is written only to root or a component root owns, and only if it has a
            // name; any other leaves the property out.
            if (!c || (c != &FRoot && !OwnedBy(c, FRoot)) || c->Name().empty()) return {};
            return AnsiToUtf8(c->Name());
        }
        case TPropKind::Event:
            return FOptions.EventName ? AnsiToUtf8(FOptions.EventName(owner, p)) : String();
        default: return PropertyValueText(obj, p);
        }
    }

public:
    // The value on a single line, independent of level and hooks. It serves PropertyText, and
    // through it the read record's comparison, so it shows empty lists and unset references too
    // instead of leaving them out.
    static String PropertyValueText(const TObject& obj, const TPropInfo& p) {
        if (!p.Readable) return {};
        switch (p.Kind) {
        case TPropKind::Float: return FloatText(p.GetFloat(obj));
        case TPropKind::String: return FormStringText(p.GetString(obj));
        case TPropKind::Strings: {
            String s = "(";
            for (const String& line : p.GetStrings(obj)) {
                // A size above 1 means that something already follows the opening bracket.
                if (s.size() > 1) s += " ";
                s += FormStringText(line);
            }
            return s + ")";
        }
        case TPropKind::Binary: return "{" + Hex(p.GetBinary(obj)) + "}";
        case TPropKind::Object: return "(" + p.GetObject(obj)->ClassName() + ")";
        case TPropKind::Component: {
            const TComponent* c = p.GetComponent(obj);
            return c ? AnsiToUtf8(c->Name()) : String("nil");
        }
        case TPropKind::Event: return {};
        default: return OrdinalText(p, p.GetOrd(obj));
        }
    }

private:
    const TComponent& FRoot;
    const TFormWriteOptions& FOptions;
    String FOut;
};

} // namespace

void TFormReadRecord::Hook(TFormReadOptions& options) {
    // The hook captures this record, which must stay in place as long as the options are used for
    // reading.
    options.OnProperty = [this](TComponent& c, const String& path, std::string_view text,
                                int line) {
        // A property read again replaces its earlier entry and is unsettled until the next Settle.
        Entry& e = FEntries[{&c, path}];
        e.Component = &c;
        e.Text = String(text);
        e.Line = line;
        e.Settled = false;
    };
}

void TFormReadRecord::Settle() {
    // Entries settled earlier keep their value, so a later read does not make edits to other
    // components count as unchanged.
    for (auto& [key, e] : FEntries)
        if (!e.Settled) {
            e.Value = PropertyText(*e.Component, key.second);
            e.Settled = true;
        }
}

const TFormReadRecord::Entry* TFormReadRecord::Unchanged(const TComponent& c,
                                                         std::string_view propPath) const {
    auto it = FEntries.find(std::pair<const TComponent*, String>(&c, String(propPath)));
    // Before Settle there is no value to compare with, so an unsettled entry counts as not kept.
    if (it == FEntries.end() || !it->second.Settled) return nullptr;
    // Compares the value's text, not the text read: a default written out or a re-encoded picture
    // still matches what the read left.
    if (PropertyText(c, propPath) != it->second.Value) return nullptr;
    return &it->second;
}

String TFormReadRecord::KeptText(const TComponent& c, std::string_view propPath) const {
    const Entry* e = Unchanged(c, propPath);
    return e ? e->Text : String();
}

int TFormReadRecord::KeptLine(const TComponent& c, std::string_view propPath) const {
    const Entry* e = Unchanged(c, propPath);
    return e ? e->Line : 0;
}

void TFormReadRecord::Forget(const TComponent& c) {
    // Entries are keyed by address, so all paths of the component are compared by pointer; erase
    // returns the next entry to go on with.
    for (auto it = FEntries.begin(); it != FEntries.end();)
        it = it->first.first == &c ? FEntries.erase(it) : std::next(it);
}

// Switches between quoted runs and codes. It's followed by CR and LF becomes 'It''s'#13#10: the
// quote closes before #13 and does not open again.
String FormStringText(std::string_view ansi) {
    String out;
    bool quoted = false;
    for (char ch : ansi) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (Quotable(c)) {
            if (!quoted) out += '\'';
            quoted = true;
            if (c == '\'')
                out += "''";
            else if (c < 0x80)
                out += ch;
            else
                out += AnsiToUtf8(std::string_view(&ch, 1));
        } else {
            if (quoted) out += '\'';
            quoted = false;
            out += "#" + IntToStr(c);
        }
    }
    // Closes a run still open at the end; an empty string becomes a pair of quotes, so it is never
    // empty text.
    if (quoted || out.empty()) out += out.empty() ? "''" : "'";
    return out;
}

std::vector<TComponent*> WrittenChildren(const TComponent& c, const TComponent& root) {
    std::vector<TComponent*> out;
    // This test guards the casts to TWinControl below.
    const bool windowed = c.IsControl() && static_cast<const TControl&>(c).IsWindowed();
    if (&c == &root) {
        std::vector<std::size_t> slots;
        for (TComponent* owned : root.Components()) {
            if (NestedElsewhere(owned, root)) continue;
            // Remembers which places in the list belong to root's own controls, for the reordering
            // below.
            if (windowed && owned->GetParentComponent() == &root) slots.push_back(out.size());
            out.push_back(owned);
        }
        // Controls in child order, in the places of creation order they take.
        if (windowed) {
            std::size_t next = 0;
            // With Button1, Timer1, Panel1 in creation order and Panel1 before Button1 in child
            // order, the places are 0 and 2, and the result is Panel1, Timer1, Button1.
            for (TControl* child : static_cast<const TWinControl&>(root).Controls())
                if (OwnedBy(child, root) && next < slots.size()) out[slots[next++]] = child;
        }
        return out;
    }
    if (windowed) {
        for (TControl* child : static_cast<const TWinControl&>(c).Controls())
            if (OwnedBy(child, root)) out.push_back(child);
    } else if (auto* menu = dynamic_cast<const TMenu*>(&c)) {
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (OwnedBy(menu->Items()->Items(i), root)) out.push_back(menu->Items()->Items(i));
    } else if (auto* item = dynamic_cast<const TMenuItem*>(&c)) {
        for (int i = 0; i < item->Count(); ++i)
            if (OwnedBy(item->Items(i), root)) out.push_back(item->Items(i));
    } else {
        // Other components keep no child list that is used here, so root's components are searched
        // for those naming c as parent.
        for (TComponent* owned : root.Components())
            if (owned->GetParentComponent() == &c) out.push_back(owned);
    }
    return out;
}

String WriteComponent(const TComponent& root, const TFormWriteOptions& options) {
    Writer w(root, options);
    w.WriteObject(root, 0,
                  options.RootClassName.empty() ? root.ClassName() : options.RootClassName);
    return w.Take();
}

String WriteComponents(std::span<TComponent* const> parts, const TFormWriteOptions& options) {
    std::unordered_set<const TComponent*> given(parts.begin(), parts.end());
    // A part inside another given part comes with it.
    auto inside = [&](const TComponent* c) {
        for (const TComponent* up = c->GetParentComponent(); up; up = up->GetParentComponent()) {
            if (up == c) return false; // a cycle would not end
            if (given.contains(up)) return true;
        }
        return false;
    };
    String out;
    for (TComponent* part : parts) {
        if (!part || inside(part)) continue;
        // The owner serves as root, so references to other components of the same form are still
        // written by name. A part without an owner is its own root.
        Writer w(part->Owner() ? *part->Owner() : *part, options);
        w.WriteObject(*part, 0, part->ClassName());
        out += w.Take();
    }
    return out;
}

String PropertyText(const TPersistent& obj, std::string_view path) {
    const TObject* target = &obj;
    const TPropInfo& p = ResolveOrFail(target, path);
    return Writer::PropertyValueText(*target, p);
}

bool IsPropertyWritten(const TPersistent& obj, std::string_view path) {
    const TObject* target = &obj;
    const TPropInfo& p = ResolveOrFail(target, path);
    // Every sub-object on the way must be stored too (Font of Font.Height).
    const TObject* at = &obj;
    // ResolveOrFail has already walked this path, so each part is known to exist and each
    // sub-object to be there.
    for (std::size_t dot; (dot = path.find('.')) != std::string_view::npos;) {
        const TPropInfo* sub = at->ClassInfo()->FindProperty(path.substr(0, dot));
        if (!Storable(*at, *sub)) return false;
        at = sub->GetObject(*at);
        path = path.substr(dot + 1);
    }
    return Storable(*target, p) && !AtDefault(*target, p);
}

std::vector<std::uint8_t> BinaryValue(const TPersistent& obj, std::string_view path) {
    const TObject* target = &obj;
    const TPropInfo& p = ResolveOrFail(target, path);
    // A path that names a property of another kind is refused in the same way as one whose value
    // cannot be read.
    if (p.Kind != TPropKind::Binary || !p.Readable)
        throw EReadError(FormatMsg(SReadInvalidValue, {path}));
    return p.GetBinary(*target);
}

bool IsStoredDefault(const TPersistent& obj, std::string_view path) {
    const TObject* target = &obj;
    const TPropInfo& p = ResolveOrFail(target, path);
    // Looks at the value alone; whether the property is stored does not matter here.
    return AtDefault(*target, p);
}

} // namespace qx
