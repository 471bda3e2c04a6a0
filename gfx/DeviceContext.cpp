#include "gfx/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace qx {

namespace {

// The 24 colour bits of a pixel; the top byte of a surface stays 0.
constexpr Pixel ColorBits = 0x00FFFFFF;
// Offsets are added to coordinates clamped to this, far outside any surface, so no sum overflows.
// Widths and heights of rectangles so clamped still fit an int.
constexpr std::int64_t CoordLimit = std::int64_t(1) << 29;
// A pen wider than this covers any surface anyway; the bound keeps sums of widths exact.
constexpr int MaxPenWidth = 1 << 16;
// Shapes are computed on pixel centres; this keeps ties (a centre exactly on the edge) inside.
constexpr double EdgeTolerance = 1e-9;

// Ellipses up to this size in either direction are GDI's: a walk round their outline, whose
// cost and memory grow with the size. Larger ones (far beyond any surface) take their spans
// from the ellipse's equation, row by visible row, so that the cost stays with what is seen.
constexpr int MaxWalkedEllipse = 1 << 14;

// Dash patterns of one-pixel pens, in pixels on, off, on, off...
constexpr int DashPattern[] = {18, 6};
constexpr int DotPattern[] = {3, 3};
constexpr int DashDotPattern[] = {9, 6, 3, 6};

int ClampCoord(std::int64_t v) {
    return int(std::clamp(v, -CoordLimit, CoordLimit));
}

// The body of ToDevice, here so that the small fills have it without a call.
[[gnu::always_inline]] inline TRect DeviceRect(const TRect& r, TPoint origin) {
    auto x = [&](int v) { return ClampCoord(std::int64_t(ClampCoord(v)) + origin.X); };
    auto y = [&](int v) { return ClampCoord(std::int64_t(ClampCoord(v)) + origin.Y); };
    return {x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)};
}

// Span loops on vectors of pixels. GCC at -O2 does not vectorise loops on its own, and a plain
// loop was measured 2-4 times slower than pixman's fills. Where the processor has AVX2 the
// kernels run on 32-byte vectors (GCC lowers such vectors badly without it, so the baseline
// uses 16 bytes). Tails use smaller vectors, not an overlapping store, which was measured slow.
using Vec16 = Pixel __attribute__((vector_size(16)));
using Vec32 = Pixel __attribute__((vector_size(32)));
constexpr std::size_t Lanes16 = sizeof(Vec16) / sizeof(Pixel);

// Vector stores on vector boundaries never cross a cache line; crossing ones were measured to
// cost half the speed of small spans.
template <class V> bool Aligned(const Pixel* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & (sizeof(V) - 1)) == 0;
}

template <class V> [[gnu::always_inline]] inline void XorOne(Pixel* p, Pixel value) {
    V a;
    std::memcpy(&a, p, sizeof a);
    a ^= value;
    std::memcpy(p, &a, sizeof a);
}

template <class V>
[[gnu::always_inline]] inline void XorKernel(Pixel* p, std::size_t n, Pixel value) {
    constexpr std::size_t L = sizeof(V) / sizeof(Pixel);
    std::size_t i = 0;
    for (; i < n && !Aligned<V>(p + i); ++i)
        p[i] ^= value;
    for (; i + 2 * L <= n; i += 2 * L) {
        V a, b;
        std::memcpy(&a, p + i, sizeof a);
        std::memcpy(&b, p + i + L, sizeof b);
        a ^= value;
        b ^= value;
        std::memcpy(p + i, &a, sizeof a);
        std::memcpy(p + i + L, &b, sizeof b);
    }
    if (i + L <= n) {
        XorOne<V>(p + i, value);
        i += L;
    }
    if constexpr (L > Lanes16) {
        if (i + Lanes16 <= n) {
            XorOne<Vec16>(p + i, value);
            i += Lanes16;
        }
    }
    for (; i < n; ++i)
        p[i] ^= value;
}

// A block of `rows` spans of n pixels, `stride` pixels apart: one call per rectangle, so that
// the dispatch and the set-up stay out of the row loop.
template <class V>
[[gnu::always_inline]] inline void XorBlock(Pixel* p, std::size_t stride, std::size_t n,
                                            std::size_t rows, Pixel value) {
    for (std::size_t y = 0; y < rows; ++y, p += stride)
        XorKernel<V>(p, n, value);
}

#if defined(__x86_64__) || defined(__i386__)
#define QX_HAVE_AVX2_KERNELS 1
[[gnu::target("avx2")]] void XorAvx2(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows,
                                     Pixel v) {
    XorBlock<Vec32>(p, stride, n, rows, v);
}
bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

void FillPixels(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows, Pixel value) {
    Surface::FillPixels(p, stride, n, rows, value);
}

void XorPixels(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows, Pixel value) {
#ifdef QX_HAVE_AVX2_KERNELS
    if (HasAvx2()) return XorAvx2(p, stride, n, rows, value);
#endif
    XorBlock<Vec16>(p, stride, n, rows, value);
}

// Every binary raster operation of a pen comes down to storing or XOR-ing one value.
struct Mix {
    enum Kind { Store, Xor, Keep } Op = Keep;
    Pixel Value = 0;
};

Mix MixOf(PenMode mode, TColor color) {
    const Pixel pen = ColorToPixel(color);
    switch (mode) {
    case PenMode::Copy: return {Mix::Store, pen};
    case PenMode::Not: return {Mix::Xor, ColorBits};
    case PenMode::Xor: return {Mix::Xor, pen};
    case PenMode::NotXor: return {Mix::Xor, pen ^ ColorBits};
    case PenMode::Black: return {Mix::Store, 0};
    case PenMode::White: return {Mix::Store, ColorBits};
    case PenMode::Nop: return {};
    }
    return {};
}

