/*
 * Produces the header and source text of a designed form's unit. A TUnit first gathers the named
 * components and the event handlers from the document, then builds both texts, either from a
 * template or by replacing the marked sections of the old text. Code outside the sections is kept;
 * the one addition there is an empty body for each handler the source does not define yet. The
 * header must be built before the source, because building it fills the method list that the class
 * info in the source publishes. Nothing is written to disk here, and a missing section raises
 * EInvalidOperation.
 */
#include "designer/UnitWriter.h"

#include "designer/Document.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/Component.h"
#include "ui/Control.h"
#include "ui/Events.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/ScrollBar.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace qx {

namespace {

// A section opens with Marker and its name and closes with EndMarker. As EndMarker is Marker
// followed by "end", no section may have that name.
constexpr std::string_view Marker = "// qx-designer: ";
constexpr std::string_view EndMarker = "// qx-designer: end";
constexpr std::string_view Indent = "    ";

// Describes one event type: the parameter list, with names, that its handlers are declared with.
struct TEventSignature {
    std::type_index Type;
    const char* Params;
    const char* Header; // where the parameters' types are declared, beyond ui/Form.h
};

// std::type_index cannot be built at compile time, so the table is a local static made on the
// first call, unlike ClassHeaders. Pointers into it stay valid, as it is not changed afterwards.
const std::vector<TEventSignature>& EventSignatures() {
    static const std::vector<TEventSignature> table = {
        {typeid(TNotifyEvent), "TObject* Sender", ""},
        {typeid(TKeyEvent), "TObject* Sender, Word& Key, TShiftState Shift", ""},
        {typeid(TKeyPressEvent), "TObject* Sender, char& Key", ""},
        {typeid(TMouseEvent),
         "TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y", ""},
        {typeid(TMouseMoveEvent), "TObject* Sender, TShiftState Shift, int X, int Y", ""},
        {typeid(TDragOverEvent),
         "TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept", ""},
        {typeid(TDragDropEvent), "TObject* Sender, TObject* Source, int X, int Y", ""},
        {typeid(TEndDragEvent), "TObject* Sender, TObject* Target, int X, int Y", ""},
        {typeid(TCloseEvent), "TObject* Sender, TCloseAction& Action", ""},
        {typeid(TCloseQueryEvent), "TObject* Sender, bool& CanClose", ""},
        {typeid(TScrollEvent), "TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos",
         "ui/ScrollBar.h"},
        {typeid(TDrawItemEvent),
         "TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State", "ui/ListBox.h"},
        {typeid(TExceptionEvent), "TObject* Sender, const Exception& E", "ui/Application.h"},
    };
    return table;
}

// Null for an event type outside the table; the callers then derive the parameters from the type's
// own name.
const TEventSignature* FindSignature(std::type_index type) {
    for (const TEventSignature& s : EventSignatures())
        if (s.Type == type) return &s;
    return nullptr;
}

// Pairs a class with its header. Several classes may share one, as the menu classes do;
// SourceIncludes removes the repeats.
struct TClassHeader {
    const char* Class;
    const char* Header;
};

// The classes a form can hold, by the header that declares them.
constexpr TClassHeader ClassHeaders[] = {
    {"TBitBtn", "ui/BitBtn.h"},
    {"TButton", "ui/Button.h"},
    {"TCheckBox", "ui/CheckBox.h"},
    {"TColorDialog", "ui/ColorDialog.h"},
    {"TCommonDialog", "ui/Dialogs.h"},
    {"TCustomListBox", "ui/ListBox.h"},
    {"TCustomPanel", "ui/CustomPanel.h"},
    {"TDirectoryListBox", "ui/FileCtrls.h"},
    {"TEdit", "ui/Edit.h"},
    {"TFileListBox", "ui/FileCtrls.h"},
    {"TFontDialog", "ui/FontDialog.h"},
    {"TGroupBox", "ui/GroupBox.h"},
    {"TLabel", "ui/Label.h"},
    {"TListBox", "ui/ListBox.h"},
    {"TMainMenu", "ui/Menus.h"},
    {"TMemo", "ui/Memo.h"},
    {"TMenu", "ui/Menus.h"},
    {"TMenuItem", "ui/Menus.h"},
    {"TOpenDialog", "ui/Dialogs.h"},
    {"TPanel", "ui/Panel.h"},
    {"TPopupMenu", "ui/Menus.h"},
    {"TQx3dLabel", "components/Qx3dlbl.h"},
    {"TQxAnimate", "components/QxAnim.h"},
    {"TQxBiBtn", "components/Qxbibtn.h"},
    {"TQxGauge", "components/QxGauge.h"},
    {"TQxGrabBar", "components/QxGrabBar.h"},
    {"TQxPanel", "components/QxPanel.h"},
    {"TQxPicBox", "components/QxPicBox.h"},
    {"TQxWAV", "components/QxWAV.h"},
    {"TScrollBar", "ui/ScrollBar.h"},
    {"TSpeedButton", "ui/SpeedButton.h"},
    {"TTimer", "ui/Timer.h"},
};

// The result points into the caller's text and must not outlive it. A trailing '\r' goes too, so
// that markers are found in files with Windows line ends.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

String Demangled(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is returned as it is.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? String(name.get()) : String(mangled);
}

// "std::function<void (qx::TObject*, int&)>" -> "TObject* Arg1, int& Arg2".
String ParamsFromSignature(const String& signature) {
    // The first '(' and the last ')' enclose the whole parameter list even when a parameter is
    // itself a function type. Text without such a pair, such as a name that could not be
    // demangled, gives no parameters.
    const std::size_t open = signature.find('(');
    const std::size_t close = signature.rfind(')');
    if (open == String::npos || close == String::npos || close <= open) return {};
    std::vector<String> types;
    String current;
    // Commas inside angle brackets or nested parentheses belong to a type: "std::map<int, int>,
    // char" splits into two types, not three.
    int depth = 0;
    for (char c : std::string_view(signature).substr(open + 1, close - open - 1)) {
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ',' && depth == 0) {
            types.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) types.push_back(current);
    // Each type is turned into the form used in this code: "qx::Exception const&" loses its
    // namespace and becomes "const Exception&". Both tails have 7 characters, so index 6 is the
    // '&' or '*' to put back.
    String out;
    for (std::size_t i = 0; i < types.size(); ++i) {
        String t = types[i];
        for (std::size_t at; (at = t.find("qx::")) != String::npos;)
            t.erase(at, 4);
        const std::string_view longString =
            "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
        for (std::size_t at; (at = t.find(longString)) != String::npos;)
            t.replace(at, longString.size(), "String");
        // From the second type on, the text still begins with the space that followed the comma.
        t = String(Trimmed(t));
        // "T const&" as this code base writes it: "const T&".
        for (const char* tail : {" const&", " const*"})
            if (t.ends_with(tail)) t = "const " + t.substr(0, t.size() - 7) + tail[6];
        if (!out.empty()) out += ", ";
        out += t + " Arg" + IntToStr(static_cast<long long>(i + 1));
    }
    return out;
}

// The parameters without their names, for a body that does not use them.
String UnnamedParams(const String& params) {
    String out;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = params.find(", ", begin);
        // For the last part `end` is npos, and substr cuts the oversized count down to what is
        // left.
        std::string_view part = std::string_view(params).substr(begin, end - begin);
        const std::size_t space = part.rfind(' ');
        if (!out.empty()) out += ", ";
        if (space == std::string_view::npos) {
            out += String(part);
        } else {
            out += String(part.substr(0, space)) + " /*" + String(part.substr(space + 1)) + "*/";
        }
        if (end == String::npos) return out;
        begin = end + 2;
    }
}

