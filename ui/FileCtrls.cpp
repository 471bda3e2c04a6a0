/*
 * Fills two owner-drawn list boxes from the disk, one with a path and its subfolders, the other
 * with the files of a folder that match a mask. A new directory first passes CheckedFolder, which
 * throws before the list has changed; then the names are read again and Change is called. A folder
 * list linked to a file list hands its folder on before its own OnChange, so a handler finds both
 * on the same folder. In the folder list, Items and FPaths share their indexes and are rebuilt
 * together by ReadDirectoryNames.
 */
#include "ui/FileCtrls.h"

#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/FileNames.h"
#include "rtl/FileSearch.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/RegisterClasses.h"

#include <cctype>
#include <unordered_set>

namespace qx {

namespace {

constexpr int PathNotFound = 3; // DOS error
constexpr int MaxItems = 32767; // what a list box of the time holds; a huge folder stops there
constexpr int TextIndent = 2;   // from the cell's left edge
constexpr int LevelIndent = 8;  // each level of the path further in
constexpr int PictureGap = 4;   // between picture and name
constexpr int PictureSize = 16; // folder and file pictures are square
constexpr TColor PictureBackground = clOlive; // transparent: the bottom-left pixel's colour

String JoinPath(const String& dir, const String& name) {
    // A root or a bare drive gets no further backslash: "C:\" and "WORK" give "C:\WORK", which
    // with "ART" gives "C:\WORK\ART".
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == ':')) return dir + name;
    return dir + "\\" + name;
}

String DriveRootOf(char drive) {
    return String(1, char(std::toupper(static_cast<unsigned char>(drive)))) + ":\\";
}

// The host's spelling of a folder of `parent`, or `name` itself when the search finds none.
String FolderSpelling(const String& parent, const String& name) {
    TSearchRec rec;
    String spelled = name;
    // Hidden and system folders are asked for too, since a path may lead through one. A file of
    // that name does not count.
    if (FindFirst(JoinPath(parent, name), faDirectory | faHidden | faSysFile, rec) == 0 &&
        (rec.Attr & faDirectory))
        spelled = rec.Name;
    FindClose(rec);
    return spelled;
}

// The full name of an existing folder in the host's spelling, without a trailing "" except
// at the root.
String CheckedFolder(const String& dir) {
    const String full = ExpandFileName(dir);
    if (!DirectoryExists(full)) throw FileError(PathNotFound, full);
    const TDosName split = SplitDosName(full);
    if (split.Error != 0) throw FileError(split.Error, full);
    // Rebuilt from the root part by part, because each lookup needs its parent's path: C:\, then
    // C:\WORK, then C:\WORK\ART.
    String path = DriveRootOf(split.Drive);
    for (const String& part : split.Parts)
        path = JoinPath(path, FolderSpelling(path, part));
    return path;
}

std::unique_ptr<TBitmap> NewPicture() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(PictureSize, PictureSize);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(PictureBackground);
    c->FillRect({0, 0, PictureSize, PictureSize});
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(clYellow);
    // The bottom-left pixel sets the transparent colour, so a picture must leave it unpainted. The
    // shapes drawn on top therefore start at x = 1 or further right.
    b->SetTransparent(true);
    return b;
}

std::unique_ptr<TBitmap> ClosedFolderPicture() {
    auto b = NewPicture();
    TCanvas* c = b->Canvas();
    c->Rectangle(1, 2, 8, 5); // the tab
    c->Rectangle(1, 4, 15, 14);
    return b;
}

std::unique_ptr<TBitmap> OpenFolderPicture() {
    auto b = NewPicture();
    TCanvas* c = b->Canvas();
    c->Rectangle(1, 2, 7, 5);
    c->Rectangle(1, 4, 14, 14);
    // The front flap, tilted open towards the viewer.
    const TPoint flap[] = {{1, 13}, {4, 7}, {15, 7}, {12, 13}};
    c->Polygon(flap);
    return b;
}