void ApplyBlock(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows, const Mix& m) {
    if (m.Op == Mix::Store)
        FillPixels(p, stride, n, rows, m.Value);
    else if (m.Op == Mix::Xor)
        XorPixels(p, stride, n, rows, m.Value);
}

void ApplySpan(Pixel* p, std::size_t n, const Mix& m) {
    ApplyBlock(p, 0, n, 1, m);
}

void ApplyPixel(Pixel& p, const Mix& m) {
    if (m.Op == Mix::Store)
        p = m.Value;
    else if (m.Op == Mix::Xor)
        p ^= m.Value;
}

// The surface and its clip rectangles (disjoint, device coordinates, inside the surface), so
// that every pixel of a shape is touched once even in XOR modes.
class Painter {
public:
    Painter(Surface& s, const Region& clip)
        : FSurface(s), FRects(clip.Rects()),
          FBox(FRects.size() == 1 ? FRects[0] : clip.BoundingBox()) {}

    const TRect& Box() const { return FBox; }
    bool Visible(int x, int y) const {
        if (!FBox.Contains({x, y})) return false;
        return FRects.size() == 1 || std::any_of(FRects.begin(), FRects.end(), [&](const TRect& r) {
                   return r.Contains({x, y});
               });
    }
    void Plot(int x, int y, const Mix& m) {
        if (Visible(x, y)) ApplyPixel(FSurface.Row(y)[x], m);
    }
    // Columns [x0, x1) of row y.
    void Span(int y, int x0, int x1, const Mix& m) {
        if (y < FBox.Top || y >= FBox.Bottom) return;
        for (const TRect& c : FRects) {
            if (y < c.Top || y >= c.Bottom) continue;
            const int l = std::max(x0, c.Left), r = std::min(x1, c.Right);
            if (l < r) ApplySpan(FSurface.Row(y) + l, std::size_t(r - l), m);
        }
    }
    void Fill(const TRect& area, const Mix& m) {
        TRect part;
        for (const TRect& c : FRects) {
            if (!IntersectRect(part, area, c)) continue;
            ApplyBlock(FSurface.Row(part.Top) + part.Left, std::size_t(FSurface.Width()),
                       std::size_t(part.Width()), std::size_t(part.Height()), m);
        }
    }
    // Pixels of `area` whose device coordinates have an even sum.
    void InvertChecked(const TRect& area) {
        TRect part;
        for (const TRect& c : FRects) {
            if (!IntersectRect(part, area, c)) continue;
            for (int y = part.Top; y < part.Bottom; ++y) {
                Pixel* row = FSurface.Row(y);
                for (int x = part.Left + ((part.Left + y) & 1); x < part.Right; x += 2)
                    row[x] ^= ColorBits;
            }
        }
    }

private:
    Surface& FSurface;
    const std::vector<TRect>& FRects;
    TRect FBox;
};

// Lines and polygons keep exact device coordinates: clamping an end would change the slope.
struct DevicePoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

DevicePoint ToDevicePoint(TPoint p, TPoint origin) {
    return {std::int64_t(p.X) + origin.X, std::int64_t(p.Y) + origin.Y};
}

int PenWidth(const PenDesc& pen) {
    return std::clamp(pen.Width, 1, MaxPenWidth);
}

TRect Normalized(TRect r) {
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

// Visits the points of the line from (x0, y0) to (x1, y1), end excluded, that lie in `box`, with
// their step number from the start. Step i is i pixels along the major axis; the minor axis is i
// times the slope rounded, halves towards the lower coordinate (up or left, as the original's
// line rasteriser biases its octants). Only the steps inside the box are walked, so a
// line with far-away ends costs no more than one across the box.
template <class Visit>
void WalkLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, const TRect& box,
              Visit&& visit) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = ax >= ay;
    const std::int64_t major = xMajor ? ax : ay, minor = xMajor ? ay : ax;
    if (major == 0) return; // steps 0 .. major - 1: the end point is left out
    const std::int64_t start = xMajor ? x0 : y0;
    const int dir = xMajor ? sx : sy;
    const std::int64_t lo = xMajor ? box.Left : box.Top;
    const std::int64_t hi = (xMajor ? box.Right : box.Bottom) - 1;
    std::int64_t first = dir > 0 ? lo - start : start - hi;
    std::int64_t last = dir > 0 ? hi - start : start - lo;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major - 1);
    if (first > last) return;

    const std::int64_t den = 2 * major, step = 2 * minor;
    // Products of far-apart coordinates need more than 64 bits.
    const int minorDir = xMajor ? sy : sx;
    const std::int64_t bias = minorDir > 0 ? major - 1 : major;
    const unsigned __int128 num = (unsigned __int128)first * std::uint64_t(step) + bias;
    std::int64_t off = std::int64_t(num / std::uint64_t(den));
    std::int64_t rem = std::int64_t(num % std::uint64_t(den));
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t x = xMajor ? x0 + sx * i : x0 + sx * off;
        const std::int64_t y = xMajor ? y0 + sy * off : y0 + sy * i;
        if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)
            visit(int(x), int(y), i);
        rem += step;
        if (rem >= den) {
            rem -= den;
            ++off;
        }
    }
}