constexpr std::size_t LineLimit = 100;

// "prefix(a, b, c)suffix", the parameters carried over to lines aligned after the parenthesis
// where one line would be too long.
std::vector<String> Wrapped(const String& prefix, const String& params, const String& suffix) {
    // For a mouse event handler with a name of 20 characters the declaration takes 101 characters,
    // so it is wrapped: the first line ends with "int X," and "int Y);" follows after 30 spaces.
    const String one = prefix + "(" + params + ")" + suffix;
    if (one.size() <= LineLimit) return {one};
    std::vector<String> parts;
    for (std::size_t begin = 0;;) {
        std::size_t end = params.find(", ", begin);
        parts.push_back(params.substr(begin, end == String::npos ? String::npos : end - begin));
        if (end == String::npos) break;
        begin = end + 2;
    }
    std::vector<String> lines;
    String line = prefix + "(";
    const String indent(prefix.size() + 1, ' ');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const String piece = parts[i] + (i + 1 < parts.size() ? "," : ")" + suffix);
        // The first test is false while the line holds just the opening or the indent. A piece too
        // long for any line is therefore still placed, and no blank line comes out. The 1 counts
        // the space before the piece.
        if (line.size() > indent.size() && line.size() + 1 + piece.size() > LineLimit) {
            lines.push_back(line);
            line = indent;
        } else if (line.back() == ',') {
            line += ' ';
        }
        line += piece;
    }
    lines.push_back(line);
    return lines;
}

