#pragma once

// Unit SoundBoard: three sounds, each shown as its waveform beside the button that plays it.
// A check box makes the buttons wait for the sound's end; "Piep" sounds the default sound.

#include "ui/Form.h"

namespace qx {

class TBitBtn;
class TButton;
class TCheckBox;
class TQxWAV;

class TfrmSoundBoard : public TForm {
public:
    explicit TfrmSoundBoard(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TQxWAV* wavKlick = nullptr;
    TQxWAV* wavGong = nullptr;
    TQxWAV* wavSchritt = nullptr;
    TButton* btnKlick = nullptr;
    TButton* btnGong = nullptr;
    TButton* btnSchritt = nullptr;
    TCheckBox* chkWait = nullptr;
    TButton* btnBeep = nullptr;
    TBitBtn* btnClose = nullptr;

    // The three play buttons share it: a button's Tag (1..3) names its sound.
    void PlayClick(TObject* Sender);
    void chkWaitClick(TObject* Sender);
    void btnBeepClick(TObject* Sender);
};

// Registers the classes, creates the window and runs; the sounds are files on drive C:.
int SoundBoardMain();

} // namespace qx
