/*
 * Shows one folder's bitmaps in three picture boxes and reports the entry the user picks. The open
 * dialog supplies a file name, its folder becomes a search pattern, and that one pattern goes to
 * the three boxes, which keeps their contents alike. Each box has its own selection, so its
 * handlers ask that box for the text to show.
 */
#include "demo/Picbox.h"

#include "components/QxPicBox.h"
#include "rtl/FileNames.h"
#include "ui/BitBtn.h"
#include "ui/Dialogs.h"
#include "ui/GroupBox.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"

namespace qx {

namespace {
constexpr char CarriageReturn = 13;
}

TfrmQxPicBox::TfrmQxPicBox(TComponent* owner) : TForm(owner) {
    InitFromResource();
}

const TClassInfo& TfrmQxPicBox::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TfrmQxPicBox, TForm>("TfrmQxPicBox")
            .Field("ButtonPanel", &TfrmQxPicBox::ButtonPanel)
            .Field("OKBtn", &TfrmQxPicBox::OKBtn)
            .Field("OpenDialog1", &TfrmQxPicBox::OpenDialog1)
            .Field("GroupBox2", &TfrmQxPicBox::GroupBox2)
            .Field("QxPicBox1", &TfrmQxPicBox::QxPicBox1)
            .Field("BitBtn1", &TfrmQxPicBox::BitBtn1)
            .Field("QxPicBox2", &TfrmQxPicBox::QxPicBox2)
            .Field("QxPicBox3", &TfrmQxPicBox::QxPicBox3)
            .Method("BitBtn1Click", &TfrmQxPicBox::BitBtn1Click)
            .Method("QxPicBox1KeyPress", &TfrmQxPicBox::QxPicBox1KeyPress)
            .Method("QxPicBox1DblClick", &TfrmQxPicBox::QxPicBox1DblClick)
            .Method("QxPicBox2DblClick", &TfrmQxPicBox::QxPicBox2DblClick)
            .Method("QxPicBox3DblClick", &TfrmQxPicBox::QxPicBox3DblClick)
            .Build();
    return info;
}

// Only the chosen file's folder counts: all three boxes list its bitmaps.
void TfrmQxPicBox::BitBtn1Click(TObject*) {
    // A cancelled dialog leaves the boxes with the pattern they had.
    if (!OpenDialog1->Execute()) return;
    // ExtractFilePath keeps the trailing backslash, so the mask can follow directly: C:\PICS\A.BMP
    // becomes C:\PICS\*.BMP.
    String pattern = ExtractFilePath(OpenDialog1->FileName()) + "*.BMP";
    QxPicBox1->SetPicPattern(pattern);
    QxPicBox2->SetPicPattern(pattern);
    QxPicBox3->SetPicPattern(pattern);
}

void TfrmQxPicBox::QxPicBox1KeyPress(TObject*, char& Key) {
    // Enter does what a double click does. Key comes by reference but is only read here, so the
    // key press goes on unchanged.
    if (Key == CarriageReturn) ShowMessage(QxPicBox1->Items()->Strings(QxPicBox1->ItemIndex()));
}

void TfrmQxPicBox::QxPicBox1DblClick(TObject*) {
    ShowMessage(QxPicBox1->Items()->Strings(QxPicBox1->ItemIndex()));
}

void TfrmQxPicBox::QxPicBox2DblClick(TObject*) {
    ShowMessage(QxPicBox2->Items()->Strings(QxPicBox2->ItemIndex()));
}

void TfrmQxPicBox::QxPicBox3DblClick(TObject*) {
    ShowMessage(QxPicBox3->Items()->Strings(QxPicBox3->ItemIndex()));
}

} // namespace qx
