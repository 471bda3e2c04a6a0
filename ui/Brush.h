/*
 * Describes a fill by colour and style, solid white until set; Desc turns the pair into the form a
 * device context takes.
 */
#pragma once

#include "gfx/DeviceContext.h"
#include "ui/ClassInfoMacro.h"
#include "ui/GraphicsObject.h"

namespace qx {

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    static constexpr TColor DefaultColor = clWhite;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);

    void Assign(const TPersistent* source) override;
    QX_DECLARE_CLASSINFO

    // What a device context fills with, the colour resolved.
    BrushDesc Desc() const;

private:
    // Kept as given, possibly a system colour; only Desc resolves it.
    TColor FColor = DefaultColor;
    TBrushStyle FStyle = bsSolid;
};

} // namespace qx
