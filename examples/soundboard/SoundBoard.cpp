/*
 * Plays three sounds from buttons that share one handler, with a check box choosing whether
 * playing waits. The sound components come from the form description and keep their own flags, so
 * chkWaitClick changes how later PlayClick calls behave without the two handlers sharing a
 * variable.
 */
#include "SoundBoard.h"

#include "components/QxWAV.h"
#include "components/RegisterComponents.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"

namespace qx {

TfrmSoundBoard::TfrmSoundBoard(TComponent* owner) : TForm(owner) {
    // The wait mode is not set here, so until the check box is first clicked the sounds use the
    // flags they were loaded with.
    InitFromResource();
}

const TClassInfo& TfrmSoundBoard::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TfrmSoundBoard, TForm>("TfrmSoundBoard")
                                       .Field("wavKlick", &TfrmSoundBoard::wavKlick)
                                       .Field("wavGong", &TfrmSoundBoard::wavGong)
                                       .Field("wavSchritt", &TfrmSoundBoard::wavSchritt)
                                       .Field("btnKlick", &TfrmSoundBoard::btnKlick)
                                       .Field("btnGong", &TfrmSoundBoard::btnGong)
                                       .Field("btnSchritt", &TfrmSoundBoard::btnSchritt)
                                       .Field("chkWait", &TfrmSoundBoard::chkWait)
                                       .Field("btnBeep", &TfrmSoundBoard::btnBeep)
                                       .Field("btnClose", &TfrmSoundBoard::btnClose)
                                       .Method("PlayClick", &TfrmSoundBoard::PlayClick)
                                       .Method("chkWaitClick", &TfrmSoundBoard::chkWaitClick)
                                       .Method("btnBeepClick", &TfrmSoundBoard::btnBeepClick)
                                       .Build();
    return info;
}

void TfrmSoundBoard::PlayClick(TObject* Sender) {
    // The order must match the buttons' tags: 1 is wavKlick, 2 wavGong and 3 wavSchritt.
    TQxWAV* const sounds[] = {wavKlick, wavGong, wavSchritt};
    const Longint tag = static_cast<TComponent*>(Sender)->Tag();
    // Tag 2 picks sounds[1]; a tag outside 1 to 3, such as 0, plays nothing. With SYNC set,
    // SetPlay holds up this handler until the sound ends.
    if (tag >= 1 && tag <= 3) sounds[tag - 1]->SetPlay(true);
}

// SYNC makes Play return only at the sound's end; ASYNC plays on while the program runs.
void TfrmSoundBoard::chkWaitClick(TObject*) {
    const tFlags flags = chkWait->Checked() ? SYNC : ASYNC;
    // All three get the same flags, so the check box applies whichever button is pressed next.
    for (TQxWAV* w : {wavKlick, wavGong, wavSchritt})
        w->SetFlags(flags);
}

void TfrmSoundBoard::btnBeepClick(TObject*) {
    wavKlick->Beep();
}

int SoundBoardMain() {
    RegisterComponentClasses();
    // The form class must be registered before CreateForm loads its description.
    RegisterClasses({&TfrmSoundBoard::StaticClassInfo()});
    Application()->SetTitle("Klangbrett");
    TfrmSoundBoard* form = nullptr;
    Application()->CreateForm(form);
    Application()->Run();
    return 0;
}

} // namespace qx
