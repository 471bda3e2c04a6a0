#pragma once

// Unit GeneratedUnit: the form TfrmGenerated, designed with qx-designer.

#include "ui/Form.h"
// qx-designer: includes
#include "ui/ScrollBar.h"
// qx-designer: end

namespace qx {

// qx-designer: declarations
class TButton;
class TEdit;
class TScrollBar;
class TTimer;
// qx-designer: end

class TfrmGenerated : public TForm {
public:
    explicit TfrmGenerated(TComponent* owner);

    QX_DECLARE_CLASSINFO

    // qx-designer: fields
    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TTimer* Timer1 = nullptr;
    // qx-designer: end

    // qx-designer: handlers
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Button1Click(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char& Key);
    void ScrollBar1Scroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
    void Timer1Timer(TObject* Sender);
    // qx-designer: end
};

} // namespace qx