std::unique_ptr<TBitmap> FilePicture() {
    auto b = NewPicture();
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    // A page with its top-right corner folded down.
    const TPoint page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
    c->Polygon(page);
    c->MoveTo(10, 1);
    c->LineTo(10, 4);
    c->LineTo(13, 4);
    return b;
}

// Picture, then the name, both centred in the cell's height.
void DrawPictureAndName(TCanvas* c, const TRect& rect, int x, TBitmap* picture,
                        const String& name) {
    c->FillRect(rect);
    if (picture) {
        // In a cell 20 pixels high a picture of 16 starts 2 pixels down, and the name follows 16 +
        // 4 = 20 pixels to the right of x.
        c->Draw(x, rect.Top + (rect.Height() - picture->Height()) / 2, picture);
        x += picture->Width() + PictureGap;
    }
    c->TextOut(x, rect.Top + (rect.Height() - c->TextHeight(name)) / 2, name);
}

} // namespace

// ---- TDirectoryListBox ----

TDirectoryListBox::TDirectoryListBox(TComponent* owner)
    : TCustomListBox(owner), FOpenPicture(OpenFolderPicture()),
      FClosedPicture(ClosedFolderPicture()) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(DefaultItemHeight);
    // Set directly and not through SetDirectory, so that creating the box does not call Change.
    FDirectory = GetCurrentDir();
    ReadDirectoryNames();
}

TDirectoryListBox::~TDirectoryListBox() {
    // The file list may outlive this box and must not notify it then. Notification handles the
    // other order, in which the file list goes first.
    if (FFileList) FFileList->RemoveFreeNotification(this);
}

const TClassInfo& TDirectoryListBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        using D = TDirectoryListBox;
        ClassBuilder<D, TCustomListBox> b("TDirectoryListBox");
        PublishControl(b, ppAlign | ppColor);
        b.Int("Columns", &D::Columns, &D::SetColumns, DefaultColumns);
        PublishControl(b, ppCtl3D | ppDragProps | ppEnabled);
        b.Component("FileList", &D::FileList, &D::SetFileList);
        PublishControl(b, ppFont);
        b.Int("ItemHeight", &D::ItemHeight, &D::SetItemHeight, DefaultItemHeight);
        PublishControl(b, ppParentColor | ppParentCtl3D | ppParentFont | ppParentShowHint |
                              ppPopupMenu | ppShowHint | ppTabOrder | ppTabStop | ppVisible);
        b.Event("OnChange", &D::OnChange);
        PublishControl(b, ppOnClick | ppOnDblClick | ppDragEvents | ppKeyEvents | ppOnMouseDown |
                              ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TDirectoryListBox::SetDirectory(const String& dir) {
    // When the folder does not exist this throws, and the box keeps its old folder and items.
    FDirectory = CheckedFolder(dir);
    ReadDirectoryNames();
    if (FFileList) FFileList->SetDirectory(FDirectory);
    Change();
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
    if (list == FFileList) return;
    if (FFileList) FFileList->RemoveFreeNotification(this);
    FFileList = list;
    if (FFileList) {
        FFileList->FreeNotification(this);
        // While loading, the file list is only linked; it gets the folder with the next
        // SetDirectory.
        if (!Loading()) FFileList->SetDirectory(FDirectory);
    }
}

void TDirectoryListBox::Notification(TComponent* component, TOperation operation) {
    TCustomListBox::Notification(component, operation);
    if (operation == opRemove && component == FFileList) FFileList = nullptr;
}

String TDirectoryListBox::GetItemPath(int index) const {
    if (index < 0 || index >= int(FPaths.size())) return {};
    return FPaths[std::size_t(index)];
}

void TDirectoryListBox::Reread() {
    ReadDirectoryNames();
}

void TDirectoryListBox::ReadDirectoryNames() {
    std::vector<String> names;
    FPaths.clear();
    const TDosName split = SplitDosName(FDirectory);
    // A directory that cannot be split into drive and parts appears as one open entry under its
    // whole name.
    String path = split.Error == 0 ? DriveRootOf(split.Drive) : FDirectory;
    names.push_back(path);
    FPaths.push_back(path);
    if (split.Error == 0)
        for (const String& part : split.Parts) {
            const String spelled = FolderSpelling(path, part);
            path = JoinPath(path, spelled);
            names.push_back(spelled);
            FPaths.push_back(path);
        }
    // For C:\WORK\ART the entries so far are "C:\", "WORK" and "ART", so this is 3, and items from
    // index 3 on are subfolders. DrawItem tells the two kinds apart by it.
    FOpenLevels = int(names.size());
    TSearchRec rec;
    for (int r = FindFirst(JoinPath(FDirectory, "*.*"), faDirectory, rec);
         r == 0 && int(names.size()) < MaxItems; r = FindNext(rec)) {
        // faDirectory adds folders to the ordinary files a search finds and does not leave the
        // files out, so they are dropped here, as are the entries for the folder itself and its
        // parent.
        if (!(rec.Attr & faDirectory) || rec.Name == "." || rec.Name == "..") continue;
        names.push_back(rec.Name);
        FPaths.push_back(JoinPath(FDirectory, rec.Name));
    }
    FindClose(rec);
    Items()->SetLines(names);
    SetItemIndex(DirectoryIndex());
}

void TDirectoryListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // With a handler the inherited method takes over the cell, and none of the drawing below
    // happens.
    if (OnDrawItem) {
        TCustomListBox::DrawItem(index, rect, state);
        return;
    }
    const bool open = index < FOpenLevels;
    // With three open levels, items 0 to 2 are set in by 0, 8 and 16 pixels and the subfolders all
    // by 24, each on top of TextIndent.
    const int level = open ? index : FOpenLevels;
    DrawPictureAndName(Canvas(), rect, rect.Left + TextIndent + level * LevelIndent,
                       open ? FOpenPicture.get() : FClosedPicture.get(), Items()->Strings(index));
}

