#pragma once

// Unit Extra: the miscellaneous demo window, with the 3D label, the segment gauge driven by a
// scroll bar and a button, and the grab bar between a folder list and a file list.

#include "ui/Form.h"

namespace qx {

class TDirectoryListBox;
class TFileListBox;
class TGroupBox;
class TQx3dLabel;
class TQxGauge;
class TQxGrabBar;
class TScrollBar;
class TSpeedButton;

class TfrmSonstiges : public TForm {
public:
    explicit TfrmSonstiges(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TGroupBox* GroupBox1 = nullptr;
    TQxGauge* QxGauge1 = nullptr;
    TQx3dLabel* Qx3dLabel1 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    TFileListBox* FileListBox1 = nullptr;
    TQxGrabBar* QxGrabBar1 = nullptr;

    void ScrollBar1Change(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
};

} // namespace qx
