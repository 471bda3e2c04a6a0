#pragma once

// Unit Main: the demo's main window, with the clock and resource panels, the two two-state
// buttons, and the buttons that open the demo windows.

#include "ui/Form.h"

namespace qx {

class TBitBtn;
class TGroupBox;
class TQxBiBtn;
class TQxPanel;

class TfrmMain : public TForm {
public:
    explicit TfrmMain(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TBitBtn* btnQxAnim = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TQxBiBtn* QxBiBtn1 = nullptr;
    TBitBtn* btnQxPicClip = nullptr;
    TQxPanel* QxPanel1 = nullptr;
    TQxPanel* QxPanel2 = nullptr;
    TBitBtn* btnSonstiges = nullptr;
    TQxBiBtn* btnONOFF = nullptr;

    void btnQxAnimClick(TObject* Sender);
    void btnQxPicClipClick(TObject* Sender);
    void btnSonstigesClick(TObject* Sender);
};

extern TfrmMain* frmMain;

} // namespace qx
