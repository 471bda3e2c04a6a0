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
    const auto* brush = dynamic_cast<const TBrush*>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    if (brush->FColor == FColor && brush->FStyle == FStyle) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
}

const TClassInfo* TBrush::ClassInfo() const {
    static const TClassInfo info = [] {
        TClassInfo i;
        i.Name = "TBrush";
        return i;
    }();
    return &info;
}

BrushDesc TBrush::Desc() const {
    return {ColorToRGB(FColor), FStyle == bsClear ? BrushStyle::Clear : BrushStyle::Solid};
}

} // namespace qx
