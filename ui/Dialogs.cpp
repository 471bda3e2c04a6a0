/*
 * Shows a modal file-open dialog built in code and hands the chosen name back to the component
 * that holds its settings. Execute picks a starting folder, builds a TOpenForm and runs it; the
 * form reads filter, options and default extension from the component. What is typed, clicked or
 * double-clicked ends up in the edit field, and Choose decides whether that text changes the
 * pattern, opens a folder, is refused with a message or becomes the result. The component's file
 * name and read-only option change only after the form closes with mrOk.
 */
#include "ui/Dialogs.h"

#include "rtl/Drives.h"
#include "rtl/FileNames.h"
#include "rtl/FileSearch.h"
#include "rtl/Messages.h"
#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"
#include "ui/Edit.h"
#include "ui/FileCtrls.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

#include <memory>

namespace qx {

namespace {

constexpr const char* AllFiles = "*.*";
// FileName is a short string: a longer path could not be handed back whole.
constexpr std::size_t MaxPathLength = 255;

// The dialog's layout, in client pixels: three columns (files, folders, buttons).
constexpr int Margin = 8;
constexpr int FileColumnX = Margin;
constexpr int FileColumnWidth = 128;
constexpr int FolderColumnX = 148;
constexpr int FolderColumnWidth = 152;
constexpr int ButtonColumnX = 312;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 7;
constexpr int CheckBoxWidth = 120;
constexpr int CheckBoxHeight = 17;
constexpr int LabelY = 6;
constexpr int FieldY = 22;
constexpr int ListY = 46;
constexpr int ListHeight = 140;
constexpr int LowerLabelY = 194;
constexpr int LowerFieldY = 210;
constexpr int LowerFieldHeight = 21;
// The check box is wider than the buttons and so sets the right edge: 312 + 120 + 8 = 440. The
// columns before it end at 136 and 300, which leaves gaps of 12 pixels.
constexpr int DialogClientWidth = ButtonColumnX + CheckBoxWidth + Margin;
constexpr int DialogClientHeight = LowerFieldY + LowerFieldHeight + Margin;
// The dialog font of the time.
constexpr const char* DialogFontName = "MS Sans Serif";
constexpr int DialogFontHeight = -11;

// No second "\" after a root such as "C:\", and none after a bare "C:", which keeps the name
// relative to that drive's current folder.
String JoinPath(const String& dir, const String& name) {
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == ':')) return dir + name;
    return dir + "\\" + name;
}

