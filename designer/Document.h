#pragma once

// The form description being designed: the design form (a TForm with csDesigning, not the
// program's class, which the designer does not have), the class name the text gives it, the
// design-time event handler names, the `@path` references of a template, the file name and the
// modified flag. Open and Save go through the form reader and writer (ui/FormReader.h,
// ui/FormWriter.h): opening a file and saving it gives the same bytes back, for every value
// still as it was read (TFormReadRecord); a template's picture keeps its `@path` while its
// bytes are unchanged.

#include "rtl/Types.h"
#include "ui/FormTemplate.h"
#include "ui/FormWriter.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class TComponent;
class TForm;
struct TPropInfo;

class TDesignDocument {
public:
    // An empty form: class "TForm1" names the form "Form1" (the class without its T), which is
    // also its caption.
    static std::unique_ptr<TDesignDocument> New(const String& className = "TForm1");
    // A .dfm or a .dfm.in (its pictures read from the nearest folder above it that holds them
    // all). EReadError for a description that cannot be read, EInOutError for a file that
    // cannot.
    static std::unique_ptr<TDesignDocument> Open(const std::string& hostPath);
    ~TDesignDocument();
    TDesignDocument(const TDesignDocument&) = delete;
    TDesignDocument& operator=(const TDesignDocument&) = delete;

    TForm* Form() const { return FForm.get(); }
    String ClassName() const { return FClassName; }
    // An identifier (EInvalidOperation otherwise).
    void SetClassName(const String& className);
    const std::string& FileName() const { return FFileName; }
    bool IsTemplate() const { return FTemplate; }

    // The description as Save writes it to the document's own file (a template's pictures by
    // reference).
    std::string Text() const;
    // .dfm or .dfm.in by the name; a template keeps the `@path` of each picture whose bytes are
    // unchanged while it stays in the opened template's folder. Written to a temporary file
    // that replaces the old one, so a failed save leaves the old file whole. The document
    // takes the name; not modified afterwards.
    void Save(const std::string& hostPath);
    // The C++ unit of the form (designer/UnitWriter.h): a new header and source, or the
    // existing ones updated (the user's code kept).
    void SaveUnit(const std::string& headerPath, const std::string& sourcePath);

    // Handler names by the event's property name ("OnClick"); "" when none.
    String EventHandler(const TComponent& c, std::string_view event) const;
    // "" removes the handler. EInvalidOperation for an event the component does not publish
    // or a handler name that is no identifier.
    void SetEventHandler(TComponent& c, std::string_view event, const String& handler);
    // Every handler named in the form, in the order of the form's components (the root
    // first), each name once.
    std::vector<String> HandlerNames() const;
    // The handlers bound to `c`, by event.
    std::map<String, String> Handlers(const TComponent& c) const;
    // The name the designer gives a new handler: the component's name and the event without
    // "On" ("Button1Click"; the form's own are "FormCreate"). Event "" stands for the
    // component's default event (OnClick, else OnChange, else its first).
    String DefaultHandlerName(const TComponent& c, std::string_view event) const;
    // The default event's property name; "" for a component without events.
    static String DefaultEvent(const TComponent& c);

    // Clipboard: text of parts with their children and event names.
    std::string CopyText(std::span<TComponent* const> parts) const;
    // The text's objects into `parent` (null: the form), names made unique, their handler
    // names kept. EReadError for a bad text, and then nothing is created.
    std::vector<TComponent*> Paste(std::string_view text, TComponent* parent);

    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

private:
    class TWatcher;
    TDesignDocument();
    void Watch(TComponent& c);
    void Removed(TComponent* c);
    TFormWriteOptions WriteOptions(bool templateRefs) const;
    std::string TemplateFolder() const;

    std::unique_ptr<TWatcher> FWatcher;
    std::unique_ptr<TForm> FForm;
    String FClassName;
    std::string FFileName;
    bool FTemplate = false;
    bool FModified = false;
    // Handler names by component and event property name.
    std::map<const TComponent*, std::map<String, String>> FEvents;
    TFormReadRecord FRecord;
    std::vector<TFormTemplateRef> FRefs;
};

} // namespace qx
