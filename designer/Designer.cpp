/*
 * Runs the designer's main window: a strip across the top of the screen with menus, palette and
 * status line, and the inspector and component tree as windows of their own below it. Attach ties
 * one document to one design surface and hooks the surface's callbacks; Detach takes them apart,
 * and each new or opened form passes through both. Commands go from a menu, dialog or tool window
 * to the surface or its undo stack, and the surface reports back through SelectionChanged and
 * Changed, which bring the inspector, tree, caption and menus up to date. FSurface and FDocument
 * are set and cleared together, so a handler that finds a surface may use the document too.
 * QuerySave stands before whatever would drop the current document, and a false result stops it.
 */
#include "designer/Designer.h"

#include "components/RegisterComponents.h"
#include "designer/Arrange.h"
#include "designer/Commands.h"
#include "designer/ComponentTree.h"
#include "designer/DesignSurface.h"
#include "designer/Document.h"
#include "designer/OrderDialogs.h"
#include "designer/Palette.h"
#include "designer/PropertyBrowser.h"
#include "rtl/Exceptions.h"
#include "rtl/HostPath.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/FormReader.h"
#include "ui/FormWriter.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Menus.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "win/WinApi.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>

namespace qx {
namespace {

constexpr const char* Title = "QxTools Designer";
// Descriptions and patterns alternate, with bars between them.
constexpr const char* FormFilter = "Form files (*.dfm)|*.DFM|Templates (*.in)|*.IN|All files|*.*";
constexpr int ToolsWidth = 196; // the inspector and the tree, on the left below the window
constexpr int InspectorHeight = 430;
constexpr int StatusHeight = 20;
// A new form starts 16 pixels right of the tools: 196 + 16 = 212.
constexpr int NewFormLeft = ToolsWidth + 16, NewFormTop = 136;
// The function keys of the menus' short cuts.
constexpr Word KeyF9 = VK_F1 + 8, KeyF11 = VK_F1 + 10;

// Takes out every ampersand and nothing else, so "Save &As..." becomes "Save As..." with its dots
// kept; a lookup by caption has to spell them too.
String WithoutAmpersand(const String& s) {
    String out;
    for (char ch : s)
        if (ch != '&') out += ch;
    return out;
}

// Without an action OnClick stays unset, which is how the top-level menus and the "-" separators
// are made.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const String& caption,
                   TShortCut shortCut = scNone, std::function<void()> action = {}) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    // The action is captured by value: the parameter is gone when AddItem returns, long before the
    // first click. The sender is dropped, as the actions need only what they captured.
    if (action) item->OnClick = [action](TObject*) { action(); };
    parent->Add(item);
    return item;
}

// A small modal dialog of its own: a caption, its controls, OK and Cancel.
class TSmallDialog : public TForm {
public:
    // The buttons are placed from the right and bottom edges, with 8 pixels around them. At a
    // width of 340, OK spans 172 to 248 and Cancel 256 to 332.
    TSmallDialog(TComponent* owner, const String& caption, int width, int height,
                 const String& okCaption = "OK")
        : TForm(owner) {
        SetCaption(caption);
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetClientWidth(width);
        SetClientHeight(height);
        FOk = AddButton(okCaption, width - 168, height - 33);
        FOk->SetDefault(true);
        FOk->SetModalResult(mrOk);
        TButton* cancel = AddButton("Cancel", width - 84, height - 33);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }
    TButton* OkButton() const { return FOk; }
    TButton* AddButton(const String& caption, int left, int top) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetBounds(left, top, 76, 25);
        b->SetCaption(caption);
        return b;
    }
    TLabel* AddLabel(const String& caption, int left, int top) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetLeft(left);
        l->SetTop(top);
        l->SetCaption(caption);
        return l;
    }
    // The list starts 18 pixels below its label and is sized by its lines: six lines give 6 + 16 *
    // 6 = 102 pixels. The first line is selected at the start, so callers put the choice that does
    // nothing there.
    TListBox* AddChoice(const String& caption, std::initializer_list<const char*> lines, int left,
                        int top) {
        AddLabel(caption, left, top);
        auto* list = new TListBox(this);
        list->SetParent(this);
        list->SetBounds(left, top + 18, 150, 6 + 16 * int(lines.size()));
        for (const char* line : lines)
            list->Items()->Add(line);
        list->SetItemIndex(0);
        return list;
    }
    TEdit* AddEdit(const String& text, int left, int top) {
        auto* e = new TEdit(this);
        e->SetParent(this);
        e->SetBounds(left, top, 60, 24);
        e->SetText(text);
        return e;
    }

