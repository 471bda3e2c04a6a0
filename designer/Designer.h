#pragma once

// The designer's main window: the menus (File, Edit, View, Arrange, Run, Help), the component
// palette and the status line; beside it the object inspector and the component tree, and the
// form being designed in a window of its own.

#include "ui/Form.h"

#include <memory>
#include <string>
#include <vector>

namespace qx {

class TComponentPalette;
class TComponentTree;
class TDesignDocument;
class TDesignSurface;
class TMenuItem;
class TPropertyBrowser;
class TPanel;

class TDesignerWindow : public TForm {
public:
    explicit TDesignerWindow(TComponent* owner);
    ~TDesignerWindow() override;

    // A new empty form (TForm1) in place of the one designed; false when the user kept the
    // changed one.
    bool NewForm();
    // Opens a form description (host path); an unreadable one is reported in an error box and
    // the form designed before stays. False then, or when the user kept the changed one.
    bool OpenFile(const std::string& hostPath);
    // Saves under the host path (the form's file from then on); false after an error box.
    bool SaveFile(const std::string& hostPath);
    // Opens a copy of the design form in a test window, running, with no handlers bound.
    TForm* RunForm();

    TDesignDocument* Document() const { return FDocument.get(); }
    TDesignSurface* Surface() const { return FSurface.get(); }
    TForm* DesignForm() const;
    const std::string& FileName() const { return FFileName; }
    TComponentPalette* Palette() const { return FPalette; }
    TPropertyBrowser* Inspector() const { return FInspector; }
    TComponentTree* Tree() const { return FTree; }
    TPanel* StatusLine() const { return FStatus; }
    TForm* TestWindow() const { return FTestWindow; }
    // The menu item of a path of captions without '&' ("Edit", "Undo"), null when none.
    TMenuItem* MenuItem(const String& menu, const String& item) const;

protected:
    void DoClose(TCloseAction& action) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void BuildMenus();
    void BuildTools();
    void Attach(std::unique_ptr<TDesignDocument> doc, const std::string& fileName);
    void Detach();
    // Asks whether to save a changed form; false: the user cancelled (or saving failed).
    bool QuerySave();
    void SelectionChanged();
    void Changed();
    void UpdateCaption();
    void UpdateMenus();
    void SetStatus(const String& text);
    // A double click on a component: its default event gets a handler name (kept if named).
    void NameDefaultEvent(TComponent& c);

    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void FileSaveUnit();
    void SelectAll();
    void GridOptions();
    void AlignDialog();
    void SizeDialog();
    void SpaceEvenly();
    void TabOrderDialog();
    void CreationOrderDialog();
    void About();

    std::unique_ptr<TDesignDocument> FDocument;
    std::unique_ptr<TDesignSurface> FSurface;
    std::string FFileName;
    TComponentPalette* FPalette = nullptr;
    TPropertyBrowser* FInspector = nullptr;
    TComponentTree* FTree = nullptr;
    TPanel* FStatus = nullptr;
    TForm* FTestWindow = nullptr;
    TMainMenu* FMainMenu = nullptr;
};

// The program: registers the classes, opens the main window (with the form of hostPath when
// not empty) and runs until it is closed.
int DesignerMain(const std::string& hostPath);

} // namespace qx