String Trimmed(const String& s) {
    const auto first = s.find_first_not_of(' ');
    // Text of nothing but spaces has no first character to cut from, so it returns empty here
    // before the length is computed.
    if (first == String::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool HasWildcard(const String& s) {
    return s.find_first_of("*?") != String::npos;
}

// A folder name as the user means it: without a trailing "\" except at the root.
String FolderName(String full) {
    // "C:\DOS\" becomes "C:\DOS", while "C:\" has only three characters and keeps its "\"; without
    // it, the name would mean the drive's current folder instead of its root.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    return full;
}

// The disk's spelling of an existing path, taken component by component; the part from the
// first component that does not exist on stays as written.
String DiskSpelling(const String& full) {
    const TDosName split = SplitDosName(full);
    if (split.Error != 0 || split.Parts.empty()) return full;
    String path = String(1, split.Drive) + ":";
    bool found = true;
    for (const String& part : split.Parts) {
        String spelled = part;
        if (found) {
            TSearchRec rec;
            // The attributes let folders, hidden and system entries match as well, since the
            // middle components are folders. Once a component is missing, found stays false and
            // the rest is copied without searching the disk.
            found =
                FindFirst(path + "\\" + part,
                          faDirectory | faReadOnly | faArchive | faHidden | faSysFile, rec) == 0;
            if (found) spelled = rec.Name;
            FindClose(rec);
        }
        // The corrected path so far is the base of the next search. For the parts "dos" and
        // "new.txt", where only a folder DOS exists, the result ends in "\DOS\new.txt".
        path += "\\" + spelled;
    }
    return path;
}

String Formatted(MsgId id, const String& arg) {
    return FormatMsg(id, {arg});
}

} // namespace

// ---- TCommonDialog ----

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

TCommonDialog::~TCommonDialog() = default;

const TClassInfo& TCommonDialog::StaticClassInfo() {
    using D = TCommonDialog;
    static const TClassInfo info =
        ClassBuilder<D, TComponent>("TCommonDialog")
            // The form designer's place of the component's icon, written as Left and Top.
            .Int("Left", &D::DesignLeft, &D::SetDesignLeft)
            .Int("Top", &D::DesignTop, &D::SetDesignTop)
            .Bool("Ctl3D", &D::Ctl3D, &D::SetCtl3D, DefaultCtl3D)
            .Int("HelpContext", &D::HelpContext, &D::SetHelpContext, DefaultHelpContext)
            .Abstract()
            .Build();
    return info;
}

// ---- the dialog's window ----

// Built in code for each Execute and freed when it closes. It keeps its folder apart from the
// drive's current folder.
class TOpenDialog::TOpenForm : public TForm {
public:
    TOpenForm(TOpenDialog& dialog, const String& startFolder);

    // The chosen file's full name, once the dialog closed with OK.
    const String& Chosen() const { return FChosen; }
    bool ReadOnlyChecked() const;

private:
    // OK, Enter, or a double click on a file.
    void Choose();
    void FolderChanged();
    void ShowPath();
    // Changes the folder of both lists; false when it does not exist.
    bool OpenFolder(const String& full);
    void SetPattern(const String& pattern);

    // Read again at each Choose, so the dialog component must outlive the form. Execute keeps to
    // that by holding the form in a local pointer.
    TOpenDialog& FDialog;
    TEdit* FEdit = nullptr;
    TFileListBox* FFiles = nullptr;
    TLabel* FPath = nullptr;
    TDirectoryListBox* FFolders = nullptr;
    // Stays null when ofHideReadOnly is set; ReadOnlyChecked then answers false.
    TCheckBox* FReadOnly = nullptr;
    // Starts as the selected filter's mask and is replaced when the user types a wildcard. It is
    // also what the edit field goes back to after a folder was opened by name.
    String FPattern;
    String FChosen;
};

TOpenDialog::TOpenForm::TOpenForm(TOpenDialog& dialog, const String& startFolder)
    : TForm(nullptr), FDialog(dialog) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(dialog.Title().empty() ? A("Öffnen") : dialog.Title());
    Font()->SetName(DialogFontName);
    Font()->SetHeight(DialogFontHeight);
    Font()->SetStyle(fsBold);
    Font()->SetColor(clBlack);
    SetCtl3D(dialog.Ctl3D());
    SetClientWidth(DialogClientWidth);
    SetClientHeight(DialogClientHeight);
    FPattern = dialog.FilterMask();

    auto label = [this](const char* name, const String& caption, int x, int y) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetLeft(x);
        l->SetTop(y);
        l->SetParent(this);
        return l;
    };
    // A sunken field showing one value, as the closed combo boxes of the time.
    auto field = [this](const char* name, const String& caption, int x, int width) {
        auto* p = new TPanel(this);
        p->SetName(name);
        p->SetBounds(x, LowerFieldY, width, LowerFieldHeight);
        p->SetBevelOuter(bvLowered);
        p->SetAlignment(taLeftJustify);
        p->SetColor(clWindow);
        p->SetCaption(" " + caption);
        p->SetParent(this);
        return p;
    };

    TLabel* fileLabel = label("FileNameLabel", A("Datei&name:"), FileColumnX, LabelY);
    FEdit = new TEdit(this);
    FEdit->SetName("FileNameEdit");
    FEdit->SetBounds(FileColumnX, FieldY, FileColumnWidth, LowerFieldHeight);
    FEdit->SetParent(this);
    fileLabel->SetFocusControl(FEdit);

    FFiles = new TFileListBox(this);
    FFiles->SetName("FileList");
    FFiles->SetBounds(FileColumnX, ListY, FileColumnWidth, ListHeight);
    FFiles->SetParent(this);

    TLabel* folderLabel = label("DirectoryLabel", A("&Verzeichnisse:"), FolderColumnX, LabelY);
    FPath = label("PathLabel", "", FolderColumnX, FieldY + 2);
    // The label keeps the column's width whatever its text; ShowPath shortens the path to fit it.
    FPath->SetAutoSize(false);
    FPath->SetWidth(FolderColumnWidth);
    FFolders = new TDirectoryListBox(this);
    FFolders->SetName("DirectoryList");
    FFolders->SetBounds(FolderColumnX, ListY, FolderColumnWidth, ListHeight);
    FFolders->SetParent(this);
    folderLabel->SetFocusControl(FFolders);

    // One filter is shown; the list of filters is not offered.
    String filterName = dialog.FilterMask();
    const auto filters = dialog.Filters();
    if (!filters.empty()) {
        const Integer i = dialog.FilterIndex();
        // FilterIndex counts from 1, and a value outside the list falls back to the first filter:
        // with three filters, both 0 and 4 show the first. FilterMask follows the same rule, so
        // the name shown and the mask in use belong together.
        filterName =
            filters[(i >= 1 && i <= Integer(filters.size())) ? std::size_t(i - 1) : 0].first;
    }
    label("FilterLabel", A("Dateiformat:"), FileColumnX, LowerLabelY);
    field("FilterField", filterName, FileColumnX, FileColumnWidth);
    label("DriveLabel", A("Laufwerke:"), FolderColumnX, LowerLabelY);
    field("DriveField", AnsiLowerCase(String(1, CurrentDrive()) + ":"), FolderColumnX,
          FolderColumnWidth);

    auto* ok = new TButton(this);
    ok->SetName("OKButton");
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetBounds(ButtonColumnX, Margin, ButtonWidth, ButtonHeight);
    ok->SetParent(this);
    // Unlike Cancel, this button gets no modal result: Choose may refuse the input and keep the
    // dialog open, and sets mrOk itself on success.
    ok->OnClick = [this](TObject*) { Choose(); };
    auto* cancel = new TButton(this);
    cancel->SetName("CancelButton");
    cancel->SetCaption("Abbrechen");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(ButtonColumnX, Margin + ButtonHeight + ButtonGap, ButtonWidth, ButtonHeight);
    cancel->SetParent(this);
    if (!(dialog.Options() & ofHideReadOnly)) {
        FReadOnly = new TCheckBox(this);
        FReadOnly->SetName("ReadOnlyCheck");
        FReadOnly->SetCaption(A("&Schreibgeschützt"));
        FReadOnly->SetBounds(ButtonColumnX, LowerFieldY + 2, CheckBoxWidth, CheckBoxHeight);
        FReadOnly->SetChecked(dialog.Options() & ofReadOnly);
        FReadOnly->SetParent(this);
    }

    FFiles->SetMask(FPattern);
    FFolders->SetFileList(FFiles);
    FFolders->SetDirectory(startFolder);
    ShowPath();
    // Attached after the starting folder is set, which is why ShowPath is called directly just
    // before.
    FFolders->OnChange = [this](TObject*) { FolderChanged(); };
    FFiles->OnClick = [this](TObject*) {
        // The index is negative when no file is selected; the field then keeps what was typed.
        if (FFiles->ItemIndex() >= 0) FEdit->SetText(FFiles->Items()->Strings(FFiles->ItemIndex()));
    };
    FFiles->OnDblClick = [this](TObject*) {
        if (FFiles->ItemIndex() < 0) return;
        FEdit->SetText(FFiles->Items()->Strings(FFiles->ItemIndex()));
        Choose();
    };

    const String name = ExtractFileName(dialog.FileName());
    FEdit->SetText(name.empty() ? FPattern : name);
    SetActiveControl(FEdit);
}

