// qx-proptable: prints, in Markdown, a table per control of the pack with its published
// properties and events: kind, stored default, and the value a new control has. The README's
// tables of the controls are this program's output (make docs writes them in).
//
// qx-proptable --json prints the same facts for every class the registry knows (the
// registered ones and their bases), with enumeration values and event signatures, as one JSON
// document: scripts/update-docs makes the reference pages of docs/reference/ from it.
#include "backends/headless/HeadlessBackend.h"
#include "components/RegisterComponents.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/Screen.h"
#include "ui/ScrollBar.h"
#include "win/WindowSystem.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <typeindex>

namespace {

using namespace qx;

// The tables come out in this order. PrintControlTables looks each name up with FindClass and
// passes over, without a message, a name that is not registered or a class without Create, so a
// name must match its registration.
const char* Controls[] = {"TQxPanel",  "TQxBiBtn", "TQxAnimate", "TQxWAV",
                          "TQxPicBox", "TQxGauge", "TQxGrabBar", "TQx3dLabel"};

// The return after the switch serves only a value outside the listed kinds; a kind added to
// TPropKind needs a case here, or its column stays empty.
const char* KindName(TPropKind k) {
    switch (k) {
    case TPropKind::Integer: return "integer";
    case TPropKind::Boolean: return "Boolean";
    case TPropKind::Enum: return "enumeration";
    case TPropKind::Set: return "set";
    case TPropKind::Float: return "number";
    case TPropKind::String: return "string";
    case TPropKind::Color: return "TColor";
    case TPropKind::Strings: return "string list";
    case TPropKind::Binary: return "binary data";
    case TPropKind::Object: return "object";
    case TPropKind::Component: return "component";
    case TPropKind::Event: return "event";
    }
    return "";
}

// Value uses this for the current value and Default for the stored one, so equal numbers read the
// same in both columns. An enumeration value indexes Names; one outside it is printed as a number:
// with three names, 3 gives "3".
std::string Ordinal(const TPropInfo& p, long long v) {
    switch (p.Kind) {
    case TPropKind::Boolean: return v ? "True" : "False";
    case TPropKind::Enum:
        return v >= 0 && v < (long long)p.Names.size() ? AnsiToUtf8(p.Names[std::size_t(v)])
                                                       : std::to_string(v);
    // Bit i stands for Names[i]: with names A, B, C the value 5 gives "[A, C]", and 0 gives "[]".
    // A length above 1 means that a name already follows the bracket, so a comma is due.
    case TPropKind::Set: {
        std::string s = "[";
        for (std::size_t i = 0; i < p.Names.size(); ++i)
            if (v & (1LL << i)) s += (s.size() > 1 ? ", " : "") + AnsiToUtf8(p.Names[i]);
        return s + "]";
    }
    // Integers and colours land here. The first identifier with this value wins; without one the
    // plain decimal number is printed.
    default:
        for (const TIdentEntry& e : p.Idents)
            if (e.Value == v) return std::string(e.Name);
        return std::to_string(v);
    }
}

// A bare bar would end the cell of a Markdown table, so "a|b" becomes "a\|b".
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Reads the property from a live object through the getter that fits its kind. Readable is tested
// before any getter is called; unreadable properties, objects and binary data give an empty text.
std::string Value(const TPropInfo& p, const TObject& o) {
    if (!p.Readable) return "";
    switch (p.Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enum:
    case TPropKind::Set:
    case TPropKind::Color: return Ordinal(p, p.GetOrd(o));
    case TPropKind::Float: return std::to_string(p.GetFloat(o));
    case TPropKind::String: return "'" + Escape(AnsiToUtf8(p.GetString(o))) + "'";
    case TPropKind::Strings: return std::to_string(p.GetStrings(o).size()) + " lines";
    case TPropKind::Component: {
        TComponent* c = p.GetComponent(o);
        return c ? AnsiToUtf8(c->Name()) : "none";
    }
    // IsEventAssigned is itself tested before the call, so a property that has none reads as
    // "none".
    case TPropKind::Event: return p.IsEventAssigned && p.IsEventAssigned(o) ? "assigned" : "none";
    default: return "";
    }
}

// The order of the tests matters: a property that is not stored says so even if it has a default,
// and the default fields are read only once HasDefault is known to be true.
std::string Default(const TPropInfo& p) {
    if (p.Kind == TPropKind::Event || p.Kind == TPropKind::Object || p.Kind == TPropKind::Binary)
        return "";
    if (!p.Stored) return "not stored";
    if (!p.HasDefault) return "always stored";
    if (p.Kind == TPropKind::String) return "'" + Escape(AnsiToUtf8(p.DefaultString)) + "'";
    if (p.Kind == TPropKind::Float) return std::to_string(p.DefaultFloat);
    return Ordinal(p, p.DefaultOrd);
}

// The event types by name; others are named by their signature.
std::string EventTypeName(std::type_index t) {
    // Built once, on the first call. The key is the type itself, so two event names for one
    // signature cannot both have an entry.
    static const std::map<std::type_index, const char*> names = {
        {typeid(TNotifyEvent), "TNotifyEvent"},         {typeid(TKeyEvent), "TKeyEvent"},
        {typeid(TKeyPressEvent), "TKeyPressEvent"},     {typeid(TMouseEvent), "TMouseEvent"},
        {typeid(TMouseMoveEvent), "TMouseMoveEvent"},   {typeid(TCloseEvent), "TCloseEvent"},
        {typeid(TCloseQueryEvent), "TCloseQueryEvent"}, {typeid(TDragOverEvent), "TDragOverEvent"},
        {typeid(TDragDropEvent), "TDragDropEvent"},     {typeid(TScrollEvent), "TScrollEvent"},
        {typeid(TDrawItemEvent), "TDrawItemEvent"}};
    if (auto it = names.find(t); it != names.end()) return it->second;
    int status = 0;
    // Given no buffer, __cxa_demangle allocates one with malloc, which must go back through free.
    // On failure it returns null: the raw name is used, and freeing null does nothing.
    char* readable = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t.name();
    std::free(readable);
    return out;
}

std::string Json(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass the test
        // for control characters below.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else
            out += c;
    }
    return out + "\"";
}

