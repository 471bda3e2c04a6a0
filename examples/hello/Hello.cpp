/*
 * Steps a gauge by click or by timer and keeps a label in step with it. The form's constructor
 * loads the description, which fills the published fields and binds the handlers through the class
 * info table. After that the controls hold the state: each step reads the gauge's position and
 * writes the next one back.
 */
#include "Hello.h"

#include "components/Qx3dlbl.h"
#include "components/QxGauge.h"
#include "components/QxPanel.h"
#include "components/Qxbibtn.h"
#include "components/RegisterComponents.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Timer.h"

namespace qx {

// The description is the resource FORM "TFRMHELLO" (qx_add_resources in CMakeLists.txt).
TfrmHello::TfrmHello(TComponent* owner) : TForm(owner) {
    // The fields are null until this call, and the handlers use them unchecked.
    InitFromResource();
}

const TClassInfo& TfrmHello::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TfrmHello, TForm>("TfrmHello")
                                       .Field("lblTitle", &TfrmHello::lblTitle)
                                       .Field("panClock", &TfrmHello::panClock)
                                       .Field("gauProgress", &TfrmHello::gauProgress)
                                       .Field("lblProgress", &TfrmHello::lblProgress)
                                       .Field("btnStep", &TfrmHello::btnStep)
                                       .Field("biAuto", &TfrmHello::biAuto)
                                       .Field("memInfo", &TfrmHello::memInfo)
                                       .Field("btnClose", &TfrmHello::btnClose)
                                       .Field("tmrAuto", &TfrmHello::tmrAuto)
                                       .Method("btnStepClick", &TfrmHello::btnStepClick)
                                       .Method("biAutoClick", &TfrmHello::biAutoClick)
                                       .Build();
    return info;
}

// The button's OnClick and the timer's OnTimer: one step, back to the start after the end.
void TfrmHello::btnStepClick(TObject*) {
    // With a range of 0 to 100, 95 steps to 100; the step after that gives 105, which is past the
    // end, so the gauge returns to 0.
    Longint next = gauProgress->Progress() + Step;
    if (next > gauProgress->MaxValue()) next = gauProgress->MinValue();
    gauProgress->SetProgress(next);
    // The raw position is a percentage only while the range is 0 to 100.
    lblProgress->SetCaption(IntToStr(next) + " %");
}

void TfrmHello::biAutoClick(TObject*) {
    tmrAuto->SetEnabled(biAuto->Value());
}

int HelloMain() {
    // Both registrations precede CreateForm, whose form reader finds classes by name.
    RegisterComponentClasses();
    RegisterClasses({&TfrmHello::StaticClassInfo()});
    Application()->SetTitle("Hallo");
    TfrmHello* form = nullptr;
    Application()->CreateForm(form);
    Application()->Run();
    return 0;
}

} // namespace qx
