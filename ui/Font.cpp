#include "ui/Font.h"

#include "ui/ClassRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace qx {

namespace {

constexpr int PointsPerInch = 72;
constexpr TFontStyles AllStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

// a * b / c rounded to the nearest integer, halves away from zero, in a wide intermediate: the
// classic conversion between points and pixels.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t(a) * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t q = (std::llabs(p) + half) / std::llabs(c);
    const std::int64_t r = negative ? -q : q;
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) return -1;
    return int(r);
}

} // namespace

TFont::TFont() : FName(DefaultName) {}

void TFont::SetName(const String& name) {
    if (name.empty() || name == FName) return;
    FName = name;
    FontChanged();
}

void TFont::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = height;
    FontChanged();
}

int TFont::Size() const {
    return -MulDiv(FHeight, PointsPerInch, PixelsPerInch);
}

void TFont::SetSize(int size) {
    SetHeight(-MulDiv(size, PixelsPerInch, PointsPerInch));
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed(); // the text colour is not part of the realised font
}

void TFont::SetStyle(TFontStyles style) {
    style &= AllStyles;
    if (style == FStyle) return;
    FStyle = style;
    FontChanged();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

void TFont::Assign(const TPersistent* source) {
    const auto* font = dynamic_cast<const TFont*>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    if (font == this) return;
    const bool request = font->Request() != Request();
    if (!request && font->FColor == FColor && font->FPitch == FPitch) return;
    FName = font->FName;
    FPitch = font->FPitch;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FColor = font->FColor;
    if (request) FHandle = font->FHandle; // same request, same realised font
    Changed();
}

// The published properties, as form descriptions name them. Height and Name have no default,
// so every description carries them; Size is read but never written, Height stands for it.
const TClassInfo& TFont::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TFont>("TFont")
            // Colour, height, name and style are always written, as the classic font's are.
            .Color("Color", &TFont::Color, &TFont::SetColor)
            .Int("Height", &TFont::Height, &TFont::SetHeight)
            .String("Name", &TFont::Name, &TFont::SetName)
            .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, {"fpDefault", "fpVariable", "fpFixed"},
                  fpDefault)
            .Int("Size", &TFont::Size, &TFont::SetSize)
            .NotStored()
            .Set("Style", &TFont::Style, &TFont::SetStyle,
                 {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"})
            .Build();
    return info;
}

LogFont TFont::Request() const {
    LogFont f;
    f.FaceName = FName;
    f.Height = FHeight;
    f.Bold = FStyle & fsBold;
    f.Italic = FStyle & fsItalic;
    f.Underline = FStyle & fsUnderline;
    f.StrikeOut = FStyle & fsStrikeOut;
    return f;
}

FontRef TFont::Handle() const {
    if (!FHandle) FHandle = Font::Create(Request());
    return FHandle;
}

void TFont::FontChanged() {
    FHandle.reset();
    Changed();
}

} // namespace qx
