/*
 * Keeps a pen's colour, width, style and mode and translates them into a PenDesc. The setters and
 * Assign call Changed only when a value differs, and only after storing it, so code reached from
 * there reads the new state. StaticClassInfo publishes the same four properties through those
 * setters, so values set by way of the table follow the same rules.
 */
#include "ui/Pen.h"

#include "ui/ClassRegistry.h"

namespace qx {

void TPen::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // A negative width is ignored but zero is accepted: from width 1, SetWidth(-2) leaves 1 and
    // SetWidth(0) stores 0.
    if (width < 0 || width == FWidth) return;
    FWidth = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TPen::SetMode(TPenMode mode) {
    if (mode == FMode) return;
    FMode = mode;
    Changed();
}

void TPen::Assign(const TPersistent* source) {
    const auto* pen = dynamic_cast<const TPen*>(source);
    // A null source fails the cast too, so it goes to the base class like an object that is no
    // pen.
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    if (pen->FColor == FColor && pen->FWidth == FWidth && pen->FStyle == FStyle &&
        pen->FMode == FMode)
        return;
    // Copied straight into the fields, not through the setters, so a source that differs in all
    // four reports one change instead of four.
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    Changed();
}

// The published properties, as form descriptions name them.
const TClassInfo& TPen::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TPen>("TPen")
            .Color("Color", &TPen::Color, &TPen::SetColor, DefaultColor)
            .Enum("Mode", &TPen::Mode, &TPen::SetMode,
                  {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmXor", "pmNotXor"}, pmCopy)
            .Enum("Style", &TPen::Style, &TPen::SetStyle,
                  {"psSolid", "psDash", "psDot", "psDashDot", "psClear", "psInsideFrame"}, psSolid)
            .Int("Width", &TPen::Width, &TPen::SetWidth, DefaultWidth)
            .Build();
    return info;
}

PenDesc TPen::Desc() const {
    PenDesc d;
    d.Color = ColorToRGB(FColor);
    d.Width = FWidth;
    // Translated case by case, not cast, so the two enumerations need not share their order.
    switch (FStyle) {
    case psSolid: d.Style = PenStyle::Solid; break;
    case psDash: d.Style = PenStyle::Dash; break;
    case psDot: d.Style = PenStyle::Dot; break;
    case psDashDot: d.Style = PenStyle::DashDot; break;
    case psClear: d.Style = PenStyle::Clear; break;
    case psInsideFrame: d.Style = PenStyle::InsideFrame; break;
    }
    switch (FMode) {
    case pmBlack: d.Mode = PenMode::Black; break;
    case pmWhite: d.Mode = PenMode::White; break;
    case pmNop: d.Mode = PenMode::Nop; break;
    case pmNot: d.Mode = PenMode::Not; break;
    case pmCopy: d.Mode = PenMode::Copy; break;
    case pmXor: d.Mode = PenMode::Xor; break;
    case pmNotXor: d.Mode = PenMode::NotXor; break;
    }
    return d;
}

} // namespace qx
