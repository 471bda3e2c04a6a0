/*
 * Keeps a form under design together with what its components do not hold: handler names as text,
 * the text values were read from, and a template's picture references. Open fills these while the
 * reader runs, and WriteOptions hands them back to the writer through callbacks, so Text and Save
 * can reproduce what was read. Handler names are keyed by component address, so code that reads or
 * pastes components must also watch them; the watcher drops their entries when they go. Edits set
 * the modified flag and a successful Save clears it.
 */
#include "designer/Document.h"

#include "designer/UnitWriter.h"
#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/FormReader.h"

#include <fcntl.h>

#include <filesystem>
#include <set>

namespace qx {

namespace {

// A form description is text of a few hundred kilobytes at most; pictures make it larger.
constexpr std::uint64_t MaxDescriptionBytes = 256ull << 20;
constexpr std::string_view TemplateSuffix = ".dfm.in";
constexpr std::string_view ClipboardName = "Clipboard";

// ASCII letters, digits and underscore, with no digit in first place: "Button1" passes, "1Button"
// stops at i == 0. Empty text fails, so SetEventHandler tests for "" before it asks.
bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && (i == 0 || c < '0' || c > '9')) return false;
    }
    return true;
}

const TPropInfo* FindEvent(const TComponent& c, std::string_view event) {
    const TClassInfo* info = c.ClassInfo();
    const TPropInfo* p = info ? info->FindProperty(event) : nullptr;
    return p && p->Kind == TPropKind::Event ? p : nullptr;
}

std::string ReadWhole(const std::string& hostPath) {
    try {
        std::vector<std::uint8_t> bytes = ReadHostFile(hostPath, MaxDescriptionBytes);
        return std::string(bytes.begin(), bytes.end());
    } catch (const EInOutError& e) {
        throw FileError(e, hostPath);
    }
}

// Written beside the target and renamed over it: a failed write leaves the old file whole.
void WriteWhole(const std::string& hostPath, std::string_view text) {
    // In the target's own folder, so that the rename stays within one file system and can replace
    // the old file in one step.
    const std::string temp = hostPath + ".saving";
    std::error_code ec;
    try {
        THostFile f = THostFile::OpenHost(temp, O_WRONLY | O_CREAT | O_TRUNC);
        f.WriteAll(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const EInOutError& e) {
        std::filesystem::remove(temp, ec);
        throw FileError(e, hostPath);
    }
    std::filesystem::rename(temp, hostPath, ec);
    if (ec) {
        // Taken before the clean-up, because remove() reuses ec and would overwrite the rename's
        // error.
        const int code = DosErrorFromErrno(ec.value());
        std::filesystem::remove(temp, ec);
        throw FileError(code, hostPath);
    }
}

} // namespace

// Told when a component of the form goes, so that its handler names and what its read set go
// with it.
class TDesignDocument::TWatcher : public TComponent {
public:
    explicit TWatcher(TDesignDocument& doc) : TComponent(nullptr), FDoc(doc) {}

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove) FDoc.Removed(c);
    }

private:
    TDesignDocument& FDoc;
};

TDesignDocument::TDesignDocument() : FWatcher(std::make_unique<TWatcher>(*this)) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset FEvents and
// FRecord would already be gone when the form's components report to Removed.
TDesignDocument::~TDesignDocument() {
    // The form goes first; its components' notices still find the watcher.
    FForm.reset();
}

// A lone "T" is refused because cutting the T would leave the form without a name. "TForm1" names
// the form "Form1"; a class without the T, such as "Main", names it "Main".
std::unique_ptr<TDesignDocument> TDesignDocument::New(const String& className) {
    if (!IsIdentifier(className) || className.size() < 2)
        throw EInvalidOperation("'" + className + "' is not a valid class name");
    std::unique_ptr<TDesignDocument> doc(new TDesignDocument());
    doc->FClassName = className;
    doc->FForm = std::make_unique<TForm>(nullptr);
    doc->FForm->SetDesigning(true);
    const String name =
        className[0] == 'T' || className[0] == 't' ? className.substr(1) : className;
    doc->FForm->SetName(name);
    doc->FForm->SetCaption(name);
    return doc;
}