// A handler the document refers to, with the parameters it is declared with if the header does not
// have it yet.
struct THandler {
    String Name;
    String Params;
    String Header; // for the parameters' types; empty: none beyond the form's
};

// A final '\n' makes no extra line, and blank lines are kept. Joined ends every line with '\n', so
// "a\nb" comes back as "a\nb\n".
std::vector<String> Lines(std::string_view text) {
    std::vector<String> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<String>& lines) {
    std::string out;
    for (const String& l : lines)
        out += l + "\n";
    return out;
}

// The lines between "// qx-designer: name" and its end marker; false when there is no such
// part.
bool FindSection(const std::vector<String>& lines, std::string_view name, std::size_t& begin,
                 std::size_t& end) {
    // The whole trimmed line has to match, so a marker may be indented but carry nothing else.
    // Only the first section of a name counts, and without an end marker after it the result is
    // false.
    const String open = String(Marker) + String(name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trimmed(lines[i]) != open) continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (Trimmed(lines[j]) == EndMarker) {
                begin = i + 1;
                end = j;
                return true;
            }
        return false;
    }
    return false;
}

void ReplaceSection(std::vector<String>& lines, std::string_view name,
                    const std::vector<String>& body, const std::string& file) {
    // On success begin and end form a half-open range without the marker lines; they are equal for
    // an empty section.
    std::size_t begin = 0, end = 0;
    if (!FindSection(lines, name, begin, end))
        throw EInvalidOperation(file + ": the part '" + String(Marker) + String(name) + "' ... '" +
                                String(EndMarker) +
                                "' is missing; the designer changes the unit only there");
    // The markers themselves stay, which lets the next save find the section again.
    lines.erase(lines.begin() + std::ptrdiff_t(begin), lines.begin() + std::ptrdiff_t(end));
    lines.insert(lines.begin() + std::ptrdiff_t(begin), body.begin(), body.end());
}

// The indent applies to the two marker lines only; the body lines bring their own.
std::vector<String> Section(std::string_view name, const std::vector<String>& body,
                            std::string_view indent = "") {
    std::vector<String> out{String(indent) + String(Marker) + String(name)};
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(String(indent) + String(EndMarker));
    return out;
}

