/*
 * Draws on one Surface in call order, later pixels covering earlier ones. The hand-made shapes end
 * in Dot, which drops pixels outside the picture and ignores ink::None, so they need no clipping
 * of their own. ThickLine, Oval and the fill of Poly instead put a short-lived DeviceContext on
 * the same Surface. FloodFill and the turns and mirrors read pixels back and write them directly,
 * so they work on whatever has been drawn before them.
 */
#include "tools/btngen/GlyphPad.h"

#include "gfx/DeviceContext.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace qx::btngen {
namespace {

constexpr int FontWidth = 3, FontHeight = 5, FontGap = 1;

// Rows run from top to bottom, and each string must hold FontWidth characters, because Text
// indexes them without looking at their length.
struct FontChar {
    char Ch;
    std::array<const char*, FontHeight> Rows;
};

// Just the characters the pictures write.
constexpr FontChar Font[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {':', {"...", ".#.", "...", ".#.", "..."}}, {'#', {"#.#", "###", "#.#", "###", "#.#"}},
    {'?', {"##.", "..#", ".#.", "...", ".#."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'=', {"...", "###", "...", "###", "..."}},
    {'%', {"#.#", "..#", ".#.", "#..", "#.#"}}, {'x', {"...", "#.#", ".#.", "#.#", "..."}},
};

// Letters outside the table give ink::None, which Dot skips; that is what makes '.' or a space in
// an Art row transparent.
Pixel ArtColor(char c) {
    switch (c) {
    case 'k': return ink::Black;
    case 'm': return ink::Maroon;
    case 'g': return ink::Green;
    case 'o': return ink::Olive;
    case 'n': return ink::Navy;
    case 'p': return ink::Purple;
    case 't': return ink::Teal;
    case 's': return ink::Silver;
    case 'd': return ink::Gray;
    case 'r': return ink::Red;
    case 'l': return ink::Lime;
    case 'y': return ink::Yellow;
    case 'b': return ink::Blue;
    case 'f': return ink::Fuchsia;
    case 'c': return ink::Aqua;
    case 'w': return ink::White;
    default: return ink::None;
    }
}

// ink::None is a marker and not a colour, so it must become a clear pen before PixelToColor sees
// it; the width then plays no part.
void UsePen(DeviceContext& dc, Pixel c, int width = 1) {
    if (c == ink::None)
        dc.SetPen({clBlack, 1, PenStyle::Clear, PenMode::Copy});
    else
        dc.SetPen({PixelToColor(c), width, PenStyle::Solid, PenMode::Copy});
}
void UseBrush(DeviceContext& dc, Pixel c) {
    if (c == ink::None)
        dc.SetBrush({clBlack, BrushStyle::Clear});
    else
        dc.SetBrush({PixelToColor(c), BrushStyle::Solid});
}

} // namespace

GlyphPad::GlyphPad(int width, int height, Pixel background) : FImage(width, height, background) {}

// Outside the picture the answer is ink::None, so a caller can look at neighbours of border pixels
// without a bounds check.
Pixel GlyphPad::At(int x, int y) const {
    return Inside(x, y) ? FImage.GetPixel(x, y) : ink::None;
}

void GlyphPad::Dot(int x, int y, Pixel c) {
    if (c != ink::None && Inside(x, y)) FImage.SetPixel(x, y, c);
}

void GlyphPad::HLine(int x0, int x1, int y, Pixel c) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x)
        Dot(x, y, c);
}

void GlyphPad::VLine(int x, int y0, int y1, Pixel c) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        Dot(x, y, c);
}

// For (0,0) to (4,2) the error starts at 4 - 2 = 2 and the dots are (0,0), (1,1), (2,1), (3,2),
// (4,2).
void GlyphPad::Line(int x0, int y0, int x1, int y1, Pixel c) {
    // Bresenham, both ends included, so that mirrored lines are mirror images.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Dot(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests must judge the same error, so it is doubled once before either changes it;
        // when both hold, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void GlyphPad::ThickLine(int x0, int y0, int x1, int y1, int width, Pixel c) {
    DeviceContext dc(&FImage);
    UsePen(dc, c, width);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
    // A line from the end to itself is one dot, which is the whole closing needed at width 1.
    Line(x1, y1, x1, y1, c);
    if (width > 1) {
        // LineTo leaves out the end; a round end of the pen's width closes it.
        UseBrush(dc, c);
        UsePen(dc, ink::None);
        // The disc's box has sides of exactly `width`: at width 3, r is 1 and the box runs from x1
        // - 1 to x1 + 2, the right edge being exclusive.
        const int r = width / 2;
        dc.Ellipse({x1 - r, y1 - r, x1 - r + width, y1 - r + width});
    }
}

// The outline is drawn after the fill and covers its border pixels. With fill ink::None the inside
// stays untouched, which is how Frame works.
void GlyphPad::Box(int x0, int y0, int x1, int y1, Pixel fill, Pixel outline) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        HLine(x0, x1, y, fill);
    if (outline == ink::None) return;
    HLine(x0, x1, y0, outline);
    HLine(x0, x1, y1, outline);
    VLine(x0, y0, y1, outline);
    VLine(x1, y0, y1, outline);
}