bool TOpenDialog::TOpenForm::ReadOnlyChecked() const {
    return FReadOnly && FReadOnly->Checked();
}

void TOpenDialog::TOpenForm::ShowPath() {
    // Lower case, as the dialogs of the time show paths; the front folders give way to "..."
    // when the path is wider than its column.
    const String path = AnsiLowerCase(FFolders->Directory());
    const FontRef font = FPath->Font()->Handle();
    String shown = path;
    const String drive = path.substr(0, 3); // "c:\"
    // Each round drops one more front folder: "c:\windows\system\viewers" becomes
    // "c:\...\system\viewers", then "c:\...\viewers". Starting at 3 skips the root's "\". When no
    // further "\" is found the loop ends, even if the last folder alone is still too wide.
    for (auto cut = path.find('\\', 3);
         font->TextWidth(shown) > FolderColumnWidth && cut != String::npos;
         cut = path.find('\\', cut + 1))
        shown = drive + "..." + path.substr(cut);
    FPath->SetCaption(shown);
}

void TOpenDialog::TOpenForm::FolderChanged() {
    ShowPath();
}

bool TOpenDialog::TOpenForm::OpenFolder(const String& full) {
    // Checked first, so that a missing folder leaves the lists where they were and the caller can
    // report it.
    if (!DirectoryExists(full)) return false;
    FFolders->SetDirectory(full);
    return true;
}

