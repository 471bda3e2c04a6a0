#pragma once

#include "rtl/Types.h"
#include "ui/GraphicControl.h"

namespace qx {

// A progress gauge of Boxes equal boxes in a sunken frame: Progress between MinValue and
// MaxValue fills a proportional number of them from the left. It repaints on a Progress change
// only when the number of filled boxes changes, and keeps its width a whole number of boxes.
class TQxGauge : public TGraphicControl {
public:
    static constexpr Longint DefaultMinValue = 0;
    static constexpr Longint DefaultMaxValue = 100;
    static constexpr Byte DefaultBoxes = 10;
    static constexpr TColor DefaultBoxColor = clNavy;
    // The colour of the filled boxes while the gauge is disabled.
    static constexpr TColor DisabledBoxColor = clGray;
    static constexpr TColor BackgroundColor = clSilver;

    explicit TQxGauge(TComponent* owner);

    QX_DECLARE_CLASSINFO

    Byte Boxes() const { return FBoxes; }
    void SetBoxes(Byte value);
    TColor BoxColor() const { return FBoxColor; }
    void SetBoxColor(TColor value);
    Longint MinValue() const { return FMinValue; }
    void SetMinValue(Longint value);
    Longint MaxValue() const { return FMaxValue; }
    void SetMaxValue(Longint value);
    Longint Progress() const { return FProgress; }
    void SetProgress(Longint value);
    void AddProgress(Longint amount);

    // Filled boxes for a value: its whole percentage of the range, then that share of the
    // boxes, both truncated. Always within 0..Boxes, for any range and any value.
    Integer BoxCount(Longint value) const;
    // The count of the last paint; -1 before the first.
    Integer DrawnCount() const { return FDrawnCount; }

protected:
    void WMPaint(TMessage& m) override;

private:
    Integer Percentage(Longint value) const;

    Longint FMinValue = DefaultMinValue;
    Longint FMaxValue = DefaultMaxValue;
    Longint FProgress = 0;
    Byte FBoxes = DefaultBoxes;
    TColor FBoxColor = DefaultBoxColor;
    Integer FBoxWidth = 0;
    Integer FBoxBottom = 0;
    Integer FDrawnCount = -1;
};

} // namespace qx
