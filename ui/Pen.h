/*
 * Holds the four settings a line is drawn with and hands them to a device context as one PenDesc.
 * The getters read the fields directly, while changes go through the setters or Assign.
 */
#pragma once

#include "gfx/DeviceContext.h"
#include "ui/ClassInfoMacro.h"
#include "ui/GraphicsObject.h"

namespace qx {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmXor, pmNotXor };

class TPen : public TGraphicsObject {
public:
    // The defaults are also the fields' initial values, so a new pen is black, of width 1.
    static constexpr TColor DefaultColor = clBlack;
    static constexpr int DefaultWidth = 1;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width); // a negative width is ignored
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);

    void Assign(const TPersistent* source) override;
    QX_DECLARE_CLASSINFO

    // What a device context draws with, colours resolved.
    PenDesc Desc() const;

private:
    TColor FColor = DefaultColor;
    int FWidth = DefaultWidth;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

} // namespace qx
