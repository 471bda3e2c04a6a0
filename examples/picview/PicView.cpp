/*
 * Lets the user browse bitmaps by folder, by file name or by thumbnail. A folder change runs
 * ShowFolder, which gives the picture box a new search pattern and shows the folder's path. A
 * choice in the file list is carried over to the picture box, while a click on a thumbnail changes
 * just the path label.
 */
#include "PicView.h"

#include "components/QxGrabBar.h"
#include "components/QxPicBox.h"
#include "components/RegisterComponents.h"
#include "rtl/FileNames.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/FileCtrls.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Strings.h"

namespace qx {

TfrmPicView::TfrmPicView(TComponent* owner) : TForm(owner) {
    InitFromResource();
    // Must follow InitFromResource, which sets the controls it uses; it fills the picture box for
    // the starting folder.
    ShowFolder();
}

const TClassInfo& TfrmPicView::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TfrmPicView, TForm>("TfrmPicView")
            .Field("GroupBox1", &TfrmPicView::GroupBox1)
            .Field("DirectoryListBox1", &TfrmPicView::DirectoryListBox1)
            .Field("FileListBox1", &TfrmPicView::FileListBox1)
            .Field("QxGrabBar1", &TfrmPicView::QxGrabBar1)
            .Field("QxPicBox1", &TfrmPicView::QxPicBox1)
            .Field("lblPath", &TfrmPicView::lblPath)
            .Field("btnClose", &TfrmPicView::btnClose)
            .Method("DirectoryListBox1Change", &TfrmPicView::DirectoryListBox1Change)
            .Method("FileListBox1Click", &TfrmPicView::FileListBox1Click)
            .Method("QxPicBox1Click", &TfrmPicView::QxPicBox1Click)
            .Build();
    return info;
}

// The picture box lists the bitmaps of the folder list's folder.
void TfrmPicView::ShowFolder() {
    String dir = DirectoryListBox1->Directory();
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    QxPicBox1->SetPicPattern(dir + "*.BMP");
    lblPath->SetCaption(DirectoryListBox1->Directory());
}

void TfrmPicView::DirectoryListBox1Change(TObject*) {
    ShowFolder();
}

// The file chosen in the list is chosen in the picture box too.
void TfrmPicView::FileListBox1Click(TObject*) {
    const String path = FileListBox1->FileName();
    if (path.empty()) return;
    lblPath->SetCaption(path);
    const String name = ExtractFileName(path);
    TStrings* items = QxPicBox1->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (SameText(ExtractFileName(items->Strings(i)), name)) {
            QxPicBox1->SetItemIndex(i);
            break;
        }
}

void TfrmPicView::QxPicBox1Click(TObject*) {
    const int i = QxPicBox1->ItemIndex();
    // The index is negative when no picture is selected; the label then stays as it is.
    if (i >= 0) lblPath->SetCaption(QxPicBox1->Items()->Strings(i));
}

int PicViewMain() {
    RegisterComponentClasses();
    RegisterClasses({&TfrmPicView::StaticClassInfo()});
    Application()->SetTitle("Bildbetrachter");
    TfrmPicView* form = nullptr;
    Application()->CreateForm(form);
    Application()->Run();
    return 0;
}

} // namespace qx