private:
    TButton* FOk = nullptr;
};

// Yes, No or Cancel to a question, as a modal box of the designer's.
enum class TAnswer { Yes, No, Cancel };

// Any modal result other than OK or No counts as Cancel, so a box closed some other way never
// passes for consent.
TAnswer Ask(const String& question) {
    // OK stands for Yes; one more button for No.
    TSmallDialog box(nullptr, Title, 330, 90, "&Yes");
    box.AddLabel(question, 12, 14);
    // Yes, No, Cancel from the left.
    TButton* no = box.AddButton("&No", box.OkButton()->Left(), box.OkButton()->Top());
    no->SetModalResult(mrNo);
    // No has taken the place of the OK button, which moves one button width and gap (76 + 8) to
    // the left. In this box of 330 that puts Yes at 78, No at 162 and Cancel at 246.
    box.OkButton()->SetLeft(no->Left() - 84);
    const TModalResult r = box.ShowModal();
    return r == mrOk ? TAnswer::Yes : r == mrNo ? TAnswer::No : TAnswer::Cancel;
}

// A whole number typed into a dialog; `fallback` for anything else.
int NumberOr(const String& text, int fallback) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so at == end demands that the
    // whole text was used: "12px" gives the fallback, as do " 8", "+8", an empty text and a number
    // too large for an int.
    return ec == std::errc() && at == end && !text.empty() ? value : fallback;
}

// A DOS file name the user gave, on drive C:, as a host path; empty after an error box.
std::string HostOf(const String& dosName, TResolveMode mode) {
    // The error is shown here, so callers only test for an empty result and leave quietly.
    const THostPath path = ResolveDosPath(dosName, mode);
    if (path.Error != 0) {
        MessageBox("Cannot reach " + dosName + " (DOS error " + IntToStr(path.Error) + ")", Title,
                   MB_ICONSTOP);
        return {};
    }
    return path.Host;
}

// "TButton Button1: 8, 16, 75 x 25" for one control, "3 components" for several.
String SelectionText(const std::vector<TComponent*>& sel) {
    // An empty selection gives an empty text, which clears the status line.
    if (sel.size() != 1) return sel.empty() ? String() : IntToStr(long(sel.size())) + " components";
    const TComponent* c = sel.front();
    String text = (c->ClassInfo() ? c->ClassInfo()->Name : String("?")) + " " + c->Name();
    // Only controls have bounds to show; for a non-visual component the text ends with its name.
    if (auto* control = dynamic_cast<const TControl*>(c))
        text += ": " + IntToStr(control->Left()) + ", " + IntToStr(control->Top()) + ", " +
                IntToStr(control->Width()) + " x " + IntToStr(control->Height());
    return text;
}

} // namespace

TDesignerWindow::TDesignerWindow(TComponent* owner) : TForm(owner) {
    SetCaption(Title);
    SetPosition(poDesigned);
    SetShowHint(true);
    BuildMenus();
    FPalette = new TComponentPalette(this);
    FPalette->SetParent(this);
    FPalette->SetAlign(alTop);
    // The palette exists before any document does, so a choice made with no surface attached goes
    // nowhere.
    FPalette->OnSelect = [this](const TClassInfo* cls) {
        if (FSurface) FSurface->SetPlacingClass(cls);
    };
    FStatus = new TPanel(this);
    FStatus->SetParent(this);
    FStatus->SetAlign(alBottom);
    FStatus->SetHeight(StatusHeight);
    FStatus->SetBevelOuter(bvLowered);
    FStatus->SetAlignment(taLeftJustify);
    FStatus->SetCaption("");
    const int screenWidth = Screen()->Width();
    SetBounds(0, 0, screenWidth, 200); // room for the frame, so that the client height holds
    // The client area holds just the palette and the status line; the design form has a window of
    // its own and is not a child here.
    SetClientHeight(FPalette->Height() + StatusHeight);
    // Last, because the tools are placed under this window's bottom edge, which is known only once
    // its height is set.
    BuildTools();
}

TDesignerWindow::~TDesignerWindow() {
    // The base class's destructor has not run yet, so Detach can still reach the inspector and the
    // tree and make them let go of the document's components.
    Detach();
}