// "void Button1Click(TObject* Sender);" -> "Button1Click".
String DeclaredName(std::string_view line) {
    // Lines that do not start with "void " give an empty name. This passes over comments, blank
    // lines and the continuation lines of a wrapped declaration.
    line = Trimmed(line);
    if (!line.starts_with("void ")) return {};
    line.remove_prefix(5);
    const std::size_t paren = line.find('(');
    return paren == std::string_view::npos ? String() : String(Trimmed(line.substr(0, paren)));
}

// Good for a single Write: HandlerLines appends to FTableMethods, so a second call would publish
// the methods twice. The document is held by reference and must outlive the object.
class TUnit {
public:
    TUnit(const TDesignDocument& doc, const std::string& headerName)
        : FDoc(doc), FClass(doc.ClassName()), FHeaderName(headerName) {
        // A component without a name cannot become a field. Its events are still collected, since
        // CollectHandlers goes through all components.
        for (const TComponent* c : doc.Form()->Components())
            if (!c->Name().empty()) FFields.push_back(c);
        CollectHandlers();
    }

    TUnitText Write(std::string_view oldHeader, std::string_view oldSource) {
        TUnitText unit;
        // The header first: it decides which handlers the table publishes.
        std::vector<String> oldHandlers = OldHandlerLines(oldHeader);
        unit.Header = oldHeader.empty() ? NewHeader() : UpdatedHeader(oldHeader, oldHandlers);
        unit.Source = oldSource.empty() ? NewSource() : UpdatedSource(oldSource);
        return unit;
    }

private:
    void CollectHandlers() {
        std::set<String> seen;
        // The form comes first, so its handlers lead the list, followed by those of the components
        // in document order.
        std::vector<const TComponent*> all{FDoc.Form()};
        all.insert(all.end(), FDoc.Form()->Components().begin(), FDoc.Form()->Components().end());
        for (const TComponent* c : all)
            for (const TPropInfo* p : c->ClassInfo()->AllProperties()) {
                if (p->Kind != TPropKind::Event) continue;
                const String name = FDoc.EventHandler(*c, p->Name);
                // Several events may share a handler; it is taken once, with the parameters of the
                // first event found. Names are compared in upper case, so Button1Click and
                // button1click count as the same handler.
                if (name.empty() || !seen.insert(AnsiUpperCase(name)).second) continue;
                const TEventSignature* s = FindSignature(p->EventType);
                FHandlers.push_back({name, s ? String(s->Params) : EventParameters(p->EventType),
                                     s ? String(s->Header) : String()});
            }
    }

    std::vector<String> Forwards() const {
        // The fields are pointers, so forward declarations are enough for them in the header. The
        // set names each class once, in sorted order.
        std::set<String> classes;
        for (const TComponent* c : FFields)
            classes.insert(c->ClassName());
        std::vector<String> out;
        for (const String& c : classes)
            out.push_back("class " + c + ";");
        return out;
    }

    std::vector<String> HeaderIncludes() const {
        // Only parameter types that ui/Form.h does not declare need an include here, for example
        // TScrollCode in a scroll handler.
        std::set<String> headers;
        for (const THandler& h : FHandlers)
            if (!h.Header.empty()) headers.insert(h.Header);
        std::vector<String> out;
        for (const String& h : headers)
            out.push_back("#include \"" + h + "\"");
        return out;
    }

    std::vector<String> SourceIncludes() const {
        std::set<String> headers;
        for (const TComponent* c : FFields) {
            // A class that ClassHeader does not know adds no include.
            String h = ClassHeader(c->ClassName());
            if (!h.empty()) headers.insert(h);
        }
        std::vector<String> out;
        for (const String& h : headers)
            out.push_back("#include \"" + h + "\"");
        return out;
    }

    // One pointer per named component, called like the component; ClassInfoLines lists the same
    // fields under the same names.
    std::vector<String> FieldLines() const {
        std::vector<String> out;
        for (const TComponent* c : FFields)
            out.push_back(String(Indent) + c->ClassName() + "* " + c->Name() + " = nullptr;");
        return out;
    }