std::span<const int> PatternOf(PenStyle style) {
    switch (style) {
    case PenStyle::Dash: return DashPattern;
    case PenStyle::Dot: return DotPattern;
    case PenStyle::DashDot: return DashDotPattern;
    default: return {};
    }
}

bool PatternOn(std::span<const int> pattern, std::int64_t step) {
    int period = 0;
    for (int n : pattern)
        period += n;
    int pos = int(step % period);
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pos < pattern[k]) return k % 2 == 0;
        pos -= pattern[k];
    }
    return false;
}

// The pixels of a wide pen's shape, row by row: spans are collected first and merged, so that
// pixels where the parts overlap are drawn once (XOR modes).
class WideShape {
public:
    WideShape(std::int64_t top, std::int64_t bottom, const TRect& box)
        : FTop(std::max<std::int64_t>(top, box.Top)),
          FBottom(std::min<std::int64_t>(bottom, box.Bottom)), FBox(box) {
        if (FBottom > FTop) FRows.resize(std::size_t(FBottom - FTop));
    }
    void Add(std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (y < FTop || y >= FBottom) return;
        x0 = std::max<std::int64_t>(x0, FBox.Left);
        x1 = std::min<std::int64_t>(x1, FBox.Right);
        if (x0 < x1) FRows[std::size_t(y - FTop)].push_back({int(x0), int(x1)});
    }
    void AddRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        for (std::int64_t y = std::max(t, FTop); y < std::min(b, FBottom); ++y)
            Add(y, l, r);
    }
    // The pen's round end: the original's elliptic region of width x width pixels around c.
    void AddCap(DevicePoint c, int width, const std::vector<int>& insets) {
        const std::int64_t l = c.X - width / 2, t = c.Y - width / 2;
        for (int i = 0; i < width; ++i)
            Add(t + i, l + insets[std::size_t(i)], l + width - insets[std::size_t(i)]);
    }
    // A polygon with whole-number corners, sampled at whole-number points: pixel (x, y) is in
    // when the point (x, y) is, edges on the left and top inclusive.
    void AddPolygon(std::span<const DevicePoint> pts) {
        if (pts.empty()) return;
        std::int64_t minY = pts[0].Y, maxY = pts[0].Y;
        for (const DevicePoint& pt : pts) {
            minY = std::min(minY, pt.Y);
            maxY = std::max(maxY, pt.Y);
        }
        std::vector<double> xs;
        for (std::int64_t y = std::max(minY, FTop); y < std::min(maxY, FBottom); ++y) {
            xs.clear();
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const DevicePoint a = pts[i], b = pts[(i + 1) % pts.size()];
                if ((a.Y <= y) == (b.Y <= y)) continue;
                xs.push_back(double(a.X) + double(y - a.Y) * double(b.X - a.X) / double(b.Y - a.Y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                Add(y, std::int64_t(std::ceil(xs[i] - EdgeTolerance)),
                    std::int64_t(std::ceil(xs[i + 1] - EdgeTolerance)));
        }
    }
    // Sorts and merges the spans of every row.
    void Merge() {
        for (std::vector<std::pair<int, int>>& row : FRows) {
            std::sort(row.begin(), row.end());
            std::size_t out = 0;
            for (std::size_t k = 0; k < row.size();) {
                std::pair<int, int> span = row[k];
                for (++k; k < row.size() && row[k].first <= span.second; ++k)
                    span.second = std::max(span.second, row[k].second);
                row[out++] = span;
            }
            row.resize(out);
        }
    }
    void Paint(Painter& p, const Mix& m) {
        ForEachSpan([&](int y, int l, int r) { p.Span(y, l, r, m); });
    }
    // Calls visit(y, x0, x1) for the merged spans, row by row.
    template <class Visit> void ForEachSpan(Visit&& visit) {
        Merge();
        for (std::size_t i = 0; i < FRows.size(); ++i)
            for (const auto& [l, r] : FRows[i])
                visit(int(FTop + std::int64_t(i)), l, r);
    }
    // Columns [x0, x1) of row y that the shape leaves free (after Paint).
    void PaintGaps(Painter& p, int y, int x0, int x1, const Mix& m) const {
        if (y >= FTop && y < FBottom)
            for (const auto& [l, r] : FRows[std::size_t(y - FTop)]) {
                if (l > x0) p.Span(y, x0, std::min(l, x1), m);
                x0 = std::max(x0, r);
            }
        if (x0 < x1) p.Span(y, x0, x1, m);
    }

private:
    std::int64_t FTop, FBottom;
    TRect FBox;
    std::vector<std::vector<std::pair<int, int>>> FRows;
};

// The error-term walk round a quarter of an ellipse w pixels wide and h high, from the end of
// its middle row outwards: each step moves one column towards the middle, one row away from
// it, or both.
class EllipseWalk {
public:
    struct Move {
        int Column = 0;
        int Row = 0;
    };
    EllipseWalk(int w, int h)
        : FStepA(8 * std::int64_t(w - 1) * (w - 1)), FStepB(8 * std::int64_t(h - 1) * (h - 1)),
          FEx(4 * std::int64_t(h - 1) * (h - 1) * (2 - w)),
          FEy(4 * std::int64_t(w - 1) * (w - 1) * (1 + (h - 1) % 2)),
          FErr(FEx + FEy + std::int64_t(w - 1) * (w - 1) * ((h - 1) % 2)) {}
    Move Next() {
        const std::int64_t e2 = 2 * FErr;
        Move m;
        if (e2 >= FEx) {
            m.Column = 1;
            FEx += FStepB;
            FErr += FEx;
        }
        if (e2 <= FEy) {
            m.Row = 1;
            FEy += FStepA;
            FErr += FEy;
        }
        return m;
    }

private:
    std::int64_t FStepA, FStepB, FEx, FEy, FErr;
};

// How far each row of an elliptic region w pixels wide and h high is set in from its sides,
// stepped with whole numbers as the original's regions are (an error-term ellipse walk from the
// middle row outwards; the upper half mirrors the lower).
std::vector<int> EllipseInsets(int w, int h) {
    std::vector<int> inset(std::size_t(std::max(h, 0)), 0);
    if (w < 2 || h < 2) return inset;
    // Rows the walk never reaches (the ends of narrow, tall ellipses, where it has passed the
    // middle column first) stay empty. GDI's own region leaves them unset, which the reference
    // shows as stray pixels at the surface's left edge.
    const int unreached = -1;
    std::fill(inset.begin() + h / 2 + 1, inset.end(), unreached);
    EllipseWalk walk(w, h);
    int x = 0, y = h / 2;
    while (x <= w / 2) {
        const EllipseWalk::Move move = walk.Next();
        x += move.Column;
        if (move.Row && ++y < h) inset[std::size_t(y)] = x;
    }
    for (int& i : inset)
        if (i == unreached) i = (w + 1) / 2;
    for (int i = 0; i < h / 2; ++i)
        inset[std::size_t(i)] = inset[std::size_t(h - 1 - i)];
    return inset;
}

std::int64_t RoundAway(double v) {
    return std::int64_t(v > 0 ? v + 0.5 : v - 0.5);
}

// The body of a wide line from a to b, without its ends: a band `width` pixels across, its
// corners whole-number points (the original's geometric pens).
void AddWideBody(WideShape& shape, DevicePoint a, DevicePoint b, int width) {
    const std::int64_t dx = b.X - a.X, dy = b.Y - a.Y;
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
        const std::int64_t top = a.Y - width / 2;
        shape.AddRect(std::min(a.X, b.X), top, std::max(a.X, b.X), top + width);
        return;
    }
    if (dx == 0) {
        const std::int64_t left = a.X - width / 2;
        shape.AddRect(left, std::min(a.Y, b.Y), left + width, std::max(a.Y, b.Y));
        return;
    }
    // Half the band across, split into a narrow and a wide half so that the two add up to the
    // width; which side gets which depends on the direction.
    const double len = std::hypot(double(dx), double(dy));
    const double wx = width * double(dy < 0 ? -dy : dy) / len;
    const double wy = width * double(dx < 0 ? -dx : dx) / len;
    DevicePoint narrow{RoundAway(wx / 2), RoundAway(wy / 2)};
    DevicePoint wide{RoundAway((wx + 1) / 2), RoundAway((wy + 1) / 2)};
    if (dx < 0) {
        narrow.Y = -narrow.Y;
        wide.Y = -wide.Y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        narrow.X = -narrow.X;
        wide.X = -wide.X;
    }
    const DevicePoint corners[] = {{a.X - narrow.X, a.Y + narrow.Y},
                                   {a.X + wide.X, a.Y - wide.Y},
                                   {b.X + wide.X, b.Y - wide.Y},
                                   {b.X - narrow.X, b.Y + narrow.Y}};
    shape.AddPolygon(corners);
}