// One class as a JSON object; `instance` is a fresh one, or null for an abstract class.
void PrintClass(std::ostream& out, const TClassInfo& info, const TObject* instance) {
    // A class without a parent gets a bare null, not a quoted string. Having no Create is what
    // marks a class as abstract.
    out << "{\"name\": " << Json(info.Name)
        << ", \"parent\": " << (info.Parent ? Json(info.Parent->Name) : "null")
        << ", \"abstract\": " << (info.Create ? "false" : "true") << ", \"properties\": [";
    bool first = true;
    for (const TPropInfo& p : info.Properties) {
        out << (first ? "\n  " : ",\n  ") << "{\"name\": " << Json(AnsiToUtf8(p.Name))
            << ", \"kind\": " << Json(KindName(p.Kind)) << ", \"default\": " << Json(Default(p))
            << ", \"new\": " << Json(instance ? Value(p, *instance) : "");
        if (p.Kind == TPropKind::Enum || p.Kind == TPropKind::Set) {
            out << ", \"values\": [";
            for (std::size_t i = 0; i < p.Names.size(); ++i)
                out << (i ? ", " : "") << Json(AnsiToUtf8(p.Names[i]));
            out << "]";
        }
        if (p.Kind == TPropKind::Integer && !p.Idents.empty()) {
            out << ", \"identifiers\": [";
            for (std::size_t i = 0; i < p.Idents.size(); ++i)
                out << (i ? ", " : "") << Json(p.Idents[i].Name);
            out << "]";
        }
        if (p.Kind == TPropKind::Integer || p.Kind == TPropKind::Enum)
            out << ", \"min\": " << p.MinValue << ", \"max\": " << p.MaxValue;
        // OnEndDrag's type has OnDragDrop's signature; its own name says what the Target is.
        if (p.Kind == TPropKind::Event)
            out << ", \"event\": "
                << Json(p.Name == "OnEndDrag" ? "TEndDragEvent" : EventTypeName(p.EventType));
        out << "}";
        first = false;
    }
    out << "]}";
}