    std::vector<String> Declaration(const THandler& h) const {
        return Wrapped(String(Indent) + "void " + h.Name, h.Params, ";");
    }

    // The handler declarations of an existing header, kept as written.
    static std::vector<String> OldHandlerLines(std::string_view oldHeader) {
        std::vector<String> lines = Lines(oldHeader);
        std::size_t begin = 0, end = 0;
        if (!FindSection(lines, "handlers", begin, end)) return {};
        return {lines.begin() + std::ptrdiff_t(begin), lines.begin() + std::ptrdiff_t(end)};
    }

    // Every handler the header declares after this save: the old ones first, as they stand.
    std::vector<String> HandlerLines(const std::vector<String>& old) {
        // Old declarations stay even when no event uses them any more, so that the bodies written
        // for them still compile. With Button1Click declared before and Button1Click and
        // Edit1Change now in use, only Edit1Change is added, and FTableMethods gets both.
        std::vector<String> out = old;
        std::set<String> declared;
        for (const String& line : old) {
            String name = DeclaredName(line);
            if (!name.empty()) {
                declared.insert(AnsiUpperCase(name));
                FTableMethods.push_back(name);
            }
        }
        for (const THandler& h : FHandlers)
            if (declared.insert(AnsiUpperCase(h.Name)).second) {
                Append(out, Declaration(h));
                FTableMethods.push_back(h.Name);
            }
        return out;
    }

    std::string NewHeader() {
        // The unit is named after the file without folder and extension: "forms/Main.h" gives
        // "Main".
        const String unit = std::filesystem::path(FHeaderName).stem().string();
        std::vector<String> lines = {
            "#pragma once",
            "",
            "// Unit " + unit + ": the form " + FClass + ", designed with qx-designer.",
            "",
            "#include \"ui/Form.h\"",
        };
        Append(lines, Section("includes", HeaderIncludes()));
        lines.insert(lines.end(), {"", "namespace qx {", ""});
        Append(lines, Section("declarations", Forwards()));
        lines.insert(lines.end(), {"", "class " + FClass + " : public TForm {", "public:",
                                   String(Indent) + "explicit " + FClass + "(TComponent* owner);",
                                   "", String(Indent) + "QX_DECLARE_CLASSINFO", ""});
        // Fields and handlers get sections of their own inside the class, so members written by
        // hand next to them survive later saves.
        Append(lines, Section("fields", FieldLines(), Indent));
        lines.push_back("");
        Append(lines, Section("handlers", HandlerLines({}), Indent));
        lines.insert(lines.end(), {"};", "", "} // namespace qx"});
        return Joined(lines);
    }

    // Each call looks for its section anew, since the replacements before it may have moved the
    // lines. If one section is missing, the exception leaves before any text is returned.
    std::string UpdatedHeader(std::string_view oldHeader, const std::vector<String>& oldHandlers) {
        std::vector<String> lines = Lines(oldHeader);
        ReplaceSection(lines, "includes", HeaderIncludes(), FHeaderName);
        ReplaceSection(lines, "declarations", Forwards(), FHeaderName);
        ReplaceSection(lines, "fields", FieldLines(), FHeaderName);
        ReplaceSection(lines, "handlers", HandlerLines(oldHandlers), FHeaderName);
        return Joined(lines);
    }

    // Reads FTableMethods, which is filled while the header text is built. Each method is named by
    // its address, so it has to be one the header declares.
    std::vector<String> ClassInfoLines() const {
        std::vector<String> out = {
            "const TClassInfo& " + FClass + "::StaticClassInfo() {",
            String(Indent) + "static const TClassInfo info =",
            String(Indent) + String(Indent) + "ClassBuilder<" + FClass + ", TForm>(\"" + FClass +
                "\")",
        };
        const String chain = String(Indent) + String(Indent) + String(Indent);
        // Every entry continues one builder expression, for instance .Field("Button1",
        // &TForm1::Button1), which .Build() closes.
        for (const TComponent* c : FFields)
            out.push_back(chain + ".Field(\"" + c->Name() + "\", &" + FClass + "::" + c->Name() +
                          ")");
        for (const String& m : FTableMethods)
            out.push_back(chain + ".Method(\"" + m + "\", &" + FClass + "::" + m + ")");
        out.push_back(chain + ".Build();");
        out.push_back(String(Indent) + "return info;");
        out.push_back("}");
        return out;
    }

