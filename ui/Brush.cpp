/*
 * Holds a fill's colour and style and reports real changes through Changed.
 */
#include "ui/Brush.h"

#include "ui/ClassRegistry.h"

namespace qx {

void TBrush::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TBrush::Assign(const TPersistent* source) {
    // A null source also fails the cast, so the base class handles it along with foreign types.
    const auto* brush = dynamic_cast<const TBrush*>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    // Both fields are in place before the single Changed call, and an equal source reports
    // nothing.
    if (brush->FColor == FColor && brush->FStyle == FStyle) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
}

// The published properties, as form descriptions name them.
const TClassInfo& TBrush::StaticClassInfo() {
    // The style names stand in the order of TBrushStyle.
    static const TClassInfo info =
        ClassBuilder<TBrush>("TBrush")
            .Color("Color", &TBrush::Color, &TBrush::SetColor, DefaultColor)
            .Enum("Style", &TBrush::Style, &TBrush::SetStyle, {"bsSolid", "bsClear"}, bsSolid)
            .Build();
    return info;
}

BrushDesc TBrush::Desc() const {
    return {ColorToRGB(FColor), FStyle == bsClear ? BrushStyle::Clear : BrushStyle::Solid};
}

} // namespace qx