// The actions look at FSurface when they are clicked, not when the menu is built, so one menu
// serves each document in turn and does nothing where there is none.
void TDesignerWindow::BuildMenus() {
    FMainMenu = new TMainMenu(this);
    TMenuItem* top = FMainMenu->Items();
    TMenuItem* file = AddItem(this, top, "&File");
    AddItem(this, file, "&New", scNone, [this] { NewForm(); });
    AddItem(this, file, "&Open...", ShortCut('O', ssCtrl), [this] { FileOpen(); });
    AddItem(this, file, "&Save", ShortCut('S', ssCtrl), [this] { FileSave(); });
    AddItem(this, file, "Save &As...", scNone, [this] { FileSaveAs(); });
    AddItem(this, file, "Save &Unit...", scNone, [this] { FileSaveUnit(); });
    AddItem(this, file, "-");
    AddItem(this, file, "E&xit", scNone, [this] { Close(); });

    TMenuItem* edit = AddItem(this, top, "&Edit");
    AddItem(this, edit, "&Undo", ShortCut('Z', ssCtrl), [this] {
        // A short cut can ask for this too, so the stack is tested here and not only through the
        // item's enabled state.
        if (FSurface && FSurface->Undo().CanUndo()) FSurface->UndoChange();
    });
    AddItem(this, edit, "&Redo", ShortCut('Y', ssCtrl), [this] {
        if (FSurface && FSurface->Undo().CanRedo()) FSurface->RedoChange();
    });
    AddItem(this, edit, "-");
    AddItem(this, edit, "Cu&t", ShortCut('X', ssCtrl), [this] {
        if (FSurface) FSurface->Cut();
    });
    AddItem(this, edit, "&Copy", ShortCut('C', ssCtrl), [this] {
        if (FSurface) FSurface->Copy();
    });
    AddItem(this, edit, "&Paste", ShortCut('V', ssCtrl), [this] {
        if (FSurface) FSurface->Paste();
    });
    AddItem(this, edit, "&Delete", ShortCut(VK_DELETE, 0), [this] {
        if (FSurface) FSurface->Delete();
    });
    AddItem(this, edit, "Select &All", ShortCut('A', ssCtrl), [this] { SelectAll(); });

    TMenuItem* view = AddItem(this, top, "&View");
    AddItem(this, view, "&Inspector", ShortCut(KeyF11, 0), [this] {
        // BuildMenus runs before BuildTools, so FInspector and FTree are not set yet at this
        // point; the lambdas capture this and read them at the click.
        FInspector->Show();
        FInspector->BringToFront();
    });
    AddItem(this, view, "&Component Tree", ShortCut(KeyF11, ssShift), [this] {
        FTree->Show();
        FTree->BringToFront();
    });
    AddItem(this, view, "&Grid Options...", scNone, [this] { GridOptions(); });

    TMenuItem* arrange = AddItem(this, top, "&Arrange");
    AddItem(this, arrange, "&Align...", scNone, [this] { AlignDialog(); });
    AddItem(this, arrange, "&Size...", scNone, [this] { SizeDialog(); });
    AddItem(this, arrange, "Space &Evenly", scNone, [this] { SpaceEvenly(); });
    AddItem(this, arrange, "-");
    AddItem(this, arrange, "&Tab Order...", scNone, [this] { TabOrderDialog(); });
    AddItem(this, arrange, "&Creation Order...", scNone, [this] { CreationOrderDialog(); });

    TMenuItem* run = AddItem(this, top, "&Run");
    AddItem(this, run, "&Run Form", ShortCut(KeyF9, 0), [this] { RunForm(); });

    TMenuItem* help = AddItem(this, top, "&Help");
    AddItem(this, help, "&About...", scNone, [this] { About(); });
    SetMenu(FMainMenu);
}

