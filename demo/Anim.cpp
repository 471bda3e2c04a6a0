/*
 * Runs the animation window by events: the controls come from the form description, and the names
 * published in StaticClassInfo tie them and the handlers to this class. The traffic light's
 * current frame is the shared state. It decides which interval the walker gets, both when the
 * light is clicked and when the scroll bar moves, while the dog follows the scroll bar alone.
 */
#include "demo/Anim.h"

#include "components/QxAnim.h"
#include "components/QxWAV.h"
#include "rtl/Strings.h"
#include "ui/BitBtn.h"
#include "ui/CheckBox.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/ScrollBar.h"
#include "win/Sound.h"

namespace qx {

namespace {
// The traffic light's frames.
constexpr Integer LightGreen = 0;
constexpr Integer LightRed = 2;
// "Zeitlupe": the walker's interval under a yellow light.
constexpr Integer SlowMotionInterval = 500;
} // namespace

TfrmQxAnim::TfrmQxAnim(TComponent* owner) : TForm(owner) {
    InitFromResource();
}

const TClassInfo& TfrmQxAnim::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TfrmQxAnim, TForm>("TfrmQxAnim")
            .Field("QxWAV1", &TfrmQxAnim::QxWAV1)
            .Field("ButtonPanel", &TfrmQxAnim::ButtonPanel)
            .Field("OKBtn", &TfrmQxAnim::OKBtn)
            .Field("GroupBox1", &TfrmQxAnim::GroupBox1)
            .Field("Label1", &TfrmQxAnim::Label1)
            .Field("QxAnimate2", &TfrmQxAnim::QxAnimate2)
            .Field("QxAnimate3", &TfrmQxAnim::QxAnimate3)
            .Field("Label2", &TfrmQxAnim::Label2)
            .Field("GroupBox2", &TfrmQxAnim::GroupBox2)
            .Field("QxAnimate1", &TfrmQxAnim::QxAnimate1)
            .Field("scrInterval", &TfrmQxAnim::scrInterval)
            .Field("panInterval", &TfrmQxAnim::panInterval)
            .Field("CheckBox1", &TfrmQxAnim::CheckBox1)
            .Field("Panel1", &TfrmQxAnim::Panel1)
            .Field("Memo1", &TfrmQxAnim::Memo1)
            .Method("QxAnimate1ChangePic", &TfrmQxAnim::QxAnimate1ChangePic)
            .Method("scrIntervalChange", &TfrmQxAnim::scrIntervalChange)
            .Method("QxAnimate2Click", &TfrmQxAnim::QxAnimate2Click)
            .Method("CheckBox1Click", &TfrmQxAnim::CheckBox1Click)
            .Build();
    return info;
}

// The walker's steps sound at frames 3 and 8, through both ways the WAV control plays.
void TfrmQxAnim::QxAnimate1ChangePic(TObject*) {
    // SND_ASYNC asks for the sound to play in the background, so the walker's next frames need not
    // wait for it to end.
    if (QxAnimate1->AktPic() == 3) QxWAV1->PlayWAV("Walk.WAV", SND_ASYNC);
    if (QxAnimate1->AktPic() == 8) QxWAV1->SetPlay(true);
}

void TfrmQxAnim::scrIntervalChange(TObject*) {
    panInterval->SetCaption(IntToStr(scrInterval->Position()));
    // Under red or yellow the walker keeps the interval the light gave it; setting it here would
    // overwrite the 0 of red. A position chosen meanwhile still counts, since the click that
    // brings back green reads the scroll bar again.
    if (QxAnimate2->AktPic() == LightGreen) QxAnimate1->SetInterval(scrInterval->Position());
    QxAnimate3->SetInterval(scrInterval->Position());
}

void TfrmQxAnim::QxAnimate2Click(TObject*) {
    QxAnimate2->SetAktPic(Integer(QxAnimate2->AktPic() + 1));
    // The frame is read back, not computed, so the switch acts on the one the control really took.
    // A click at frame 0 gives 1 and the walker's interval becomes 500; the next gives 2 and
    // interval 0.
    switch (QxAnimate2->AktPic()) {
    case LightRed: QxAnimate1->SetInterval(0); break;
    case LightGreen: QxAnimate1->SetInterval(scrInterval->Position()); break;
    default: QxAnimate1->SetInterval(SlowMotionInterval); break;
    }
}

void TfrmQxAnim::CheckBox1Click(TObject*) {
    QxAnimate1->SetReversePlay(CheckBox1->Checked());
    QxAnimate3->SetReversePlay(CheckBox1->Checked());
}

} // namespace qx