void TDirectoryListBox::OpenCurrent() {
    // GetItemPath returns a copy of the path; that matters, because SetDirectory clears FPaths
    // while it reads the new folder.
    if (ItemIndex() >= 0) SetDirectory(GetItemPath(ItemIndex()));
}

void TDirectoryListBox::DblClick() {
    TCustomListBox::DblClick();
    OpenCurrent();
}

void TDirectoryListBox::KeyPress(char& key) {
    TCustomListBox::KeyPress(key);
    // The inherited call comes first and takes the key by reference, so if it changes Enter to
    // something else, the folder stays closed.
    if (key == '\r') OpenCurrent();
}

void TDirectoryListBox::Change() {
    if (OnChange) OnChange(this);
}

// ---- TFileListBox ----

TFileListBox::TFileListBox(TComponent* owner) : TCustomListBox(owner), FFilePicture(FilePicture()) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(DefaultItemHeight);
    FDirectory = GetCurrentDir();
    ReadFileNames();
}

TFileListBox::~TFileListBox() = default;

const TClassInfo& TFileListBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        using F = TFileListBox;
        ClassBuilder<F, TCustomListBox> b("TFileListBox");
        PublishControl(b, ppAlign | ppColor | ppCtl3D | ppDragProps | ppEnabled | ppFont);
        b.Int("ItemHeight", &F::ItemHeight, &F::SetItemHeight, DefaultItemHeight);
        b.String("Mask", &F::Mask, &F::SetMask, DefaultMask);
        PublishControl(b, ppParentColor | ppParentCtl3D | ppParentFont | ppParentShowHint |
                              ppPopupMenu);
        b.Bool("ShowGlyphs", &F::ShowGlyphs, &F::SetShowGlyphs, DefaultShowGlyphs);
        PublishControl(b, ppShowHint | ppTabOrder | ppTabStop | ppVisible);
        b.Event("OnChange", &F::OnChange);
        PublishControl(b, ppOnClick | ppOnDblClick | ppDragEvents | ppKeyEvents | ppOnMouseDown |
                              ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TFileListBox::SetDirectory(const String& dir) {
    const String full = CheckedFolder(dir);
    // The same folder again is neither read nor reported; Reread is there to pick up changes on
    // the disk.
    if (full == FDirectory) return;
    FDirectory = full;
    ReadFileNames();
    Change();
}

void TFileListBox::SetMask(const String& mask) {
    const String m = ShortStr(mask);
    // Compared in the form in which it is stored, so an unchanged mask costs no search and no
    // OnChange.
    if (m == FMask) return;
    FMask = m;
    ReadFileNames();
    Change();
}

void TFileListBox::SetShowGlyphs(bool v) {
    if (v == FShowGlyphs) return;
    FShowGlyphs = v;
    Invalidate();
}

String TFileListBox::FileName() const {
    if (ItemIndex() < 0) return {};
    // The folder is always part of the result, so it can go back into SetFileName as it is.
    return JoinPath(FDirectory, Items()->Strings(ItemIndex()));
}

void TFileListBox::SetFileName(const String& name) {
    const String folder = ExtractFilePath(name);
    // The folder goes first, since changing it replaces the items that IndexOf searches. OnChange
    // for the new folder thus runs before the file is selected. A name without a folder is looked
    // up in the current one, and a name that is not listed leaves nothing selected.
    if (!folder.empty()) SetDirectory(folder);
    SetItemIndex(Items()->IndexOf(ExtractFileName(name)));
}

void TFileListBox::Reread() {
    ReadFileNames();
}

void TFileListBox::ReadFileNames() {
    std::vector<String> names;
    std::unordered_set<String> seen;
    // Several patterns may be given, separated by ";". A pattern is a name only: one with a
    // folder in it would list another folder than Directory.
    std::size_t start = 0;
    // With "*.BMP; *.ICO" the first round takes "*.BMP" and sets start to 6; the second takes "
    // *.ICO", trims it and sets start to 13, past the size of 12, which ends the loop. An empty
    // mask runs one round, finds an empty pattern and lists nothing.
    while (start <= FMask.size()) {
        std::size_t end = FMask.find(';', start);
        if (end == String::npos) end = FMask.size();
        String pattern = FMask.substr(start, end - start);
        start = end + 1;
        // A pattern of blanks only is erased whole here, as the search gives npos; on the next
        // line npos + 1 wraps to 0, which is harmless on an empty string.
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (pattern.empty() || pattern.find_first_of("\\/:") != String::npos) continue;
        TSearchRec rec;
        // All patterns add to the same names, so MaxItems limits the whole list and not each
        // pattern.
        for (int r = FindFirst(JoinPath(FDirectory, pattern), faReadOnly | faArchive, rec);
             r == 0 && int(names.size()) < MaxItems; r = FindNext(rec)) {
            if (rec.Attr & (faDirectory | faHidden | faSysFile | faVolumeID)) continue;
            // With "*.BMP;*.*" a bitmap is found twice; the second insert reports false and the
            // name stays at its first place.
            if (seen.insert(rec.Name).second) names.push_back(rec.Name);
        }
        FindClose(rec);
    }
    Items()->SetLines(names);
}

void TFileListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        TCustomListBox::DrawItem(index, rect, state);
        return;
    }
    // Without glyphs a null picture makes the name start at the indent itself.
    DrawPictureAndName(Canvas(), rect, rect.Left + TextIndent,
                       FShowGlyphs ? FFilePicture.get() : nullptr, Items()->Strings(index));
}

void TFileListBox::Click() {
    TCustomListBox::Click();
    // Comes after the inherited click. It runs on each click, even when the same item stays
    // selected.
    Change();
}

void TFileListBox::Change() {
    if (OnChange) OnChange(this);
}

} // namespace qx