void TDesignerWindow::BuildTools() {
    const int top = Top() + Height();
    FInspector = new TPropertyBrowser(this);
    FInspector->SetBounds(0, top, ToolsWidth, InspectorHeight);
    FInspector->OnModify = [this](const String& path, const String& valueText) {
        if (!FSurface || FSurface->Selection().empty()) return;
        // A copy: Selection() is a reference to the surface's own list, which could change while
        // the edit is carried out and reported.
        const std::vector<TComponent*> targets = FSurface->Selection();
        try {
            FSurface->SetProperty(targets, path, valueText);
            // The form's class goes with its name, as the classic designer named it.
            if (SameText(path, "Name") && targets.size() == 1 && targets.front() == DesignForm())
                FDocument->SetClassName("T" + DesignForm()->Name());
        } catch (const Exception& e) {
            MessageBox(e.Message(), Title, MB_ICONSTOP);
            FInspector->Refresh();
        }
    };
    // The handler names are kept by the document, not by the component, so the inspector has to
    // ask for them here.
    FInspector->OnGetHandler = [this](TComponent& c, const String& event) -> String {
        return FDocument ? FDocument->EventHandler(c, event) : String();
    };
    FInspector->OnSetHandler = [this](const String& event, const String& handler) {
        if (!FSurface) return;
        const std::vector<TComponent*> targets = FSurface->Selection();
        // An empty name asks for the default one, worked out for each component: with Button1 and
        // Button2 selected each gets its own. A name that was given goes to all of them alike.
        for (TComponent* c : targets) {
            const String name =
                handler.empty() ? FDocument->DefaultHandlerName(*c, event) : handler;
            FSurface->SetEventHandler(*c, event, name);
        }
        FInspector->Refresh();
    };
    FInspector->Show();

    FTree = new TComponentTree(this);
    const int treeTop = top + InspectorHeight;
    // The tree takes what is left of the screen, but at least 120 pixels. With top at 100 treeTop
    // is 530: a screen 768 high leaves 238, one of 600 leaves only 70 and the tree gets 120,
    // reaching past the edge.
    FTree->SetBounds(0, treeTop, ToolsWidth, std::max(120, Screen()->Height() - treeTop));
    FTree->OnSelect = [this](TComponent* c) {
        if (FSurface) FSurface->Select(c);
    };
    FTree->Show();
}

TForm* TDesignerWindow::DesignForm() const {
    // Null while no document is attached.
    return FDocument ? FDocument->Form() : nullptr;
}

// Finds an item by its menu's and its own caption, without ampersands and without regard to case,
// so "exit" finds "E&xit". Only one level below the menu bar is searched; null when nothing
// matches.
TMenuItem* TDesignerWindow::MenuItem(const String& menu, const String& item) const {
    TMenuItem* top = FMainMenu->Items();
    for (int i = 0; i < top->Count(); ++i) {
        TMenuItem* m = top->Items(i);
        if (!SameText(WithoutAmpersand(m->Caption()), menu)) continue;
        for (int j = 0; j < m->Count(); ++j)
            if (SameText(WithoutAmpersand(m->Items(j)->Caption()), item)) return m->Items(j);
    }
    return nullptr;
}

void TDesignerWindow::Attach(std::unique_ptr<TDesignDocument> doc, const std::string& fileName) {
    // The old surface refers to the old document, so both must go, in Detach's order, before
    // FDocument is overwritten. Assigning first would destroy the document while its surface still
    // stood on it.
    Detach();
    FDocument = std::move(doc);
    // An empty name marks a form that has no file yet: FileSave then asks for one and the caption
    // says "(new form)".
    FFileName = fileName;
    FSurface = std::make_unique<TDesignSurface>(*FDocument);
    FSurface->OnSelectionChanged = [this] { SelectionChanged(); };
    FSurface->OnModified = [this] { Changed(); };
    // While moving or sizing the surface's text; after it, what is selected.
    FSurface->OnStatus = [this](const String& text) {
        SetStatus(text.empty() ? SelectionText(FSurface->Selection()) : text);
    };
    // The surface hears its undo stack itself (Undo().OnChange) and reports through OnModified.
    FSurface->OnDefaultEvent = [this](TComponent& c) { NameDefaultEvent(c); };
    FSurface->OnShortCut = [this](Word key, TShiftState shift) {
        FMainMenu->IsShortCut(key, shift);
    };
    TForm* form = FDocument->Form();
    FTree->SetRoot(form);
    // Shown by its window alone: the form's Visible stays what the description says (the
    // writer writes it), and a centred form is shown where it was designed.
    const HWND h = form->Handle();
    ShowWindow(h, SW_SHOW);
    BringWindowToTop(h);
    SetActiveWindow(h);
    // Comes after the callbacks are set and the tree has its root, so that a report of this
    // selection finds both ready.
    FSurface->Select(form);
    // The new surface starts with no placing class, and the palette must agree with it.
    FPalette->SelectArrow();
    UpdateCaption();
    UpdateMenus();
}

