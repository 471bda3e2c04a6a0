/*
 * Keeps a gauge and a scroll bar in step. Moving the bar sets the gauge directly, while the button
 * steps the gauge first and then moves the bar to match, so both ways end with the two showing one
 * value. The folder list, file list and grab bar have no handlers here.
 */
#include "demo/Extra.h"

#include "components/Qx3dlbl.h"
#include "components/QxGauge.h"
#include "components/QxGrabBar.h"
#include "ui/FileCtrls.h"
#include "ui/GroupBox.h"
#include "ui/ScrollBar.h"
#include "ui/SpeedButton.h"

namespace qx {

TfrmSonstiges::TfrmSonstiges(TComponent* owner) : TForm(owner) {
    InitFromResource();
}

const TClassInfo& TfrmSonstiges::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TfrmSonstiges, TForm>("TfrmSonstiges")
            .Field("GroupBox1", &TfrmSonstiges::GroupBox1)
            .Field("QxGauge1", &TfrmSonstiges::QxGauge1)
            .Field("Qx3dLabel1", &TfrmSonstiges::Qx3dLabel1)
            .Field("ScrollBar1", &TfrmSonstiges::ScrollBar1)
            .Field("SpeedButton1", &TfrmSonstiges::SpeedButton1)
            .Field("GroupBox2", &TfrmSonstiges::GroupBox2)
            .Field("DirectoryListBox1", &TfrmSonstiges::DirectoryListBox1)
            .Field("FileListBox1", &TfrmSonstiges::FileListBox1)
            .Field("QxGrabBar1", &TfrmSonstiges::QxGrabBar1)
            .Method("ScrollBar1Change", &TfrmSonstiges::ScrollBar1Change)
            .Method("SpeedButton1Click", &TfrmSonstiges::SpeedButton1Click)
            .Build();
    return info;
}

void TfrmSonstiges::ScrollBar1Change(TObject*) {
    QxGauge1->SetProgress(ScrollBar1->Position());
}

// The scroll bar follows the gauge; its change event then gives the gauge the value it has.
void TfrmSonstiges::SpeedButton1Click(TObject*) {
    QxGauge1->AddProgress(10);
    // Progress is read back after the step, not worked out as the bar's old position plus 10, so
    // the bar takes whatever value the gauge ended up with.
    ScrollBar1->SetPosition(Integer(QxGauge1->Progress()));
}

} // namespace qx