// An exception at any step, from reading the file to building the form, destroys the half-built
// document, so the caller gets a complete one or none.
std::unique_ptr<TDesignDocument> TDesignDocument::Open(const std::string& hostPath) {
    std::unique_ptr<TDesignDocument> doc(new TDesignDocument());
    std::string text = ReadWhole(hostPath);
    doc->FFileName = hostPath;
    doc->FTemplate = hostPath.ends_with(TemplateSuffix);
    if (doc->FTemplate)
        text = ExpandFormTemplate(text, FindTemplateRoot(text, hostPath), hostPath, &doc->FRefs);
    doc->FForm = std::make_unique<TForm>(nullptr);
    TFormReadOptions options;
    options.Designing = true;
    options.RootClassName = &doc->FClassName;
    TDesignDocument* self = doc.get();
    options.OnEvent = [self](TComponent& c, const TPropInfo& event, const String& handler) {
        self->FEvents[&c][event.Name] = handler;
    };
    // The record has to be hooked in before the read and settled after it; WriteOptions later asks
    // it for the kept text and lines.
    doc->FRecord.Hook(options);
    ReadComponent(doc->FForm.get(), text, hostPath, options);
    doc->FRecord.Settle();
    for (TComponent* c : doc->FForm->Components())
        doc->Watch(*c);
    return doc;
}

void TDesignDocument::SetClassName(const String& className) {
    if (!IsIdentifier(className))
        throw EInvalidOperation("'" + className + "' is not a valid class name");
    if (className == FClassName) return;
    FClassName = className;
    FModified = true;
}

void TDesignDocument::Watch(TComponent& c) {
    c.FreeNotification(FWatcher.get());
}

// The entries must go with the component, because one created later can get the same address and
// would otherwise inherit the handlers.
void TDesignDocument::Removed(TComponent* c) {
    FEvents.erase(c);
    FRecord.Forget(*c);
}

// Made absolute so that relative and full paths compare equal: with /work as the current folder,
// forms/main.dfm.in gives /work/forms, as /work/forms/other.dfm.in does.
std::string TDesignDocument::TemplateFolder() const {
    return std::filesystem::absolute(std::filesystem::path(FFileName)).parent_path().string();
}

TFormWriteOptions TDesignDocument::WriteOptions(bool templateRefs) const {
    TFormWriteOptions w;
    w.RootClassName = FClassName;
    w.EventName = [this](const TComponent& c, const TPropInfo& event) {
        return EventHandler(c, event.Name);
    };
    w.KeptText = [this, templateRefs](const TComponent& c, std::string_view path) -> String {
        // A template's picture is one line of hex as read; a plain description wraps it.
        if (!templateRefs && FTemplate) {
            const int line = FRecord.KeptLine(c, path);
            for (const TFormTemplateRef& r : FRefs)
                if (r.Line == line) return {};
        }
        return FRecord.KeptText(c, path);
    };
    if (templateRefs)
        w.BinaryRef = [this](const TComponent& c, std::string_view path,
                             std::span<const std::uint8_t>) -> String {
            const int line = FRecord.KeptLine(c, path);
            if (line == 0) return {};
            for (const TFormTemplateRef& r : FRefs)
                if (r.Line == line && r.Property == path) return r.Path;
            return {};
        };
    return w;
}

std::string TDesignDocument::Text() const {
    return WriteComponent(*FForm, WriteOptions(FTemplate));
}

// The document's state changes only after the write, so a failed one leaves name, references and
// modified flag as they were. A template opened from /work/a.dfm.in keeps its references when
// saved as /work/b.dfm.in, but not as /other/a.dfm.in or /work/a.dfm.
void TDesignDocument::Save(const std::string& hostPath) {
    const bool asTemplate = std::string_view(hostPath).ends_with(TemplateSuffix);
    // The references hold while the template stays in its folder.
    const bool refs =
        asTemplate && FTemplate &&
        std::filesystem::absolute(std::filesystem::path(hostPath)).parent_path().string() ==
            TemplateFolder();
    WriteWhole(hostPath, WriteComponent(*FForm, WriteOptions(refs)));
    // Once dropped, the references do not come back: a later save as .dfm.in writes the pictures
    // in full, even in the old folder.
    if (!refs) FRefs.clear();
    FFileName = hostPath;
    FTemplate = asTemplate;
    FModified = false;
}

void TDesignDocument::SaveUnit(const std::string& headerPath, const std::string& sourcePath) {
    auto existing = [](const std::string& path) -> std::string {
        std::error_code ec;
        return std::filesystem::exists(path, ec) ? ReadWhole(path) : std::string();
    };
    // Both old texts are read and merged before either file is written, so an error up to here
    // leaves both as they were. A file that does not exist counts as empty text.
    TUnitText unit = WriteUnit(*this, std::filesystem::path(headerPath).filename().string(),
                               existing(headerPath), existing(sourcePath));
    WriteWhole(headerPath, unit.Header);
    WriteWhole(sourcePath, unit.Source);
}

// Walks the entries because the map compares keys exactly, while event names match without regard
// to case: "onclick" finds "OnClick".
String TDesignDocument::EventHandler(const TComponent& c, std::string_view event) const {
    auto it = FEvents.find(&c);
    if (it == FEvents.end()) return {};
    for (const auto& [name, handler] : it->second)
        if (SameText(name, event)) return handler;
    return {};
}