void TDesignerWindow::Detach() {
    // Takes everything apart from the outside in: the test window, the views that point at the
    // document's components, the surface, then the document. With nothing attached it does no more
    // than clear the views, so calling it again does no harm.
    if (FTestWindow) {
        TForm* w = FTestWindow;
        // Cleared before the delete, so that nothing called while the window goes, Notification
        // among it, finds a pointer to a half-destroyed form.
        FTestWindow = nullptr;
        delete w;
    }
    // The inspector and the tree outlive the document. Left with their old pointers, they would
    // reach for deleted components at the next refresh.
    if (FInspector) FInspector->SetSelection({});
    if (FTree) FTree->SetRoot(nullptr);
    // The surface holds a reference to the document and goes first.
    FSurface.reset();
    FDocument.reset();
}

void TDesignerWindow::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    // The test window can also be destroyed from elsewhere than RunForm and Detach; without this
    // they would delete it a second time.
    if (operation == opRemove && component == FTestWindow) FTestWindow = nullptr;
}

// True means the caller may go on and drop the document. With no document, or an unmodified one,
// nothing is asked.
bool TDesignerWindow::QuerySave() {
    if (!FDocument || !FDocument->Modified()) return true;
    switch (Ask("Save the changes to " + FDocument->ClassName() + "?")) {
    // The result of the save is passed on: a file dialog that was cancelled or a write that failed
    // stops the caller just as Cancel does, and the changes stay.
    case TAnswer::Yes: return FileSave();
    case TAnswer::No: return true;
    case TAnswer::Cancel: break;
    }
    return false;
}

bool TDesignerWindow::NewForm() {
    if (!QuerySave()) return false;
    std::unique_ptr<TDesignDocument> doc = TDesignDocument::New("TForm1");
    // Right of the inspector, below the palette, where it is seen whole.
    doc->Form()->SetBounds(NewFormLeft, NewFormTop, 400, 300);
    // Placing the form is not a change of the user's; with the mark cleared, a new form left
    // untouched closes without a question.
    doc->SetModified(false);
    Attach(std::move(doc), {});
    return true;
}

bool TDesignerWindow::OpenFile(const std::string& hostPath) {
    if (!QuerySave()) return false;
    std::unique_ptr<TDesignDocument> doc;
    try {
        // The file is read in full before Attach is called, so one that cannot be read leaves the
        // current document and its surface as they were.
        doc = TDesignDocument::Open(hostPath);
    } catch (const Exception& e) {
        MessageBox(e.Message(), Title, MB_ICONSTOP);
        return false;
    }
    Attach(std::move(doc), hostPath);
    return true;
}

bool TDesignerWindow::SaveFile(const std::string& hostPath) {
    if (!FDocument) return false;
    try {
        FDocument->Save(hostPath);
    } catch (const Exception& e) {
        MessageBox(e.Message(), Title, MB_ICONSTOP);
        return false;
    }
    // Taken over only after the write has succeeded: a failed Save As leaves the old name, and the
    // next Save goes to the old file.
    FFileName = hostPath;
    UpdateCaption();
    return true;
}

void TDesignerWindow::FileOpen() {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Open Form");
    dialog.SetFilter(FormFilter);
    dialog.SetOptions(ofFileMustExist | ofPathMustExist | ofHideReadOnly);
    if (!dialog.Execute()) return;
    // The dialog gives a DOS name, while the document and std::filesystem work with host paths, so
    // each name the user picks goes through HostOf.
    const std::string host = HostOf(dialog.FileName(), TResolveMode::Existing);
    if (!host.empty()) OpenFile(host);
}

bool TDesignerWindow::FileSave() {
    if (FFileName.empty()) return FileSaveAs();
    return SaveFile(FFileName);
}

bool TDesignerWindow::FileSaveAs() {
    if (!FDocument) return false;
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Save Form As");
    dialog.SetFilter(FormFilter);
    dialog.SetDefaultExt("DFM");
    dialog.SetOptions(ofPathMustExist | ofHideReadOnly | ofOverwritePrompt);
    if (!dialog.Execute()) return false;
    const std::string host = HostOf(dialog.FileName(), TResolveMode::Create);
    if (host.empty()) return false;
    // Any answer but Yes keeps the existing file and returns false, which QuerySave takes as a
    // reason to stop.
    if (std::filesystem::exists(host) &&
        Ask(dialog.FileName() + " exists. Replace it?") != TAnswer::Yes)
        return false;
    return SaveFile(host);
}