// The dark lines take the full length and the light ones stop a pixel short, so the top-right and
// bottom-left corners are dark. Pass x0 < x1 and y0 < y1: HLine and VLine swap reversed ends
// instead of drawing nothing.
void GlyphPad::Bevel(int x0, int y0, int x1, int y1, bool sunken) {
    const Pixel light = sunken ? ink::Gray : ink::White, dark = sunken ? ink::White : ink::Gray;
    HLine(x0, x1, y1, dark);
    VLine(x1, y0, y1, dark);
    HLine(x0, x1 - 1, y0, light);
    VLine(x0, y0, y1 - 1, light);
}

void GlyphPad::Oval(int x0, int y0, int x1, int y1, Pixel fill, Pixel outline) {
    DeviceContext dc(&FImage);
    UsePen(dc, outline);
    UseBrush(dc, fill);
    // The context's right and bottom edges are exclusive, so 1 is added to keep the corner (x1,
    // y1) included.
    dc.Ellipse({x0, y0, x1 + 1, y1 + 1});
}

// The context only fills, with a clear pen; the outline comes from Line, which includes both ends
// of each side.
void GlyphPad::Poly(std::initializer_list<TPoint> points, Pixel fill, Pixel outline) {
    DeviceContext dc(&FImage);
    UsePen(dc, ink::None);
    UseBrush(dc, fill);
    const std::vector<TPoint> pts(points);
    if (fill != ink::None) dc.Polygon(pts);
    if (outline == ink::None) return;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // The remainder closes the figure: in a triangle, i = 2 joins point 2 to point 3 % 3 = 0.
        const TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        Line(a.X, a.Y, b.X, b.Y, outline);
    }
}

// `inside` is also asked about points just beyond the picture, such as x = -1 or y = Height(), and
// must answer for them. A figure that continues past the border gets no outline there.
void GlyphPad::Blob(const std::function<bool(int x, int y)>& inside, Pixel fill, Pixel outline) {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            Dot(x, y, edge && outline != ink::None ? outline : fill);
        }
    }
}

void GlyphPad::Art(int x, int y, std::initializer_list<std::string_view> rows) {
    int row = y;
    for (std::string_view line : rows) {
        for (std::size_t i = 0; i < line.size(); ++i)
            Dot(x + int(i), row, ArtColor(line[i]));
        ++row;
    }
}

// A character missing from the font draws nothing but still takes its place. At scale 2 the third
// font column covers x + 4 and x + 5, and the next character starts at x + 8.
void GlyphPad::Text(int x, int y, std::string_view text, Pixel c, int scale) {
    for (char ch : text) {
        for (const FontChar& f : Font) {
            if (f.Ch != ch) continue;
            for (int r = 0; r < FontHeight; ++r)
                for (int i = 0; i < FontWidth; ++i)
                    if (f.Rows[std::size_t(r)][i] == '#')
                        Box(x + i * scale, y + r * scale, x + i * scale + scale - 1,
                            y + r * scale + scale - 1, c);
        }
        x += (FontWidth + FontGap) * scale;
    }
}

// The gap after the last character is not counted: three characters at scale 2 take (3 * 4 - 1) *
// 2 = 22 pixels. Empty text needs its own case, as the formula would go negative.
int GlyphPad::TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (int(text.size()) * (FontWidth + FontGap) - FontGap) * scale;
}

void GlyphPad::FloodFill(int x, int y, Pixel to) {
    if (!Inside(x, y)) return;
    const Pixel from = FImage.GetPixel(x, y);
    // If the colours were equal, painted pixels would still match `from` and the loop would never
    // end.
    if (from == to || to == ink::None) return;
    std::vector<TPoint> todo{{x, y}};
    while (!todo.empty()) {
        const TPoint p = todo.back();
        todo.pop_back();
        // Neighbours are pushed unchecked and tested here. A pixel may be queued several times but
        // is painted once, since it then no longer has the colour `from`.
        if (!Inside(p.X, p.Y) || FImage.GetPixel(p.X, p.Y) != from) continue;
        FImage.SetPixel(p.X, p.Y, to);
        todo.push_back({p.X + 1, p.Y});
        todo.push_back({p.X - 1, p.Y});
        todo.push_back({p.X, p.Y + 1});
        todo.push_back({p.X, p.Y - 1});
    }
}

void GlyphPad::Rotate(int quarterTurns) {
    if (Width() != Height()) return;
    const int n = Width();
    // The double remainder brings negative turns into 0 to 3: -1 becomes 3, and 5 becomes 1.
    for (int t = 0; t < ((quarterTurns % 4) + 4) % 4; ++t) {
        // Each turn reads from a copy, because writing in place would overwrite pixels not yet
        // moved. With n = 20, (0,0) goes to (19,0).
        const Surface old = FImage;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                FImage.SetPixel(n - 1 - y, x, old.GetPixel(x, y));
    }
}

void GlyphPad::MirrorLeftRight() {
    // Without the copy, the second half of each row would read pixels the first half had already
    // replaced.
    const Surface old = FImage;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            FImage.SetPixel(Width() - 1 - x, y, old.GetPixel(x, y));
}

void GlyphPad::MirrorTopBottom() {
    const Surface old = FImage;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            FImage.SetPixel(x, Height() - 1 - y, old.GetPixel(x, y));
}

} // namespace qx::btngen