void TOpenDialog::TOpenForm::SetPattern(const String& pattern) {
    FPattern = pattern;
    FFiles->SetMask(pattern);
    FEdit->SetText(pattern);
}

void TOpenDialog::TOpenForm::Choose() {
    // OK with the folder list focused opens the folder chosen there, as a double click does.
    if (FocusedControl() == FFolders) {
        // With no folder selected, OK does nothing here; the text in the edit field is not looked
        // at while the folder list has the focus.
        if (FFolders->ItemIndex() >= 0) OpenFolder(FFolders->GetItemPath(FFolders->ItemIndex()));
        return;
    }
    const String typed = Trimmed(FEdit->Text());
    if (typed.empty()) return;
    // A name is taken in the dialog's folder unless it names its own drive or root.
    const bool absolute = typed[0] == '\\' || typed[0] == '/' || ExtractFileDrive(typed) != "";
    // With the folder "c:\dos", "read.me" becomes "c:\dos\read.me", while "d:\read.me" is expanded
    // as it stands. Joining with the list's folder matters because the drive's current folder may
    // be another one.
    const String full = ExpandFileName(absolute ? typed : JoinPath(FFolders->Directory(), typed));
    if (full.size() > MaxPathLength || SplitDosName(full).Error != 0) {
        MessageBox(Formatted(SOpenInvalidName, typed), Caption(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const String folder = FolderName(ExtractFilePath(full));
    String name = ExtractFileName(full);

    // A wildcard in the last component sets a new filter and chooses no file: "\temp\*.bmp" opens
    // that folder and lists its bitmaps. If the folder cannot be opened, the old pattern stays.
    if (HasWildcard(name)) {
        if (HasWildcard(folder)) return;
        if (folder != FolderName(FFolders->Directory()) && !OpenFolder(folder)) {
            MessageBox(Formatted(SOpenPathNotFound, typed), Caption(), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        SetPattern(name);
        return;
    }
    // The last component has no wildcard at this point, so one found here sits in the folder part.
    // The input is dropped without a message and the dialog stays open.
    if (HasWildcard(full)) return;
    if (name.empty() || DirectoryExists(full)) {
        if (OpenFolder(FolderName(full))) {
            // The typed folder name must not stay in the field: a second OK would look for it
            // again inside the folder just opened.
            FEdit->SetText(FPattern);
            return;
        }
    }
    if (!DirectoryExists(folder)) {
        // Either option is enough, as a file cannot exist in a missing folder. With neither set, a
        // name in a missing folder is let through.
        if (FDialog.Options() & (ofPathMustExist | ofFileMustExist)) {
            MessageBox(Formatted(SOpenPathNotFound, typed), Caption(), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Added before the existence test below, so that "LETTER" with the default "TXT" is looked up
    // and returned as "LETTER.TXT". A name with an extension of its own keeps it.
    if (ExtractFileExt(name).empty() && !FDialog.DefaultExt().empty())
        name += "." + FDialog.DefaultExt();
    const String chosen = DiskSpelling(JoinPath(folder, name));
    // Measured again because the name may have grown since the first check: 253 characters plus
    // ".BMP" make 257.
    if (chosen.size() > MaxPathLength) {
        MessageBox(Formatted(SOpenInvalidName, typed), Caption(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!FileExists(chosen) && (FDialog.Options() & ofFileMustExist)) {
        MessageBox(Formatted(SOpenFileNotFound, typed), Caption(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Stored before the modal result is set, so the name is in place when ShowModal returns mrOk
    // to Execute.
    FChosen = ShortStr(chosen);
    SetModalResult(mrOk);
}

// ---- TOpenDialog ----

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

TOpenDialog::~TOpenDialog() = default;

const TClassInfo& TOpenDialog::StaticClassInfo() {
    using D = TOpenDialog;
    static const TClassInfo info =
        ClassBuilder<D, TCommonDialog>("TOpenDialog")
            .String("DefaultExt", &D::DefaultExt, &D::SetDefaultExt, "")
            .String("FileName", &D::FileName, &D::SetFileName, "")
            .String("Filter", &D::Filter, &D::SetFilter, "")
            .Int("FilterIndex", &D::FilterIndex, &D::SetFilterIndex, DefaultFilterIndex)
            .String("InitialDir", &D::InitialDir, &D::SetInitialDir, "")
            .Set("Options", &D::Options, &D::SetOptions,
                 {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir",
                  "ofShowHelp", "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent",
                  "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt", "ofShareAware",
                  "ofNoReadOnlyReturn", "ofNoTestFileCreate"},
                 DefaultOptions)
            .String("Title", &D::Title, &D::SetTitle, "")
            .Build();
    return info;
}

void TOpenDialog::SetDefaultExt(const String& ext) {
    // Kept without its dot, as the classic property holds it ("BMP").
    String e = ShortStr(ext);
    // Takes off a single dot; Choose puts its own between the name and the extension.
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    FDefaultExt = e;
}

std::vector<std::pair<String, String>> TOpenDialog::Filters() const {
    std::vector<String> parts;
    std::size_t start = 0;
    // The comparison includes the end of the string so that a trailing "|" yields one last empty
    // part. An empty filter never enters the loop and gives an empty list.
    while (start <= FFilter.size() && !FFilter.empty()) {
        std::size_t end = FFilter.find('|', start);
        if (end == String::npos) end = FFilter.size();
        parts.push_back(FFilter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<String, String>> filters;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        // Parts pair up as name and pattern, and a missing or blank pattern means all files.
        // "Bitmaps|*.bmp|All|" gives ("Bitmaps", "*.bmp") and ("All", "*.*"), whereas
        // "Bitmaps|*.bmp|" gives just the first, its last part being empty with nothing after it.
        String pattern = i + 1 < parts.size() ? Trimmed(parts[i + 1]) : String();
        if (pattern.empty()) pattern = AllFiles;
        if (parts[i].empty() && i + 1 >= parts.size()) break; // a trailing "|"
        filters.emplace_back(parts[i], pattern);
    }
    return filters;
}

String TOpenDialog::FilterMask() const {
    const auto filters = Filters();
    if (filters.empty()) return AllFiles;
    const Integer i = FFilterIndex;
    return filters[(i >= 1 && i <= Integer(filters.size())) ? std::size_t(i - 1) : 0].second;
}

bool TOpenDialog::Execute() {
    // The lists keep their folder to themselves; the drive's current folder is put back anyway,
    // whatever a handler inside the modal loop did with it.
    const String saved = GetCurrentDir();
    // Set up before the form, so on every return the form is destroyed first and the folder is
    // restored after it. SetCurrentDir is skipped when nothing moved.
    auto keep = OnScopeExit([&saved] {
        if (GetCurrentDir() != saved) SetCurrentDir(saved);
    });

    String start;
    // The starting folder is the first that exists of the file name's folder and InitialDir;
    // otherwise it is the current folder. A stale path from an earlier run therefore falls through
    // to the next choice.
    const String fileFolder = ExtractFilePath(FFileName);
    if (!fileFolder.empty() && DirectoryExists(ExpandFileName(fileFolder)))
        start = ExpandFileName(fileFolder);
    else if (!FInitialDir.empty() && DirectoryExists(ExpandFileName(FInitialDir)))
        start = ExpandFileName(FInitialDir);
    else
        start = GetCurrentDir();

    auto form = std::make_unique<TOpenForm>(*this, FolderName(start));
    if (TForm* active = Screen()->ActiveForm(); active && active->HandleAllocated())
        form->SetParentWindow(active->Handle());
    // Cancelling leaves FFileName and FOptions as they were before the call.
    if (form->ShowModal() != mrOk) return false;
    FFileName = form->Chosen();
    // The check box is copied back only if it was shown; with ofHideReadOnly the caller's
    // ofReadOnly setting stays untouched.
    if (!(FOptions & ofHideReadOnly)) {
        if (form->ReadOnlyChecked())
            FOptions |= ofReadOnly;
        else
            FOptions &= ~TOpenOptions(ofReadOnly);
    }
    return true;
}

} // namespace qx