void TDesignerWindow::FileSaveUnit() {
    if (!FDocument) return;
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Save Unit As");
    dialog.SetFilter("Header (*.h)|*.H|All files|*.*");
    dialog.SetDefaultExt("H");
    dialog.SetOptions(ofPathMustExist | ofHideReadOnly);
    if (!dialog.Execute()) return;
    const std::string header = HostOf(dialog.FileName(), TResolveMode::Create);
    if (header.empty()) return;
    // The source goes beside the header under the same name: main.h gives main.cpp. FFileName is
    // left alone, so a later Save still writes the form file.
    const std::string source = std::filesystem::path(header).replace_extension(".cpp").string();
    try {
        FDocument->SaveUnit(header, source);
    } catch (const Exception& e) {
        MessageBox(e.Message(), Title, MB_ICONSTOP);
    }
}

void TDesignerWindow::SelectAll() {
    if (!FSurface) return;
    TForm* form = DesignForm();
    FSurface->SelectNone();
    bool first = true;
    // Takes the controls that lie directly on the form and the components that are not controls. A
    // control inside a panel is left out, since it moves with the panel.
    for (TComponent* c : form->Components()) {
        auto* control = dynamic_cast<TControl*>(c);
        if (control && control->Parent() != form) continue;
        if (dynamic_cast<TMenuItem*>(c)) continue;
        // The first component starts a new selection and the others are added to it.
        FSurface->Select(c, !first);
        first = false;
    }
}

void TDesignerWindow::GridOptions() {
    if (!FSurface) return;
    TSmallDialog box(nullptr, "Grid Options", 260, 110);
    box.AddLabel("&Grid size:", 12, 14);
    TEdit* size = box.AddEdit(IntToStr(FSurface->GridSize()), 90, 10);
    auto* snap = new TCheckBox(&box);
    snap->SetParent(&box);
    snap->SetBounds(12, 42, 160, 20);
    snap->SetCaption("&Snap to grid");
    snap->SetChecked(FSurface->SnapToGrid());
    box.SetActiveControl(size);
    if (box.ShowModal() != mrOk) return;
    // The fallback 0 lies outside the allowed range, so "8px" or an empty field ends in the same
    // message as 0 or 65. Nothing is applied then, not even the check box.
    const int n = NumberOr(size->Text(), 0);
    if (n < 1 || n > 64) {
        MessageBox("The grid size is 1 to 64 pixels.", Title, MB_ICONSTOP);
        return;
    }
    FSurface->SetGridSize(n);
    FSurface->SetSnapToGrid(snap->Checked());
}

void TDesignerWindow::AlignDialog() {
    if (!FSurface) return;
    TSmallDialog box(nullptr, "Alignment", 340, 200);
    TListBox* h = box.AddChoice(
        "&Horizontal",
        {"No change", "Left sides", "Centers", "Right sides", "Space equally", "Center in window"},
        12, 8);
    TListBox* v = box.AddChoice(
        "&Vertical",
        {"No change", "Tops", "Centers", "Bottoms", "Space equally", "Center in window"}, 176, 8);
    box.SetActiveControl(h);
    if (box.ShowModal() != mrOk) return;
    static constexpr TArrange horz[] = {TArrange::Lefts, TArrange::HorzCenters, TArrange::Rights,
                                        TArrange::SpaceEvenlyHorz, TArrange::CenterInWindowHorz};
    static constexpr TArrange vert[] = {TArrange::Tops, TArrange::VertCenters, TArrange::Bottoms,
                                        TArrange::SpaceEvenlyVert, TArrange::CenterInWindowVert};
    // Index 0 is "No change", and a list with nothing selected (-1) is passed over as well. The
    // horizontal arrangement is done before the vertical one.
    if (h->ItemIndex() > 0) FSurface->Arrange(horz[h->ItemIndex() - 1]);
    if (v->ItemIndex() > 0) FSurface->Arrange(vert[v->ItemIndex() - 1]);
}

