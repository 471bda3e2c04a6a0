#pragma once

#include "ui/ListBox.h"

#include <memory>
#include <vector>

namespace qx {

class TBitmap;
class TFileListBox;

// The folders of one drive as a tree cut down to one branch: the path from the drive's root to
// Directory, each level indented under an open folder, then Directory's subfolders under
// closed folders in the order the disk gives them. A double click or Enter on an item makes
// it the Directory. Directory belongs to the list: the program's current folder is left as it
// is; it starts as the current folder.
class TDirectoryListBox : public TCustomListBox {
public:
    static constexpr int DefaultItemHeight = 16;

    explicit TDirectoryListBox(TComponent* owner);
    ~TDirectoryListBox() override;

    QX_DECLARE_CLASSINFO

    // "C:\DEVKIT"; the root is "C:\". A folder that does not exist raises EInOutError (3).
    const String& Directory() const { return FDirectory; }
    void SetDirectory(const String& dir);
    // The file list that follows Directory; none by default.
    TFileListBox* FileList() const { return FFileList; }
    void SetFileList(TFileListBox* list);
    // The full path of an item.
    String GetItemPath(int index) const;
    // The item of Directory itself.
    int DirectoryIndex() const { return FOpenLevels - 1; }
    // Reads the subfolders again.
    void Reread();

    TNotifyEvent OnChange;

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void DblClick() override;
    void KeyPress(char& key) override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void Change();

private:
    void ReadDirectoryNames();
    void OpenCurrent();

    String FDirectory;
    TFileListBox* FFileList = nullptr;
    std::vector<String> FPaths; // per item
    int FOpenLevels = 0;        // items of the path, root included
    std::unique_ptr<TBitmap> FOpenPicture;
    std::unique_ptr<TBitmap> FClosedPicture;
};

// The names of the normal files of one folder that match Mask (read-only files included;
// folders, hidden and system files left out), in the order the disk gives them.
class TFileListBox : public TCustomListBox {
public:
    static constexpr int DefaultItemHeight = 16;
    static constexpr bool DefaultShowGlyphs = false;
    static constexpr const char* DefaultMask = "*.*";

    explicit TFileListBox(TComponent* owner);
    ~TFileListBox() override;

    QX_DECLARE_CLASSINFO

    // Starts as the current folder. A folder that does not exist raises EInOutError (3).
    const String& Directory() const { return FDirectory; }
    void SetDirectory(const String& dir);
    const String& Mask() const { return FMask; }
    void SetMask(const String& mask);
    bool ShowGlyphs() const { return FShowGlyphs; }
    void SetShowGlyphs(bool v);
    // The selected file's full path, empty without a selection. Setting a name selects it;
    // a name with a folder makes that folder the Directory first.
    String FileName() const;
    void SetFileName(const String& name);
    // Reads the folder again.
    void Reread();

    TNotifyEvent OnChange;

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void Click() override;
    virtual void Change();

private:
    void ReadFileNames();

    String FDirectory;
    String FMask = DefaultMask;
    bool FShowGlyphs = DefaultShowGlyphs;
    std::unique_ptr<TBitmap> FFilePicture;
};

} // namespace qx
