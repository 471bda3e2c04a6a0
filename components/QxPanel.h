#pragma once

#include "ui/Panel.h"

#include <cstdint>

namespace qx {

class TTimer;

// What the panel writes into its caption at each tick.
enum TStyle { sTime, sResShort, sResLong };

// A panel that shows the time of day or the free system resources, rewritten once a second
// by a timer it owns.
class TQxPanel : public TPanel {
public:
    explicit TQxPanel(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TStyle Style() const { return FStyle; }
    // Only stored: the new style shows at the next tick.
    void SetStyle(TStyle style) { FStyle = style; }

protected:
    // A tick changes the caption only: its line is repainted, not the bevels.
    void CMTextChanged(TMessage&) override { InvalidateCaption(); }

private:
    void Tick(TObject* Sender);

    TStyle FStyle = sTime;
    TTimer* FTimer = nullptr;
};

} // namespace qx
