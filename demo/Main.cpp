/*
 * Opens the demo windows from the main window's buttons. The three click handlers differ in the
 * window class alone and share one template, which builds the window, runs it modally and destroys
 * it before the handler returns. Nothing of a demo window's state therefore survives to its next
 * opening.
 */
#include "demo/Main.h"

#include "demo/Anim.h"
#include "demo/Extra.h"
#include "demo/Picbox.h"

#include "components/QxPanel.h"
#include "components/Qxbibtn.h"
#include "ui/BitBtn.h"
#include "ui/GroupBox.h"

#include <memory>

namespace qx {

// Null until VaruzevMain passes it to CreateForm, so code that runs earlier must not use it.
TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(TComponent* owner) : TForm(owner) {
    InitFromResource();
}

const TClassInfo& TfrmMain::StaticClassInfo() {
    // The strings are the names a form description uses for its controls and events. Renaming a
    // member in C++ is harmless, but a changed string must change in the description too.
    static const TClassInfo info = ClassBuilder<TfrmMain, TForm>("TfrmMain")
                                       .Field("btnQxAnim", &TfrmMain::btnQxAnim)
                                       .Field("BitBtn1", &TfrmMain::BitBtn1)
                                       .Field("GroupBox1", &TfrmMain::GroupBox1)
                                       .Field("GroupBox2", &TfrmMain::GroupBox2)
                                       .Field("QxBiBtn1", &TfrmMain::QxBiBtn1)
                                       .Field("btnQxPicClip", &TfrmMain::btnQxPicClip)
                                       .Field("QxPanel1", &TfrmMain::QxPanel1)
                                       .Field("QxPanel2", &TfrmMain::QxPanel2)
                                       .Field("btnSonstiges", &TfrmMain::btnSonstiges)
                                       .Field("btnONOFF", &TfrmMain::btnONOFF)
                                       .Method("btnQxAnimClick", &TfrmMain::btnQxAnimClick)
                                       .Method("btnQxPicClipClick", &TfrmMain::btnQxPicClipClick)
                                       .Method("btnSonstigesClick", &TfrmMain::btnSonstigesClick)
                                       .Build();
    return info;
}

namespace {

// Each demo window is made anew from its description, owned by the main window, shown modally
// and freed when it closes, also when showing it fails.
template <class TWindow> void ShowDemoWindow(TfrmMain* owner) {
    std::unique_ptr<TWindow> window(new TWindow(owner));
    // The call has to be modal: it returns when the window closes, and only then does the pointer
    // go out of scope. A call that returned at once would destroy the window as soon as it
    // appeared.
    window->ShowModal();
}

} // namespace

void TfrmMain::btnQxAnimClick(TObject*) {
    ShowDemoWindow<TfrmQxAnim>(this);
}
void TfrmMain::btnSonstigesClick(TObject*) {
    ShowDemoWindow<TfrmSonstiges>(this);
}

void TfrmMain::btnQxPicClipClick(TObject*) {
    ShowDemoWindow<TfrmQxPicBox>(this);
}

} // namespace qx