void TDesignerWindow::SizeDialog() {
    if (!FSurface || FSurface->Selection().empty()) return;
    TSmallDialog box(nullptr, "Size", 340, 200);
    TListBox* w = box.AddChoice(
        "&Width", {"No change", "Shrink to smallest", "Grow to largest", "Width:"}, 12, 8);
    // Four lines make the list 6 + 16 * 4 = 70 pixels high from 26 down, so it ends at 96 and the
    // field sits 8 below it.
    TEdit* wv = box.AddEdit("", 12, 104);
    TListBox* h = box.AddChoice(
        "&Height", {"No change", "Shrink to smallest", "Grow to largest", "Height:"}, 176, 8);
    TEdit* hv = box.AddEdit("", 176, 104);
    box.SetActiveControl(w);
    if (box.ShowModal() != mrOk) return;
    struct Axis {
        TListBox* Choice;
        TEdit* Value;
        TArrange Smallest, Largest;
        const char* Property;
    };
    // Both directions run through the same steps, and each handles its own error: a width that is
    // refused does not keep the height from being set.
    for (const Axis& a :
         {Axis{w, wv, TArrange::WidthToSmallest, TArrange::WidthToLargest, "Width"},
          Axis{h, hv, TArrange::HeightToSmallest, TArrange::HeightToLargest, "Height"}}) {
        switch (a.Choice->ItemIndex()) {
        case 1: FSurface->Arrange(a.Smallest); break;
        case 2: FSurface->Arrange(a.Largest); break;
        case 3: {
            const std::vector<TComponent*> targets = FSurface->Selection();
            try {
                // The text is handed on as typed, with no check here; a value that is refused
                // comes back as an exception.
                FSurface->SetProperty(targets, a.Property, a.Value->Text());
            } catch (const Exception& e) {
                MessageBox(e.Message(), Title, MB_ICONSTOP);
            }
            break;
        }
        default: break;
        }
    }
}

// Horizontal only; the Alignment dialog offers both directions.
void TDesignerWindow::SpaceEvenly() {
    if (FSurface) FSurface->Arrange(TArrange::SpaceEvenlyHorz);
}

void TDesignerWindow::TabOrderDialog() {
    if (!FSurface) return;
    // The first selected component decides whose tab order is edited. A panel with controls in its
    // tab order is taken itself, a button on that panel leads to the panel, and a non-visual
    // component or the form leaves it at the form.
    TWinControl* container = DesignForm();
    const std::vector<TComponent*>& sel = FSurface->Selection();
    if (!sel.empty()) {
        if (auto* w = dynamic_cast<TWinControl*>(sel.front());
            w && w != container && !TabOrderOf(*w).empty())
            container = w;
        else if (auto* c = dynamic_cast<TControl*>(sel.front()); c && c->Parent())
            container = c->Parent();
    }
    const std::vector<TWinControl*> before = TabOrderOf(*container);
    TOrderDialog box(nullptr, "Edit Tab Order",
                     "Controls of " + container->Name() + ", in tab order:",
                     std::vector<TComponent*>(before.begin(), before.end()));
    if (box.ShowModal() != mrOk) return;
    std::vector<TWinControl*> after;
    // The dialog works with TComponent pointers. Those put in came from TabOrderOf, so each was a
    // TWinControl, and the static_cast relies on that.
    for (TComponent* c : box.Items())
        after.push_back(static_cast<TWinControl*>(c));
    // The order is changed through a command on the undo stack, not directly, so that it can be
    // undone; a null command means there is nothing to run.
    if (auto command = MakeTabOrderCommand(FSurface->Context(), *container, after))
        FSurface->Undo().Run(std::move(command));
}

void TDesignerWindow::CreationOrderDialog() {
    if (!FSurface) return;
    TForm* form = DesignForm();
    const std::vector<TComponent*> before = CreationOrderOf(*form);
    TOrderDialog box(nullptr, "Creation Order",
                     "Non-visual components, in creation order:", before);
    if (box.ShowModal() != mrOk) return;
    // As with the tab order, the change goes through the undo stack and a null command is passed
    // over.
    if (auto command = MakeCreationOrderCommand(FSurface->Context(), box.Items()))
        FSurface->Undo().Run(std::move(command));
}

