#pragma once

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/ClassInfoMacro.h"
#include "ui/GraphicsObject.h"

namespace qx {

enum TFontStyle : unsigned {
    fsBold = 0x01,
    fsItalic = 0x02,
    fsUnderline = 0x04,
    fsStrikeOut = 0x08,
};
using TFontStyles = unsigned;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// The font of a canvas or a control: face, height, style and text colour. The realised gfx
// font is made on first use and kept until a change that affects it.
class TFont : public TGraphicsObject {
public:
    // Logical pixels per inch of the screen; Size in points converts through it.
    static constexpr int PixelsPerInch = 96;
    static constexpr const char* DefaultName = "System";
    static constexpr int DefaultHeight = -13; // the 16-pixel cell of "System"
    static constexpr TColor DefaultColor = clWindowText;

    TFont();

    const String& Name() const { return FName; }
    void SetName(const String& name); // an empty name is ignored
    int Height() const { return FHeight; }
    void SetHeight(int height);
    // Points: -Height * 72 / PixelsPerInch, rounded; a positive Height (a cell height) gives a
    // negative Size, as it always has.
    int Size() const;
    void SetSize(int size);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    // Kept for the form descriptions; faces are chosen by name, not by pitch.
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);

    void Assign(const TPersistent* source) override;
    QX_DECLARE_CLASSINFO

    // The request this font stands for, and the realised font (cached).
    LogFont Request() const;
    FontRef Handle() const;

private:
    // A change of the realised font: the cache goes, then OnChange.
    void FontChanged();

    String FName;
    int FHeight = DefaultHeight;
    TColor FColor = DefaultColor;
    TFontStyles FStyle = 0;
    TFontPitch FPitch = fpDefault;
    mutable FontRef FHandle;
};

} // namespace qx