    std::vector<String> Body(const THandler& h) const {
        return Wrapped("void " + FClass + "::" + h.Name, UnnamedParams(h.Params), " {}");
    }

    std::string NewSource() const {
        std::vector<String> lines = {"#include \"" + String(FHeaderName) + "\"", ""};
        Append(lines, Section("includes", SourceIncludes()));
        // The constructor is written only into a new source. It lies outside the sections, so
        // later saves leave it alone.
        lines.insert(lines.end(), {"", "namespace qx {", "",
                                   FClass + "::" + FClass + "(TComponent* owner) : TForm(owner) {",
                                   String(Indent) + "InitFromResource();", "}", ""});
        Append(lines, Section("class info", ClassInfoLines()));
        for (const THandler& h : FHandlers) {
            lines.push_back("");
            Append(lines, Body(h));
        }
        lines.insert(lines.end(), {"", "} // namespace qx"});
        return Joined(lines);
    }

    std::string UpdatedSource(std::string_view oldSource) const {
        std::vector<String> lines = Lines(oldSource);
        ReplaceSection(lines, "includes", SourceIncludes(), FHeaderName);
        ReplaceSection(lines, "class info", ClassInfoLines(), FHeaderName);
        // New handlers' bodies go before the namespace's end (the file's end without one).
        std::size_t at = lines.size();
        for (std::size_t i = lines.size(); i-- > 0;)
            if (Trimmed(lines[i]).starts_with("} // namespace")) {
                at = i;
                break;
            }
        std::vector<String> added;
        for (const THandler& h : FHandlers) {
            // The parenthesis keeps Button1Click from matching Button1ClickAll. It also keeps out
            // the class info entry, where the name is followed by ')'. The search is plain text,
            // so any other mention in this form counts as a definition, and existing bodies are
            // never touched.
            const String defined = FClass + "::" + h.Name + "(";
            if (std::string_view(oldSource).find(defined) != std::string_view::npos) continue;
            Append(added, Body(h));
            added.push_back("");
        }
        lines.insert(lines.begin() + std::ptrdiff_t(at), added.begin(), added.end());
        return Joined(lines);
    }

    static void Append(std::vector<String>& to, const std::vector<String>& more) {
        to.insert(to.end(), more.begin(), more.end());
    }

    const TDesignDocument& FDoc;
    String FClass;
    std::string FHeaderName;
    std::vector<const TComponent*> FFields;
    std::vector<THandler> FHandlers;
    std::vector<String> FTableMethods; // the methods the class info publishes
};

} // namespace

// A type from the table gives meaningful parameter names; for others they are numbered Arg1, Arg2
// and so on.
String EventParameters(std::type_index eventType) {
    if (const TEventSignature* s = FindSignature(eventType)) return s->Params;
    return ParamsFromSignature(Demangled(eventType.name()));
}

// The comparison is exact, including case; an unknown class gives an empty string.
String ClassHeader(std::string_view className) {
    for (const TClassHeader& h : ClassHeaders)
        if (className == h.Class) return h.Header;
    return {};
}

// An empty old text stands for a file to be created, and header and source are decided separately.
// A fresh TUnit for each call starts with an empty method list.
TUnitText WriteUnit(const TDesignDocument& doc, const std::string& headerName,
                    std::string_view oldHeader, std::string_view oldSource) {
    return TUnit(doc, headerName).Write(oldHeader, oldSource);
}

} // namespace qx
