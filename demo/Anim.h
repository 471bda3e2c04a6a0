#pragma once

// Unit Anim: the animation demo window, with the walking figure that plays its sound on two
// frames, the traffic light that sets the figure's speed, and the running dog.

#include "ui/Form.h"

namespace qx {

class TBitBtn;
class TCheckBox;
class TGroupBox;
class TLabel;
class TMemo;
class TPanel;
class TQxAnimate;
class TQxWAV;
class TScrollBar;

class TfrmQxAnim : public TForm {
public:
    explicit TfrmQxAnim(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TQxWAV* QxWAV1 = nullptr;
    TPanel* ButtonPanel = nullptr;
    TBitBtn* OKBtn = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TQxAnimate* QxAnimate2 = nullptr;
    TQxAnimate* QxAnimate3 = nullptr;
    TLabel* Label2 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TQxAnimate* QxAnimate1 = nullptr;
    TScrollBar* scrInterval = nullptr;
    TPanel* panInterval = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TPanel* Panel1 = nullptr;
    TMemo* Memo1 = nullptr;

    void QxAnimate1ChangePic(TObject* Sender);
    void scrIntervalChange(TObject* Sender);
    void QxAnimate2Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
};

} // namespace qx