// Every class the registry knows, bases first, each once.
void PrintAllClasses(TForm* form) {
    // The lambda gets itself as `self` in order to recurse, and appends a class only after its
    // parent. If C derives from B and B from A, adding C gives A, B, C; adding B later changes
    // nothing.
    std::vector<const TClassInfo*> order;
    std::set<const TClassInfo*> seen;
    auto add = [&](auto&& self, const TClassInfo* info) -> void {
        if (!info || seen.count(info)) return;
        self(self, info->Parent);
        seen.insert(info);
        order.push_back(info);
    };
    for (const TClassInfo* info : RegisteredClasses())
        add(add, info);
    std::cout << "[";
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TClassInfo* info = order[i];
        // Stays null for abstract classes and forms, so the delete at the end of the loop never
        // touches the shared form.
        TComponent* instance = nullptr;
        // A form as a fresh instance is the form here; a control needs a parent for its values.
        if (info->Create && !info->InheritsFrom("TForm")) {
            instance = info->Create(form);
            instance->SetParentComponent(form);
        }
        std::cout << (i ? ",\n" : "\n");
        PrintClass(std::cout, *info, info->InheritsFrom("TForm") ? form : instance);
        // Removed before the next class is made, so these instances do not pile up on the form.
        delete instance;
    }
    std::cout << "\n]\n";
}

// The README's table of each control of the pack.
void PrintControlTables(TForm* form) {
    for (const char* name : Controls) {
        const TClassInfo* info = FindClass(name);
        if (!info || !info->Create) continue;
        TComponent* c = info->Create(form);
        c->SetParentComponent(form);
        std::cout << "#### " << name
                  << "\n\n| property or event | kind | stored default | new control |\n"
                  << "|---|---|---|---|\n";
        for (const TPropInfo& p : info->Properties)
            std::cout << "| `" << AnsiToUtf8(p.Name) << "` | " << KindName(p.Kind) << " | "
                      << Default(p) << " | " << Value(p, *c) << " |\n";
        // Walks from the parent up to the root and through each list backwards, putting each name
        // in front. With c, d in the parent and a, b in its base, the text grows from d to c, d to
        // b, c, d and ends as a, b, c, d: root first, in declared order.
        std::string inherited;
        for (const TClassInfo* base = info->Parent; base; base = base->Parent)
            for (auto it = base->Properties.rbegin(); it != base->Properties.rend(); ++it)
                inherited =
                    "`" + AnsiToUtf8(it->Name) + "`" + (inherited.empty() ? "" : ", ") + inherited;
        std::cout << "\nAlso published, from the class library: " << inherited << ".\n\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool json = argc == 2 && std::strcmp(argv[1], "--json") == 0;
    if (argc > 1 && !json) {
        // Goes to the error stream, as the standard output is kept for the tables or the JSON
        // document.
        std::cerr << "usage: qx-proptable [--json]\n";
        return 2;
    }
    // The window system must run before the form is created, and the classes must be registered
    // before either printer asks the registry for them.
    WindowSystem::Start(std::make_unique<HeadlessBackend>());
    RegisterComponentClasses();
    TForm* form = nullptr;
    Application()->CreateForm(form);
    if (json)
        PrintAllClasses(form);
    else
        PrintControlTables(form);
    // The form goes first, while the application, screen and window system still exist; the window
    // system, started first, is shut down last.
    delete form;
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
    return 0;
}