// The pixels a one-pixel line from a to b steps through: the longer of its extents.
std::int64_t LineSteps(DevicePoint a, DevicePoint b) {
    return std::max(a.X < b.X ? b.X - a.X : a.X - b.X, a.Y < b.Y ? b.Y - a.Y : a.Y - b.Y);
}

// A wide pen along a path of device points (closed: back to the first) as one shape, so that
// where its parts overlap the pixels are drawn once: the bands between the points and the
// pen's round shape on every point.
WideShape WidePath(const TRect& box, std::span<const DevicePoint> pts, bool closed, int width) {
    std::int64_t top = pts.empty() ? 0 : pts[0].Y, bottom = top;
    for (const DevicePoint& pt : pts) {
        top = std::min(top, pt.Y);
        bottom = std::max(bottom, pt.Y);
    }
    const std::int64_t reach = width / 2 + 2;
    WideShape shape(top - reach, bottom + reach, box);
    const std::vector<int> insets = EllipseInsets(width, width);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i + 1 < pts.size() || closed)
            AddWideBody(shape, pts[i], pts[(i + 1) % pts.size()], width);
        shape.AddCap(pts[i], width, insets);
    }
    return shape;
}

// One pen line between two device points, the end point left out (one-pixel pens). A styled
// pen's pattern starts `phase` steps in, so that the sides of a figure continue it.
void PenLine(Painter& p, const PenDesc& pen, TColor bkColor, int bkMode, DevicePoint a,
             DevicePoint b, std::int64_t phase = 0) {
    if (pen.Style == PenStyle::Clear) return;
    const Mix ink = MixOf(pen.Mode, pen.Color);
    if (PenWidth(pen) > 1) {
        // As the original's geometric pen with round ends: both end points drawn.
        const DevicePoint ends[] = {a, b};
        WidePath(p.Box(), ends, false, PenWidth(pen)).Paint(p, ink);
        return;
    }
    const std::span<const int> pattern = PatternOf(pen.Style);
    if (pattern.empty() && (a.X != b.X || a.Y != b.Y) && (a.X == b.X || a.Y == b.Y)) {
        // A level or upright solid line is a rectangle one pixel thick, filled in one go (the
        // frames and bevels of every control are made of them): the pixels from a towards b.
        const TRect& box = p.Box();
        const std::int64_t x0 = a.X == b.X ? a.X : a.X < b.X ? a.X : b.X + 1;
        const std::int64_t x1 = a.X == b.X ? a.X + 1 : a.X < b.X ? b.X : a.X + 1;
        const std::int64_t y0 = a.Y == b.Y ? a.Y : a.Y < b.Y ? a.Y : b.Y + 1;
        const std::int64_t y1 = a.Y == b.Y ? a.Y + 1 : a.Y < b.Y ? b.Y : a.Y + 1;
        const std::int64_t l = std::max<std::int64_t>(x0, box.Left);
        const std::int64_t r = std::min<std::int64_t>(x1, box.Right);
        const std::int64_t t = std::max<std::int64_t>(y0, box.Top);
        const std::int64_t bt = std::min<std::int64_t>(y1, box.Bottom);
        if (l < r && t < bt) p.Fill(TRect{int(l), int(t), int(r), int(bt)}, ink);
        return;
    }
    if (pattern.empty()) {
        WalkLine(a.X, a.Y, b.X, b.Y, p.Box(),
                 [&](int x, int y, std::int64_t) { p.Plot(x, y, ink); });
        return;
    }
    // The gaps of a styled line show the background colour unless the mode is transparent.
    const Mix gap = bkMode == TRANSPARENT ? Mix{} : MixOf(pen.Mode, bkColor);
    WalkLine(a.X, a.Y, b.X, b.Y, p.Box(), [&](int x, int y, std::int64_t i) {
        p.Plot(x, y, PatternOn(pattern, phase + i) ? ink : gap);
    });
}

