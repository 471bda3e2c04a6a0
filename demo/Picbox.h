#pragma once

// Unit Picbox: the picture demo window, with three picture list boxes showing one folder's
// bitmaps in three layouts, and the open dialog that chooses another folder.

#include "ui/Form.h"

namespace qx {

class TBitBtn;
class TGroupBox;
class TOpenDialog;
class TPanel;
class TQxPicBox;

class TfrmQxPicBox : public TForm {
public:
    explicit TfrmQxPicBox(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TPanel* ButtonPanel = nullptr;
    TBitBtn* OKBtn = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TQxPicBox* QxPicBox1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TQxPicBox* QxPicBox2 = nullptr;
    TQxPicBox* QxPicBox3 = nullptr;

    void BitBtn1Click(TObject* Sender);
    void QxPicBox1KeyPress(TObject* Sender, char& Key);
    void QxPicBox1DblClick(TObject* Sender);
    void QxPicBox2DblClick(TObject* Sender);
    void QxPicBox3DblClick(TObject* Sender);
};

} // namespace qx
