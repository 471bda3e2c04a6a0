#pragma once

// Unit Hello: a window of a program of its own, described by hello.dfm.in. A button advances the
// gauge, a two-state button lets a timer advance it once a second, a panel shows the time.

#include "ui/Form.h"

namespace qx {

class TBitBtn;
class TLabel;
class TMemo;
class TQx3dLabel;
class TQxBiBtn;
class TQxGauge;
class TQxPanel;
class TTimer;

class TfrmHello : public TForm {
public:
    // How far one step advances the gauge, in its units (0..100).
    static constexpr Longint Step = 5;

    explicit TfrmHello(TComponent* owner);

    QX_DECLARE_CLASSINFO

    // Published fields: the form reader sets each to the component of the same name.
    TQx3dLabel* lblTitle = nullptr;
    TQxPanel* panClock = nullptr;
    TQxGauge* gauProgress = nullptr;
    TLabel* lblProgress = nullptr;
    TBitBtn* btnStep = nullptr;
    TQxBiBtn* biAuto = nullptr;
    TMemo* memInfo = nullptr;
    TBitBtn* btnClose = nullptr;
    TTimer* tmrAuto = nullptr;

    // Published methods: the description binds events to them by name.
    void btnStepClick(TObject* Sender);
    void biAutoClick(TObject* Sender);
};

// Registers the classes hello.dfm.in names, creates the window and runs until it closes.
int HelloMain();

} // namespace qx