// Columns [x0, x1) of row y inside the ellipse inscribed in `e`, from its equation (the radii
// a quarter pixel inside the box, so that every side is touched and no corner).
bool EllipseSpan(const TRect& e, int y, int& x0, int& x1) {
    if (e.IsEmpty() || y < e.Top || y >= e.Bottom) return false;
    const double xc = e.Left + (e.Width() - 1) / 2.0, yc = e.Top + (e.Height() - 1) / 2.0;
    const double a = e.Width() / 2.0 - 0.25, b = e.Height() / 2.0 - 0.25;
    const double t = (y - yc) / b;
    if (std::abs(t) > 1) return false;
    const double h = a * std::sqrt(1 - t * t);
    x0 = int(std::ceil(xc - h - EdgeTolerance));
    x1 = int(std::floor(xc + h + EdgeTolerance)) + 1;
    return x0 < x1;
}

// An ellipse too large to walk: per visible row, the outline is what lies between the spans of
// the box and of the box `w` smaller on each side (a solid pen whatever its style).
void LargeEllipse(Painter& p, const TRect& outer, int w, const Mix& pen, const Mix& brush) {
    TRect inner = outer;
    InflateRect(inner, -w, -w);
    const int top = std::max(outer.Top, p.Box().Top),
              bottom = std::min(outer.Bottom, p.Box().Bottom);
    for (int y = top; y < bottom; ++y) {
        int ol, orr, il, ir;
        if (!EllipseSpan(outer, y, ol, orr)) continue;
        if (!EllipseSpan(inner, y, il, ir)) {
            p.Span(y, ol, orr, w > 0 ? pen : brush);
            continue;
        }
        p.Span(y, il, ir, brush);
        p.Span(y, ol, il, pen);
        p.Span(y, ir, orr, pen);
    }
}

// The outline of the ellipse filling w x h pixels at (left, top) as a closed path of
// neighbouring pixels: the error-term walk of EllipseInsets for the upper right quarter,
// anticlockwise from the right end of the middle row, mirrored into the other three (GDI's
// outline, which its pen then strokes point to point).
std::vector<DevicePoint> EllipsePath(std::int64_t left, std::int64_t top, int w, int h) {
    std::vector<DevicePoint> pts;
    EllipseWalk walk(w, h);
    int x = w - 1, y = h / 2;
    while (x >= w / 2) {
        pts.push_back({left + x, top + h - 1 - y});
        const EllipseWalk::Move move = walk.Next();
        x -= move.Column;
        y += move.Row;
    }
    // Left half, then lower half, each a mirror of what is there (the middle column or row of
    // an odd size only once).
    auto mirror = [&](bool columns, int size) {
        const std::size_t n = pts.size();
        const std::size_t end = 2 * n - 1 - (size % 2 ? 1 : 0);
        pts.resize(end + 1);
        for (std::size_t i = 0; i < n; ++i) {
            DevicePoint q = pts[i];
            if (columns)
                q.X = 2 * left + w - 1 - q.X;
            else
                q.Y = 2 * top + h - 1 - q.Y;
            pts[end - i] = q;
        }
    };
    mirror(true, w);
    mirror(false, h);
    return pts;
}

} // namespace

DeviceContext::DeviceContext(Surface* target) {
    if (target) Attach(target, {}, Region(target->BoundsRect()));
}

DeviceContext::DeviceContext(Surface* target, TPoint origin, Region clip) {
    Attach(target, origin, std::move(clip));
}

void DeviceContext::Attach(Surface* target, TPoint origin, Region clip) {
    FTarget = target;
    FOrigin = origin;
    SetClipRegion(std::move(clip));
}

void DeviceContext::Detach() {
    FTarget = nullptr;
    FClip.Clear();
}

void DeviceContext::ResetState() {
    FPen = {};
    FBrush = {};
    FFont.reset();
    FTextColor = clBlack;
    FBkColor = clWhite;
    FBkMode = OPAQUE;
    FStretchMode = BLACKONWHITE;
    FCharExtra = 0;
    FPos = {};
}

