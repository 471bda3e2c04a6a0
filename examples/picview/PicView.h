#pragma once

// Unit PicView: a picture browser. A folder list and a file list share the left column, with a
// grab bar between them; the picture box beside them shows every bitmap of the chosen folder
// as a thumbnail with its name. A file chosen in either list shows its path below.

#include "ui/Form.h"

namespace qx {

class TBitBtn;
class TDirectoryListBox;
class TFileListBox;
class TGroupBox;
class TLabel;
class TQxGrabBar;
class TQxPicBox;

class TfrmPicView : public TForm {
public:
    explicit TfrmPicView(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TGroupBox* GroupBox1 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    TFileListBox* FileListBox1 = nullptr;
    TQxGrabBar* QxGrabBar1 = nullptr;
    TQxPicBox* QxPicBox1 = nullptr;
    TLabel* lblPath = nullptr;
    TBitBtn* btnClose = nullptr;

    void DirectoryListBox1Change(TObject* Sender);
    void FileListBox1Click(TObject* Sender);
    void QxPicBox1Click(TObject* Sender);

private:
    void ShowFolder();
};

// Registers the classes, creates the window in the current folder of drive C: and runs.
int PicViewMain();

} // namespace qx