// The checks come first, so a refused event or name changes nothing. After them p->Name replaces
// the caller's spelling, which keeps one entry per event.
void TDesignDocument::SetEventHandler(TComponent& c, std::string_view event,
                                      const String& handler) {
    const TPropInfo* p = FindEvent(c, event);
    if (!p) throw EInvalidOperation(c.ClassName() + " has no event " + String(event));
    if (!handler.empty() && !IsIdentifier(handler))
        throw EInvalidOperation("'" + handler + "' is not a valid handler name");
    if (EventHandler(c, p->Name) == handler) return;
    if (handler.empty()) {
        auto it = FEvents.find(&c);
        if (it != FEvents.end()) {
            it->second.erase(p->Name);
            if (it->second.empty()) FEvents.erase(it);
        }
    } else {
        FEvents[&c][p->Name] = handler;
        if (&c != FForm.get()) Watch(c);
    }
    FModified = true;
}

std::map<String, String> TDesignDocument::Handlers(const TComponent& c) const {
    auto it = FEvents.find(&c);
    return it == FEvents.end() ? std::map<String, String>() : it->second;
}

// The seen set holds upper-case keys, so names that differ only in case count as one and the first
// spelling met is kept: Button1Click followed by BUTTON1CLICK gives Button1Click alone.
std::vector<String> TDesignDocument::HandlerNames() const {
    std::vector<String> names;
    std::set<String> seen;
    std::vector<const TComponent*> all{FForm.get()};
    all.insert(all.end(), FForm->Components().begin(), FForm->Components().end());
    for (const TComponent* c : all) {
        const TClassInfo* info = c->ClassInfo();
        if (!info) continue;
        // In the order of the class's events.
        for (const TPropInfo* p : info->AllProperties()) {
            if (p->Kind != TPropKind::Event) continue;
            String h = EventHandler(*c, p->Name);
            if (!h.empty() && seen.insert(AnsiUpperCase(h)).second) names.push_back(h);
        }
    }
    return names;
}

String TDesignDocument::DefaultEvent(const TComponent& c) {
    if (FindEvent(c, "OnClick")) return "OnClick";
    if (FindEvent(c, "OnChange")) return "OnChange";
    if (const TClassInfo* info = c.ClassInfo())
        for (const TPropInfo* p : info->AllProperties())
            if (p->Kind == TPropKind::Event) return p->Name;
    return {};
}

// For "onclick" on Button1, FindEvent supplies the spelling "OnClick", the prefix is cut and the
// result is "Button1Click". The form contributes the fixed word Form, whatever its own name is.
String TDesignDocument::DefaultHandlerName(const TComponent& c, std::string_view event) const {
    String name = event.empty() ? DefaultEvent(c) : String(event);
    if (const TPropInfo* p = FindEvent(c, name)) name = p->Name;
    if (name.size() > 2 && SameText(std::string_view(name).substr(0, 2), "On"))
        name = name.substr(2);
    return (&c == FForm.get() ? String("Form") : c.Name()) + name;
}

std::string TDesignDocument::CopyText(std::span<TComponent* const> parts) const {
    TFormWriteOptions w;
    w.EventName = [this](const TComponent& c, const TPropInfo& event) {
        return EventHandler(c, event.Name);
    };
    return WriteComponents(parts, w);
}

std::vector<TComponent*> TDesignDocument::Paste(std::string_view text, TComponent* parent) {
    std::vector<std::pair<TComponent*, std::pair<String, String>>> events;
    TFormReadOptions options;
    options.Designing = true;
    options.OnEvent = [&](TComponent& c, const TPropInfo& event, const String& handler) {
        events.push_back({&c, {event.Name, handler}});
    };
    std::vector<TComponent*> top =
        ReadComponentsInto(FForm.get(), parent, text, String(ClipboardName), options);
    // Only now: a failed paste left nothing behind to name.
    for (const auto& [c, e] : events)
        FEvents[c][e.first] = e.second;
    // Every component the paste made, the nested ones too, is watched.
    std::vector<TComponent*> made(top.begin(), top.end());
    // Goes by index because the list grows while it is walked and push_back may move its storage.
    // A pasted panel with two buttons starts as one entry and ends as three; top still holds just
    // the panel.
    for (std::size_t i = 0; i < made.size(); ++i)
        for (TComponent* child : WrittenChildren(*made[i], *FForm))
            made.push_back(child);
    for (TComponent* c : made)
        Watch(*c);
    if (!top.empty()) FModified = true;
    return top;
}

} // namespace qx