TRect DeviceContext::ToDevice(const TRect& r) const {
    return DeviceRect(r, FOrigin);
}

void DeviceContext::Touch(const TRect& logical) {
    if (!FTarget) return;
    TRect d = Normalized(ToDevice(logical));
    TRect part;
    if (IntersectRect(part, d, FClip.BoundingBox())) UnionRect(FDrawn, FDrawn, part);
}

void DeviceContext::TouchPoints(std::span<const TPoint> points, int margin) {
    if (points.empty()) return;
    TRect box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::max(box.Bottom, p.Y);
    }
    auto widen = [](int v, std::int64_t by) { return ClampCoord(std::int64_t(v) + by); };
    Touch({widen(box.Left, -margin), widen(box.Top, -margin), widen(box.Right, margin + 1),
           widen(box.Bottom, margin + 1)});
}

void DeviceContext::SetClipRegion(const Region& deviceClip) {
    FClip = deviceClip;
    ClipToTarget();
}

void DeviceContext::SetClipRegion(Region&& deviceClip) {
    FClip = std::move(deviceClip);
    ClipToTarget();
}

void DeviceContext::ClipToTarget() {
    if (FTarget)
        FClip.Intersect(FTarget->BoundsRect());
    else
        FClip.Clear();
}

void DeviceContext::IntersectClipRect(const TRect& logical) {
    FClip.Intersect(ToDevice(logical));
}

void DeviceContext::ExcludeClipRect(const TRect& logical) {
    FClip.Subtract(ToDevice(logical));
}

TRect DeviceContext::ClipBox() const {
    if (FClip.IsEmpty()) return {};
    const TRect b = FClip.BoundingBox();
    auto x = [&](int v) { return ClampCoord(std::int64_t(v) - FOrigin.X); };
    auto y = [&](int v) { return ClampCoord(std::int64_t(v) - FOrigin.Y); };
    return {x(b.Left), y(b.Top), x(b.Right), y(b.Bottom)};
}

bool DeviceContext::PtVisible(int x, int y) const {
    const TRect d = ToDevice({x, y, x, y});
    return FClip.Contains(d.TopLeft());
}

int DeviceContext::SetStretchBltMode(int mode) {
    const int previous = FStretchMode;
    if (mode == BLACKONWHITE || mode == WHITEONBLACK || mode == COLORONCOLOR) FStretchMode = mode;
    return previous;
}

void DeviceContext::SetFont(FontRef font) {
    FFont = std::move(font);
}

void DeviceContext::LineTo(int x, int y) {
    TouchPoints(std::initializer_list<TPoint>{FPos, {x, y}}, PenWidth(FPen) / 2 + 1);
    if (FTarget) {
        Painter p(*FTarget, FClip);
        PenLine(p, FPen, FBkColor, FBkMode, ToDevicePoint(FPos, FOrigin),
                ToDevicePoint({x, y}, FOrigin));
    }
    FPos = {x, y};
}

void DeviceContext::Polyline(std::span<const TPoint> points) {
    TouchPoints(points, PenWidth(FPen) / 2 + 1);
    if (!FTarget) return;
    Painter p(*FTarget, FClip);
    if (PenWidth(FPen) > 1 && FPen.Style != PenStyle::Clear) {
        std::vector<DevicePoint> dev;
        for (const TPoint& pt : points)
            dev.push_back(ToDevicePoint(pt, FOrigin));
        WidePath(p.Box(), dev, false, PenWidth(FPen)).Paint(p, MixOf(FPen.Mode, FPen.Color));
        return;
    }
    std::int64_t phase = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const DevicePoint a = ToDevicePoint(points[i - 1], FOrigin),
                          b = ToDevicePoint(points[i], FOrigin);
        PenLine(p, FPen, FBkColor, FBkMode, a, b, phase);
        phase += LineSteps(a, b);
    }
}

