#include "components/QxGauge.h"

#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace qx {
namespace {

constexpr int FullPercent = 100;
// Frame pixels on both sides plus the slack the box layout leaves: Width = Boxes * box + 4.
constexpr int WidthSlack = 4;
// The boxes end this far above the bottom edge of the off-screen picture.
constexpr int BottomSlack = 3;

} // namespace

TQxGauge::TQxGauge(TComponent* owner) : TGraphicControl(owner) {
    // Opaque: Refresh paints at once into the parent's context, without erasing behind.
    SetControlStyle(ControlStyle() | csFramed | csOpaque);
    // The fields start at their defaults where they are declared; here only what acts.
    SetWidth(100);
    SetHeight(20);
}

const TClassInfo& TQxGauge::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TQxGauge, TGraphicControl> b("TQxGauge");
        PublishControl(b, ppAlign);
        // Boxes, BoxColor and Progress have no stored default: a description always has them.
        b.Int("Boxes", &TQxGauge::Boxes, &TQxGauge::SetBoxes)
            .Color("BoxColor", &TQxGauge::BoxColor, &TQxGauge::SetBoxColor);
        PublishControl(b, ppEnabled);
        b.Int("MinValue", &TQxGauge::MinValue, &TQxGauge::SetMinValue, DefaultMinValue)
            .Int("MaxValue", &TQxGauge::MaxValue, &TQxGauge::SetMaxValue, DefaultMaxValue);
        PublishControl(b, ppParentColor | ppParentShowHint);
        b.Int("Progress", &TQxGauge::Progress, &TQxGauge::SetProgress);
        PublishControl(b, ppShowHint | ppVisible);
        return b.Build();
    }();
    return info;
}

void TQxGauge::SetBoxes(Byte value) {
    if (value == FBoxes) return;
    FBoxes = value == 0 ? Byte(1) : value;
    Invalidate();
}

void TQxGauge::SetBoxColor(TColor value) {
    FBoxColor = value;
    Invalidate();
}

void TQxGauge::SetMinValue(Longint value) {
    if (value == FMinValue) return;
    FMinValue = value;
    Refresh();
}

void TQxGauge::SetMaxValue(Longint value) {
    if (value == FMaxValue) return;
    FMaxValue = value;
    Refresh();
}

void TQxGauge::SetProgress(Longint value) {
    // Compared before clamping: assigning the stored value again does nothing at all.
    if (value == FProgress) return;
    if (value < FMinValue) value = FMinValue;
    if (value > FMaxValue) value = FMaxValue;
    FProgress = value;
    // Only painting updates the drawn count.
    if (BoxCount(value) != FDrawnCount) Refresh();
}

void TQxGauge::AddProgress(Longint amount) {
    // Saturated, not wrapped: a step past the 32-bit range ends at its edge, where the setter
    // then clamps into MinValue..MaxValue as for any assignment.
    const std::int64_t sum = std::int64_t(FProgress) + amount;
    SetProgress(Longint(std::clamp<std::int64_t>(sum, std::numeric_limits<Longint>::min(),
                                                 std::numeric_limits<Longint>::max())));
}

Integer TQxGauge::Percentage(Longint value) const {
    // In 64 bits, so that the product and the span stay exact for any range.
    const std::int64_t span = std::int64_t(FMaxValue) - FMinValue;
    if (span == 0) return 0;
    const std::int64_t scaled = (std::int64_t(value) - FMinValue) * FullPercent;
    const double percent = std::trunc(double(scaled) / double(span));
    // A value outside the range (MinValue or MaxValue changed after it) shows no box or all.
    return Integer(std::clamp(percent, 0.0, double(FullPercent)));
}

Integer TQxGauge::BoxCount(Longint value) const {
    return Integer(Longint(Percentage(value)) * FBoxes / FullPercent);
}

void TQxGauge::WMPaint(TMessage& m) {
    TGraphicControl::WMPaint(m);
    FBoxWidth = Integer((Width() - WidthSlack) / FBoxes);
    if (FBoxes * FBoxWidth + WidthSlack != Width()) SetWidth(FBoxes * FBoxWidth + WidthSlack);
    FBoxBottom = Integer(Height() - BottomSlack);

    TCanvas* canvas = Canvas();
    TRect r = canvas->ClipRect();
    Frame3D(canvas, r, clGray, clWhite, 1);

    auto bitmap = std::make_unique<TBitmap>();
    // One pixel more each way than the area inside the frame: the copy scales it down.
    const int w = r.Right - r.Left + 1, h = r.Bottom - r.Top + 1;
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    TCanvas* bc = bitmap->Canvas();
    bc->Brush()->SetColor(BackgroundColor);
    bc->Brush()->SetStyle(bsSolid);
    bc->FillRect({0, 0, w, h});
    bc->Brush()->SetColor(Enabled() ? FBoxColor : DisabledBoxColor);

    FDrawnCount = BoxCount(FProgress);
    TRect box{r.Left, r.Top, FBoxWidth, FBoxBottom};
    for (Integer i = 0; i < FDrawnCount; ++i) {
        bc->FillRect(box);
        OffsetRect(box, FBoxWidth, 0);
    }
    canvas->CopyRect(r, bc, {0, 0, w, h});
}

} // namespace qx
