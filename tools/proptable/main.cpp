// qx-proptable: prints, in Markdown, a table per control of the pack with its published
// properties and events: kind, stored default, and the value a new control has. The README's
// tables of the controls are this program's output (make docs writes them in).
#include "backends/headless/HeadlessBackend.h"
#include "components/RegisterComponents.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace {

using namespace qx;

const char* Controls[] = {"TQxPanel",  "TQxBiBtn", "TQxAnimate", "TQxWAV",
                          "TQxPicBox", "TQxGauge", "TQxGrabBar", "TQx3dLabel"};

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

std::string Ordinal(const TPropInfo& p, long long v) {
    switch (p.Kind) {
    case TPropKind::Boolean: return v ? "True" : "False";
    case TPropKind::Enum:
        return v >= 0 && v < (long long)p.Names.size() ? AnsiToUtf8(p.Names[std::size_t(v)])
                                                       : std::to_string(v);
    case TPropKind::Set: {
        std::string s = "[";
        for (std::size_t i = 0; i < p.Names.size(); ++i)
            if (v & (1LL << i)) s += (s.size() > 1 ? ", " : "") + AnsiToUtf8(p.Names[i]);
        return s + "]";
    }
    default:
        for (const TIdentEntry& e : p.Idents)
            if (e.Value == v) return std::string(e.Name);
        return std::to_string(v);
    }
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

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
    case TPropKind::Event: return p.IsEventAssigned && p.IsEventAssigned(o) ? "assigned" : "none";
    default: return "";
    }
}

std::string Default(const TPropInfo& p) {
    if (p.Kind == TPropKind::Event || p.Kind == TPropKind::Object || p.Kind == TPropKind::Binary)
        return "";
    if (!p.Stored) return "not stored";
    if (!p.HasDefault) return "always stored";
    if (p.Kind == TPropKind::String) return "'" + Escape(AnsiToUtf8(p.DefaultString)) + "'";
    if (p.Kind == TPropKind::Float) return std::to_string(p.DefaultFloat);
    return Ordinal(p, p.DefaultOrd);
}

} // namespace

int main() {
    WindowSystem::Start(std::make_unique<HeadlessBackend>());
    RegisterComponentClasses();
    TForm* form = nullptr;
    Application()->CreateForm(form);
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
        std::string inherited;
        for (const TClassInfo* base = info->Parent; base; base = base->Parent)
            for (auto it = base->Properties.rbegin(); it != base->Properties.rend(); ++it)
                inherited =
                    "`" + AnsiToUtf8(it->Name) + "`" + (inherited.empty() ? "" : ", ") + inherited;
        std::cout << "\nAlso published, from the class library: " << inherited << ".\n\n";
    }
    delete form;
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
    return 0;
}