void DeviceContext::Rectangle(const TRect& r) {
    Touch(r);
    if (PenWidth(FPen) > 1) {
        // A wide solid pen reaches half its width outside.
        const int m = PenWidth(FPen) / 2 + 1;
        const TRect n = Normalized(r);
        Touch({ClampCoord(std::int64_t(n.Left) - m), ClampCoord(std::int64_t(n.Top) - m),
               ClampCoord(std::int64_t(n.Right) + m), ClampCoord(std::int64_t(n.Bottom) + m)});
    }
    if (!FTarget || FClip.IsEmpty()) return;
    Painter p(*FTarget, FClip);
    const TRect d = Normalized(ToDevice(r));
    if (d.IsEmpty()) return;
    // Filled shapes mix their inside with the pen's mode too, as the original does.
    const Mix brush = FBrush.Style == BrushStyle::Clear ? Mix{} : MixOf(FPen.Mode, FBrush.Color);
    if (FPen.Style == PenStyle::Clear) {
        // Without an outline the shape is one pixel smaller on the right and at the bottom.
        p.Fill({d.Left, d.Top, d.Right - 1, d.Bottom - 1}, brush);
        return;
    }
    const int w = PenWidth(FPen);
    if (w > 1 && FPen.Style != PenStyle::InsideFrame) {
        // A wide pen (solid whatever its style, as GDI draws it) strokes the outline through the
        // corner pixels, round at the corners, and the brush fills what the stroke leaves inside.
        const std::int64_t l = d.Left, t = d.Top, r = d.Right - 1, b = d.Bottom - 1;
        const DevicePoint corners[] = {{r, t}, {l, t}, {l, b}, {r, b}};
        WideShape outline = WidePath(p.Box(), corners, true, w);
        outline.Paint(p, MixOf(FPen.Mode, FPen.Color));
        if (FBrush.Style != BrushStyle::Clear)
            for (int y = std::max(d.Top, p.Box().Top); y < std::min(d.Bottom - 1, p.Box().Bottom);
                 ++y)
                outline.PaintGaps(p, y, d.Left, d.Right - 1, brush);
        return;
    }
    // Otherwise (the inside-frame pen) a wide outline grows inwards, so the shape never leaves
    // its rectangle.
    TRect inner = d;
    InflateRect(inner, -w, -w);
    if (!inner.IsEmpty()) p.Fill(inner, brush);
    // A one-pixel box is a path of four empty lines: GDI draws nothing.
    if (w == 1 && d.Width() == 1 && d.Height() == 1) return;
    if (w == 1 && !PatternOf(FPen.Style).empty()) {
        // One pattern round the figure, anticlockwise from the top right corner, as GDI's (a
        // box one pixel across goes there and back).
        const DevicePoint corners[] = {{d.Right - 1, d.Top},
                                       {d.Left, d.Top},
                                       {d.Left, d.Bottom - 1},
                                       {d.Right - 1, d.Bottom - 1},
                                       {d.Right - 1, d.Top}};
        std::int64_t phase = 0;
        for (int i = 1; i < 5; ++i) {
            PenLine(p, FPen, FBkColor, FBkMode, corners[i - 1], corners[i], phase);
            phase += LineSteps(corners[i - 1], corners[i]);
        }
        return;
    }
    const Mix pen = MixOf(FPen.Mode, FPen.Color);
    const int innerTop = std::min(d.Top + w, d.Bottom),
              innerBottom = std::max(d.Bottom - w, innerTop);
    p.Fill({d.Left, d.Top, d.Right, innerTop}, pen);
    p.Fill({d.Left, innerBottom, d.Right, d.Bottom}, pen);
    const int innerLeft = std::min(d.Left + w, d.Right),
              innerRight = std::max(d.Right - w, innerLeft);
    p.Fill({d.Left, innerTop, innerLeft, innerBottom}, pen);
    p.Fill({innerRight, innerTop, d.Right, innerBottom}, pen);
}

void DeviceContext::Ellipse(const TRect& r) {
    Touch(r);
    const int w = FPen.Style == PenStyle::Clear ? 0 : PenWidth(FPen);
    if (w > 1) {
        const int m = w / 2 + 1;
        const TRect n = Normalized(r);
        Touch({ClampCoord(std::int64_t(n.Left) - m), ClampCoord(std::int64_t(n.Top) - m),
               ClampCoord(std::int64_t(n.Right) + m), ClampCoord(std::int64_t(n.Bottom) + m)});
    }
    if (!FTarget || FClip.IsEmpty()) return;
    TRect d = Normalized(ToDevice(r));
    if (FPen.Style == PenStyle::InsideFrame) {
        d.Left += w / 2;
        d.Top += w / 2;
        d.Right -= (w - 1) / 2;
        d.Bottom -= (w - 1) / 2;
    }
    if (d.Width() <= 0 || d.Height() <= 0) return;
    // GDI draws ellipses two pixels across or less as rectangles.
    if (d.Width() <= 2 || d.Height() <= 2) {
        Rectangle(r);
        return;
    }
    Painter p(*FTarget, FClip);
    const Mix brush = FBrush.Style == BrushStyle::Clear ? Mix{} : MixOf(FPen.Mode, FBrush.Color);
    if (d.Width() > MaxWalkedEllipse || d.Height() > MaxWalkedEllipse) {
        LargeEllipse(p, d, w, MixOf(FPen.Mode, FPen.Color), brush);
        return;
    }
    // The inside is the elliptic region of the whole box; the outline is drawn over it.
    const std::vector<int> insets = EllipseInsets(d.Width(), d.Height());
    auto inside = [&](int y, int& l, int& rr) {
        const int i = insets[std::size_t(y - d.Top)];
        l = d.Left + i;
        rr = d.Right - i;
    };
    const int top = std::max(d.Top, p.Box().Top), bottom = std::min(d.Bottom, p.Box().Bottom);
    const std::vector<DevicePoint> path = EllipsePath(d.Left, d.Top, d.Width(), d.Height());
    if (w > 1) {
        // A wide pen strokes the path with its round shape at every point; the brush fills
        // what the stroke leaves of the inside.
        WideShape outline = WidePath(p.Box(), path, true, w);
        outline.Paint(p, MixOf(FPen.Mode, FPen.Color));
        if (brush.Op != Mix::Keep)
            for (int y = top; y < bottom; ++y) {
                int l, rr;
                inside(y, l, rr);
                outline.PaintGaps(p, y, l, rr, brush);
            }
        return;
    }
    if (brush.Op != Mix::Keep)
        for (int y = top; y < bottom; ++y) {
            int l, rr;
            inside(y, l, rr);
            p.Span(y, l, rr, brush);
        }
    if (w == 0) return;
    std::int64_t phase = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const DevicePoint a = path[i], b = path[(i + 1) % path.size()];
        PenLine(p, FPen, FBkColor, FBkMode, a, b, phase);
        phase += LineSteps(a, b);
    }
}

