/*
 * A form class with its constructor, its class table and empty event handlers. The unit writer's
 * tests compare this text with what the writer makes of the same form, and also query the compiled
 * table, so both have to change together.
 */
#include "GeneratedUnit.h"

// qx-designer: includes
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/ScrollBar.h"
#include "ui/Timer.h"
// qx-designer: end

namespace qx {

TfrmGenerated::TfrmGenerated(TComponent* owner) : TForm(owner) {
    InitFromResource();
}

// qx-designer: class info
const TClassInfo& TfrmGenerated::StaticClassInfo() {
    // Built on the first call and then shared, so the address identifies the class.
    static const TClassInfo info =
        ClassBuilder<TfrmGenerated, TForm>("TfrmGenerated")
            .Field("Button1", &TfrmGenerated::Button1)
            .Field("Edit1", &TfrmGenerated::Edit1)
            .Field("ScrollBar1", &TfrmGenerated::ScrollBar1)
            .Field("Timer1", &TfrmGenerated::Timer1)
            .Method("FormClose", &TfrmGenerated::FormClose)
            .Method("Button1Click", &TfrmGenerated::Button1Click)
            .Method("Edit1KeyPress", &TfrmGenerated::Edit1KeyPress)
            .Method("ScrollBar1Scroll", &TfrmGenerated::ScrollBar1Scroll)
            .Method("Timer1Timer", &TfrmGenerated::Timer1Timer)
            .Build();
    return info;
}
// qx-designer: end

void TfrmGenerated::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {}

// Serves the OnClick of both Button1 and Edit1, yet has one body and one table entry.
void TfrmGenerated::Button1Click(TObject* /*Sender*/) {}

void TfrmGenerated::Edit1KeyPress(TObject* /*Sender*/, char& /*Key*/) {}

void TfrmGenerated::ScrollBar1Scroll(TObject* /*Sender*/, TScrollCode /*ScrollCode*/,
                                     Integer& /*ScrollPos*/) {}

void TfrmGenerated::Timer1Timer(TObject* /*Sender*/) {}

} // namespace qx