TForm* TDesignerWindow::RunForm() {
    if (!FDocument) return nullptr;
    // At most one test window exists, and running again replaces it.
    if (FTestWindow) {
        TForm* old = FTestWindow;
        FTestWindow = nullptr;
        delete old;
    }
    // Written as a plain form without the handler names: nothing to bind, and no class of
    // the program's needed.
    TFormWriteOptions options;
    options.RootClassName = "TForm";
    // The running form is built from the design form's written description, so it has components
    // of its own: what is typed or clicked in it never reaches the document.
    const String text = WriteComponent(*DesignForm(), options);
    auto* window = new TForm(this);
    try {
        ReadComponent(window, text, FDocument->ClassName() + " (test)");
    } catch (const Exception& e) {
        // FTestWindow is not set yet, so a form that was read only in part is deleted here and
        // nothing is left pointing at it.
        delete window;
        MessageBox(e.Message(), Title, MB_ICONSTOP);
        return nullptr;
    }
    FTestWindow = window;
    window->SetCaption(window->Caption() + " (running)");
    // The design form was showing, so the text says Visible = True: shown anew to take it.
    window->SetVisible(false);
    window->Show();
    return window;
}

void TDesignerWindow::About() {
    MessageBox("QxTools Designer\n\nDesigns the form descriptions of QxTools programs.", Title,
               MB_ICONINFORMATION);
}

void TDesignerWindow::NameDefaultEvent(TComponent& c) {
    // Empty for a component that has no event to offer; the double click then does nothing.
    const String event = TDesignDocument::DefaultEvent(c);
    if (event.empty() || !FSurface) return;
    // A handler that already has a name keeps it, so a second double click only leads back to the
    // event in the inspector and adds no change to undo.
    if (FDocument->EventHandler(c, event).empty())
        FSurface->SetEventHandler(c, event, FDocument->DefaultHandlerName(c, event));
    // The component is selected first, so that the events page opens on it and not on what was
    // selected before.
    FSurface->Select(&c);
    FInspector->SetPage(ipEvents);
    FInspector->Refresh();
}

// The status line, inspector and tree are all set from the surface's list, which alone decides
// what is selected.
void TDesignerWindow::SelectionChanged() {
    const std::vector<TComponent*>& sel = FSurface->Selection();
    SetStatus(SelectionText(sel));
    FInspector->SetSelection(sel);
    FTree->SetSelection(sel);
    UpdateMenus();
}

void TDesignerWindow::Changed() {
    FTree->Rebuild();
    // The tree was just built anew, so the selection has to be marked in it again.
    FTree->SetSelection(FSurface->Selection());
    FInspector->Refresh();
    // A difference between the two means that the surface has given up its placing class while the
    // palette still shows one, so the palette returns to its arrow. While both hold a class it
    // stays pressed.
    if (FPalette->PlacingClass() && !FSurface->PlacingClass()) FPalette->SelectArrow();
    UpdateCaption();
    UpdateMenus();
}

void TDesignerWindow::UpdateCaption() {
    String caption = Title;
    if (FDocument) {
        // Only the last part of the path is shown, followed by a star while there are unsaved
        // changes: "QxTools Designer - main.dfm *".
        caption += " - " + (FFileName.empty()
                                ? String("(new form)")
                                : String(std::filesystem::path(FFileName).filename().string()));
        if (FDocument->Modified()) caption += " *";
    }
    SetCaption(caption);
}

void TDesignerWindow::UpdateMenus() {
    const bool has = FSurface != nullptr;
    // The names must match the captions given in BuildMenus, less their ampersands: the result of
    // MenuItem is used at once, so renaming an item there means renaming it here.
    MenuItem("Edit", "Undo")->SetEnabled(has && FSurface->Undo().CanUndo());
    MenuItem("Edit", "Redo")->SetEnabled(has && FSurface->Undo().CanRedo());
}

void TDesignerWindow::SetStatus(const String& text) {
    FStatus->SetCaption(" " + text);
}

void TDesignerWindow::DoClose(TCloseAction& action) {
    if (!QuerySave()) {
        // caNone keeps the window open when the user cancelled or the save failed, and the base
        // class is not asked.
        action = caNone;
        return;
    }
    TForm::DoClose(action);
}

int DesignerMain(const std::string& hostPath) {
    // Before any form is opened, as reading a description creates its components by class name.
    RegisterComponentClasses();
    Application()->SetTitle(Title);
    TDesignerWindow* window = nullptr;
    Application()->CreateForm(window);
    window->Show();
    // With no path, or after the error box for one that cannot be opened, a new form is started
    // instead, so the designer comes up with something to edit.
    if (hostPath.empty() || !window->OpenFile(hostPath)) window->NewForm();
    Application()->Run();
    return 0;
}

} // namespace qx
