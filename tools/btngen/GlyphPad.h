#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Surface.h"

#include <functional>
#include <initializer_list>
#include <string_view>

namespace qx::btngen {

// The sixteen colours the pictures are drawn in, as pixels (0xRRGGBB).
namespace ink {
inline constexpr Pixel Black = 0x000000, Maroon = 0x800000, Green = 0x008000, Olive = 0x808000,
                       Navy = 0x000080, Purple = 0x800080, Teal = 0x008080, Silver = 0xC0C0C0,
                       Gray = 0x808080, Red = 0xFF0000, Lime = 0x00FF00, Yellow = 0xFFFF00,
                       Blue = 0x0000FF, Fuchsia = 0xFF00FF, Aqua = 0x00FFFF, White = 0xFFFFFF;
// "Leave as it is": no fill or no outline.
inline constexpr Pixel None = 0xFF000000;
} // namespace ink

// A small picture being drawn by hand: coordinates are pixels and every rectangle includes
// both of its corners, which is how pixel art is planned on squared paper. Anything drawn
// outside the picture is dropped.
class GlyphPad {
public:
    GlyphPad(int width, int height, Pixel background);

    const Surface& Image() const { return FImage; }
    int Width() const { return FImage.Width(); }
    int Height() const { return FImage.Height(); }

    Pixel At(int x, int y) const;
    void Dot(int x, int y, Pixel c);
    void HLine(int x0, int x1, int y, Pixel c);
    void VLine(int x, int y0, int y1, Pixel c);
    void Line(int x0, int y0, int x1, int y1, Pixel c);
    // A line `width` pixels wide, drawn with the device context's pen.
    void ThickLine(int x0, int y0, int x1, int y1, int width, Pixel c);
    void Box(int x0, int y0, int x1, int y1, Pixel fill, Pixel outline = ink::None);
    void Frame(int x0, int y0, int x1, int y1, Pixel c) { Box(x0, y0, x1, y1, ink::None, c); }
    // White top and left, gray bottom and right (or the reverse when sunken).
    void Bevel(int x0, int y0, int x1, int y1, bool sunken = false);
    void Oval(int x0, int y0, int x1, int y1, Pixel fill, Pixel outline = ink::None);
    void Poly(std::initializer_list<TPoint> points, Pixel fill, Pixel outline = ink::None);
    // Every pixel for which `inside` holds gets `fill`, those of them next to an outside pixel
    // (4-neighbourhood) get `outline`: one figure with one outline, however it is made up.
    void Blob(const std::function<bool(int x, int y)>& inside, Pixel fill, Pixel outline);
    // Rows of characters from the top-left corner (x, y): k black, m maroon, g green, o olive,
    // n navy, p purple, t teal, s silver, d dark gray, r red, l lime, y yellow, b blue,
    // f fuchsia, c aqua, w white; any other character leaves the pixel as it is.
    void Art(int x, int y, std::initializer_list<std::string_view> rows);
    // Text in the 3 x 5 pixel font (digits, a few capitals and signs), one column apart;
    // `scale` makes every font pixel a square of that side.
    void Text(int x, int y, std::string_view text, Pixel c, int scale = 1);
    static int TextWidth(std::string_view text, int scale = 1);
    // Replaces every pixel of colour `from` connected to (x, y).
    void FloodFill(int x, int y, Pixel to);

    // Quarter turns clockwise (a square picture; others are left as they are) and mirror
    // images.
    void Rotate(int quarterTurns);
    void MirrorLeftRight();
    void MirrorTopBottom();

private:
    Surface FImage;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
};

} // namespace qx::btngen