void DeviceContext::Polygon(std::span<const TPoint> points) {
    TouchPoints(points, PenWidth(FPen) / 2 + 1);
    if (!FTarget || FClip.IsEmpty() || points.size() < 2) return;
    Painter p(*FTarget, FClip);
    std::vector<DevicePoint> dev;
    dev.reserve(points.size());
    for (const TPoint& pt : points)
        dev.push_back(ToDevicePoint(pt, FOrigin));

    // A wide pen's outline is one shape, and the brush fills only what it leaves of the inside,
    // so that no pixel is drawn twice (as GDI's regions).
    const bool wide = PenWidth(FPen) > 1 && FPen.Style != PenStyle::Clear;
    WideShape outline =
        WidePath(p.Box(), wide ? std::span<const DevicePoint>(dev) : std::span<const DevicePoint>(),
                 true, PenWidth(FPen));
    if (wide) outline.Paint(p, MixOf(FPen.Mode, FPen.Color));
    if (FBrush.Style != BrushStyle::Clear && points.size() >= 3) {
        // Alternate filling (the original's default) of the polygon's region, sampled at
        // whole-number points as GDI's regions are: left and top edges in, right and bottom out.
        std::int64_t minY = dev[0].Y, maxY = dev[0].Y;
        for (const DevicePoint& pt : dev) {
            minY = std::min(minY, pt.Y);
            maxY = std::max(maxY, pt.Y);
        }
        WideShape inside(minY, maxY, p.Box());
        inside.AddPolygon(dev);
        const Mix brush = MixOf(FPen.Mode, FBrush.Color);
        if (wide)
            inside.ForEachSpan([&](int y, int l, int r) { outline.PaintGaps(p, y, l, r, brush); });
        else
            inside.Paint(p, brush);
    }
    if (wide) return;
    std::int64_t phase = 0;
    for (std::size_t i = 0; i < dev.size(); ++i) {
        const DevicePoint a = dev[i], b = dev[(i + 1) % dev.size()];
        PenLine(p, FPen, FBkColor, FBkMode, a, b, phase);
        phase += LineSteps(a, b);
    }
}

void DeviceContext::FillRect(const TRect& r, TColor color) {
    if (!FTarget) return;
    // Small fills are mostly this set-up: one device rectangle for the touch and the fill, one
    // look at the clip, and a clip of one rectangle (the common case) filled straight.
    const TRect d = DeviceRect(r, FOrigin);
    const std::vector<TRect>& clip = FClip.Rects();
    const Pixel value = ColorToPixel(color);
    if (clip.size() == 1) {
        TRect part;
        if (!IntersectRect(part, Normalized(d), clip[0])) return;
        UnionRect(FDrawn, FDrawn, part);
        // A reversed rectangle counts as touched but fills nothing.
        if (d.Left <= d.Right && d.Top <= d.Bottom)
            FillPixels(FTarget->Row(part.Top) + part.Left, std::size_t(FTarget->Width()),
                       std::size_t(part.Width()), std::size_t(part.Height()), value);
        return;
    }
    TRect part;
    if (IntersectRect(part, Normalized(d), FClip.BoundingBox())) UnionRect(FDrawn, FDrawn, part);
    Painter(*FTarget, FClip).Fill(d, {Mix::Store, value});
}

void DeviceContext::FillRect(const TRect& r) {
    Touch(r);
    if (FBrush.Style != BrushStyle::Clear) FillRect(r, FBrush.Color);
}

void DeviceContext::FrameRect(const TRect& r, TColor color) {
    Touch(r);
    if (!FTarget) return;
    const TRect d = ToDevice(r);
    if (d.IsEmpty()) return;
    Painter p(*FTarget, FClip);
    const Mix m{Mix::Store, ColorToPixel(color)};
    p.Fill({d.Left, d.Top, d.Right, d.Top + 1}, m);
    p.Fill({d.Left, std::max(d.Bottom - 1, d.Top + 1), d.Right, d.Bottom}, m);
    p.Fill({d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1}, m);
    p.Fill({std::max(d.Right - 1, d.Left + 1), d.Top + 1, d.Right, d.Bottom - 1}, m);
}

void DeviceContext::InvertRect(const TRect& r) {
    Touch(r);
    if (!FTarget) return;
    Painter(*FTarget, FClip).Fill(ToDevice(r), {Mix::Xor, ColorBits});
}

void DeviceContext::DrawFocusRect(const TRect& r) {
    Touch(r);
    if (!FTarget) return;
    const TRect d = ToDevice(r);
    if (d.IsEmpty()) return;
    // Every other pixel, in a checker aligned to the surface: the dots of neighbouring sides
    // meet at the corners, and each pixel of the frame is inverted exactly once.
    Painter p(*FTarget, FClip);
    p.InvertChecked({d.Left, d.Top, d.Right, d.Top + 1});
    p.InvertChecked({d.Left, std::max(d.Bottom - 1, d.Top + 1), d.Right, d.Bottom});
    p.InvertChecked({d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1});
    p.InvertChecked({std::max(d.Right - 1, d.Left + 1), d.Top + 1, d.Right, d.Bottom - 1});
}

void DeviceContext::SetPixel(int x, int y, TColor color) {
    Touch({x, y, x + 1, y + 1});
    if (!FTarget) return;
    const TPoint d = ToDevice({x, y, x, y}).TopLeft();
    if (FClip.Contains(d)) FTarget->SetPixel(d.X, d.Y, ColorToPixel(color));
}

TColor DeviceContext::GetPixel(int x, int y) const {
    const TPoint d = ToDevice({x, y, x, y}).TopLeft();
    if (!FTarget || !FClip.Contains(d)) return -1;
    return PixelToColor(FTarget->GetPixel(d.X, d.Y));
}

} // namespace qx
