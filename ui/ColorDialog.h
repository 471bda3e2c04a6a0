#pragma once

#include "gfx/Color.h"
#include "ui/Dialogs.h"

namespace qx {

// The modal colour dialog: the sixteen basic colours and the system colours as swatches, the
// chosen one framed, and its red, green and blue parts as numbers to edit. OK gives Color and
// True; Abbrechen, Escape and the close box give False and leave Color as it was. A system
// colour is kept as the system colour (clBtnFace), not as its present RGB value.
class TColorDialog : public TCommonDialog {
public:
    static constexpr TColor DefaultColor = clBlack;

    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;

    QX_DECLARE_CLASSINFO

    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; }

    bool Execute();

private:
    class TColorForm;

    TColor FColor = DefaultColor;
};

} // namespace qx
