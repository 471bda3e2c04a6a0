#include "gfx/DeviceContext.h"

#include "gfx/StretchMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qx {

namespace {

constexpr Pixel ColorBits = 0x00FFFFFF;

// See DeviceContext.cpp: GCC at -O2 leaves plain pixel loops scalar.
using PixelVec = Pixel __attribute__((vector_size(16)));
constexpr std::size_t Lanes = sizeof(PixelVec) / sizeof(Pixel);
using Vec32 = Pixel __attribute__((vector_size(32)));

// A stretch whose source columns come in runs at least this long on average copies the runs
// instead of fetching pixel by pixel through the column table.
constexpr std::size_t MinAverageRun = 4;

#if defined(__x86_64__) || defined(__i386__)
#define QX_HAVE_AVX2_KERNELS 1
template <class V, int Unroll>
[[gnu::always_inline]] inline void CopyKernel(Pixel* __restrict d, const Pixel* __restrict s,
                                              std::size_t n) {
    constexpr std::size_t L = sizeof(V) / sizeof(Pixel);
    std::size_t i = 0;
    // Stores on vector boundaries never cross a cache line.
    for (; i < n && (reinterpret_cast<std::uintptr_t>(d + i) & (sizeof(V) - 1)); ++i)
        d[i] = s[i];
    for (; i + Unroll * L <= n; i += Unroll * L) {
        V v[Unroll];
#pragma GCC unroll 8
        for (int k = 0; k < Unroll; ++k)
            std::memcpy(&v[k], s + i + k * L, sizeof(V));
#pragma GCC unroll 8
        for (int k = 0; k < Unroll; ++k)
            std::memcpy(d + i + k * L, &v[k], sizeof(V));
    }
    for (; i + L <= n; i += L) {
        V v;
        std::memcpy(&v, s + i, sizeof v);
        std::memcpy(d + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        d[i] = s[i];
}

// `rows` rows of n pixels; strides in pixels.
[[gnu::target("avx2")]] void CopyAvx2(Pixel* d, std::size_t dstride, const Pixel* s,
                                      std::size_t sstride, std::size_t n, std::size_t rows) {
    // When the rows are not equally aligned, 32-byte loads would cross cache lines half the
    // time; 16-byte ones, on 16-byte boundaries, never do.
    const auto skew = reinterpret_cast<std::uintptr_t>(d) ^ reinterpret_cast<std::uintptr_t>(s);
    const bool skewed = (skew | (dstride ^ sstride) * sizeof(Pixel)) & (sizeof(Vec32) - 1);
    for (std::size_t y = 0; y < rows; ++y, d += dstride, s += sstride) {
        if (skewed)
            CopyKernel<PixelVec, 8>(d, s, n);
        else
            CopyKernel<Vec32, 4>(d, s, n);
    }
}
bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

// Source and destination never overlap here (overlapping transfers read from a copy).
void CopyBlock(Pixel* d, std::size_t dstride, const Pixel* s, std::size_t sstride, std::size_t n,
               std::size_t rows) {
#ifdef QX_HAVE_AVX2_KERNELS
    if (HasAvx2()) return CopyAvx2(d, dstride, s, sstride, n, rows);
#endif
    for (std::size_t y = 0; y < rows; ++y, d += dstride, s += sstride)
        std::memcpy(d, s, n * sizeof(Pixel));
}

void CopyPixels(Pixel* d, const Pixel* s, std::size_t n) {
    CopyBlock(d, 0, s, 0, n, 1);
}

// Destination pixel i takes s[col[i]]. Four loads before four stores: the compiler may not
// reorder them itself, since the rows could alias.
void Gather(Pixel* __restrict d, const Pixel* __restrict s, const int* __restrict col,
            std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const Pixel a = s[col[i]], b = s[col[i + 1]], c = s[col[i + 2]], e = s[col[i + 3]];
        d[i] = a;
        d[i + 1] = b;
        d[i + 2] = c;
        d[i + 3] = e;
    }
    for (; i < n; ++i)
        d[i] = s[col[i]];
}

// Destination columns [Dst, Dst + Len) take the source columns [Src, Src + Len).
struct ColumnRun {
    int Dst, Src, Len;
};

// The index byte of a ternary raster operation is its truth table: bit (p << 2 | s << 1 | d)
// is the result for pattern bit p, source bit s and destination bit d.
constexpr unsigned RopIndex(std::uint32_t rop) {
    return (rop >> 16) & 0xFF;
}
constexpr bool UsesSource(unsigned index) {
    return ((index >> 2) ^ index) & 0x33;
}

// Applies op(d, s, p) to n destination pixels; s may be null for operations without a source.
template <class Op> void RowOp(Pixel* d, const Pixel* s, std::size_t n, Pixel p, Op op) {
    std::size_t i = 0;
    PixelVec zero{};
    for (; i + Lanes <= n; i += Lanes) {
        PixelVec vd, vs = zero;
        std::memcpy(&vd, d + i, sizeof vd);
        if (s) std::memcpy(&vs, s + i, sizeof vs);
        vd = op(vd, vs, zero + p) & ColorBits;
        std::memcpy(d + i, &vd, sizeof vd);
    }
    for (; i < n; ++i)
        d[i] = op(d[i], s ? s[i] : 0, p) & ColorBits;
}

// Any of the 256 operations, from its truth table: the OR of the minterms it holds.
Pixel AnyRop(unsigned index, Pixel d, Pixel s, Pixel p) {
    Pixel r = 0;
    for (unsigned k = 0; k < 8; ++k) {
        if (!((index >> k) & 1)) continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return r;
}

// One row of the operation; the common codes get a loop of their own.
void ApplyRop(unsigned index, Pixel* d, const Pixel* s, std::size_t n, Pixel p) {
    switch (index) {
    case RopIndex(SRCCOPY): CopyPixels(d, s, n); return;
    case RopIndex(SRCPAINT): RowOp(d, s, n, p, [](auto d, auto s, auto) { return d | s; }); return;
    case RopIndex(SRCAND): RowOp(d, s, n, p, [](auto d, auto s, auto) { return d & s; }); return;
    case RopIndex(SRCINVERT): RowOp(d, s, n, p, [](auto d, auto s, auto) { return d ^ s; }); return;
    case RopIndex(SRCERASE): RowOp(d, s, n, p, [](auto d, auto s, auto) { return s & ~d; }); return;
    case RopIndex(NOTSRCCOPY): RowOp(d, s, n, p, [](auto, auto s, auto) { return ~s; }); return;
    case RopIndex(NOTSRCERASE):
        RowOp(d, s, n, p, [](auto d, auto s, auto) { return ~(d | s); });
        return;
    case RopIndex(MERGEPAINT):
        RowOp(d, s, n, p, [](auto d, auto s, auto) { return d | ~s; });
        return;
    case RopIndex(MERGECOPY): RowOp(d, s, n, p, [](auto, auto s, auto p) { return s & p; }); return;
    case RopIndex(DSTINVERT): RowOp(d, s, n, p, [](auto d, auto, auto) { return ~d; }); return;
    case RopIndex(BLACKNESS): std::fill_n(d, n, Pixel(0)); return;
    case RopIndex(WHITENESS): std::fill_n(d, n, ColorBits); return;
    case RopIndex(PATCOPY): std::fill_n(d, n, p); return;
    case RopIndex(PATINVERT): RowOp(d, s, n, p, [](auto d, auto, auto p) { return d ^ p; }); return;
    case RopIndex(PATPAINT):
        RowOp(d, s, n, p, [](auto d, auto s, auto p) { return d | p | ~s; });
        return;
    case 0xAA: return; // D: leaves the destination as it is
    default:
        for (std::size_t i = 0; i < n; ++i)
            d[i] = AnyRop(index, d[i], s ? s[i] : 0, p) & ColorBits;
    }
}

std::int64_t Abs64(std::int64_t v) {
    return v < 0 ? -v : v;
}

// Far outside any surface, so that rectangles built from 64-bit sums fit an int.
constexpr std::int64_t CoordLimit = std::int64_t(1) << 30;

TRect DeviceRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    auto c = [](std::int64_t v) { return int(std::clamp(v, -CoordLimit, CoordLimit)); };
    return {c(l), c(t), c(r), c(b)};
}

void PatternOnly(Surface& target, const Region& clip, const TRect& area, unsigned index,
                 Pixel pattern);

// Copy of `area` of a surface, for a transfer whose source and destination overlap.
struct Snapshot {
    std::vector<Pixel> Pixels;
    TRect Area;
    int Stride = 0;
    const Pixel* Row(int y) const {
        return Pixels.data() + std::size_t(y - Area.Top) * std::size_t(Stride) - Area.Left;
    }
};

Snapshot TakeSnapshot(const Surface& s, const TRect& area) {
    Snapshot snap;
    snap.Area = area;
    snap.Stride = area.Width();
    snap.Pixels.resize(std::size_t(area.Width()) * std::size_t(area.Height()));
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(snap.Pixels.data() + std::size_t(y - area.Top) * std::size_t(snap.Stride),
                    s.Row(y) + area.Left, std::size_t(area.Width()) * sizeof(Pixel));
    return snap;
}

void PatternOnly(Surface& target, const Region& clip, const TRect& area, unsigned index,
                 Pixel pattern) {
    TRect part;
    for (const TRect& c : clip.Rects())
        if (IntersectRect(part, area, c))
            for (int row = part.Top; row < part.Bottom; ++row)
                ApplyRop(index, target.Row(row) + part.Left, nullptr, std::size_t(part.Width()),
                         pattern);
}

// The source pixels [Lo, Hi) that fold into one destination column or row, inside the source
// surface (empty: the destination pixel stays as it is).
struct Fold {
    int Lo = 0, Hi = 0;
};

// Folds in ascending order from the table's first index and signed count.
std::vector<Fold> Folds(const std::vector<int>& first, const std::vector<int>& spans, int from,
                        int to, int base, int limitLo, int limitHi) {
    std::vector<Fold> out(std::size_t(to - from));
    for (int v = from; v < to; ++v) {
        const std::size_t i = std::size_t(v - base);
        const int n = std::max(spans[i] < 0 ? -spans[i] : spans[i], 1);
        int lo = spans[i] < 0 ? first[i] - n + 1 : first[i];
        int hi = lo + n;
        lo = std::max(lo, limitLo);
        hi = std::min(hi, limitHi);
        out[std::size_t(v - from)] = {lo, std::max(lo, hi)};
    }
    return out;
}

// A shrink that combines: each destination pixel is the AND (or the OR) of the source pixels
// that fold into it, those of the source surface (`readable`, in srcBase's coordinates). The
// rows of a fold are combined first, a vector at a time; most columns then fold only one or two
// pixels.
void FoldedStretch(Surface& target, const Region& clip, const TRect& area, int baseX, int baseY,
                   const std::vector<int>& cols, const std::vector<int>& colSpans,
                   const std::vector<int>& rows, const std::vector<int>& rowSpans,
                   const Pixel* srcBase, std::size_t srcStride, const TRect& readable, bool byAnd,
                   unsigned index, Pixel pattern) {
    const bool plainCopy = index == RopIndex(SRCCOPY);
    std::vector<Pixel> line, combined;
    TRect part;
    for (const TRect& c : clip.Rects()) {
        if (!IntersectRect(part, area, c)) continue;
        const std::vector<Fold> xs =
            Folds(cols, colSpans, part.Left, part.Right, baseX, readable.Left, readable.Right);
        const std::vector<Fold> ys =
            Folds(rows, rowSpans, part.Top, part.Bottom, baseY, readable.Top, readable.Bottom);
        int lo = readable.Right, hi = readable.Left;
        for (const Fold& f : xs)
            if (f.Lo < f.Hi) {
                lo = std::min(lo, f.Lo);
                hi = std::max(hi, f.Hi);
            }
        if (lo >= hi) continue;
        const std::size_t n = std::size_t(part.Width());
        // Every row takes the first pixel of each column's fold by runs of columns, then folds
        // the rest into the few columns that have more.
        std::vector<ColumnRun> runs;
        std::vector<std::size_t> multi, empty;
        for (std::size_t i = 0; i < n; ++i) {
            const Fold fx = xs[i];
            if (fx.Lo >= fx.Hi) {
                empty.push_back(i);
                continue;
            }
            if (fx.Hi - fx.Lo > 1) multi.push_back(i);
            if (!runs.empty() && runs.back().Dst + runs.back().Len == int(i) &&
                runs.back().Src + runs.back().Len == fx.Lo - lo)
                ++runs.back().Len;
            else
                runs.push_back({int(i), fx.Lo - lo, 1});
        }
        if (!plainCopy) line.resize(n);
        Fold previous{-1, -1};
        for (int row = part.Top; row < part.Bottom; ++row) {
            const Fold fy = ys[std::size_t(row - part.Top)];
            if (fy.Lo >= fy.Hi) continue;
            Pixel* d = target.Row(row) + part.Left;
            if (plainCopy && fy.Lo == previous.Lo && fy.Hi == previous.Hi) {
                CopyPixels(d, d - target.Width(), n);
                continue;
            }
            previous = fy;
            // The fold's rows in one, over the columns this part reads.
            const Pixel* src = srcBase + std::size_t(fy.Lo) * srcStride + lo;
            if (fy.Hi - fy.Lo > 1) {
                combined.resize(std::size_t(hi - lo));
                std::memcpy(combined.data(), src, combined.size() * sizeof(Pixel));
                for (int r = fy.Lo + 1; r < fy.Hi; ++r) {
                    const Pixel* s = srcBase + std::size_t(r) * srcStride + lo;
                    if (byAnd)
                        RowOp(combined.data(), s, combined.size(), 0,
                              [](auto d, auto s, auto) { return d & s; });
                    else
                        RowOp(combined.data(), s, combined.size(), 0,
                              [](auto d, auto s, auto) { return d | s; });
                }
                src = combined.data();
            }
            Pixel* out = plainCopy ? d : line.data();
            if (!plainCopy)
                for (std::size_t i : empty)
                    out[i] = d[i];
            for (const ColumnRun& r : runs)
                std::memcpy(out + r.Dst, src + r.Src, std::size_t(r.Len) * sizeof(Pixel));
            for (std::size_t i : multi) {
                const Fold fx = xs[i];
                Pixel acc = out[i];
                for (int k = fx.Lo + 1; k < fx.Hi; ++k)
                    acc = byAnd ? acc & src[k - lo] : acc | src[k - lo];
                out[i] = acc;
            }
            if (!plainCopy) ApplyRop(index, d, line.data(), n, pattern);
        }
    }
}

} // namespace

void DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                           std::uint32_t rop) {
    Touch({x, y, x + w, y + h});
    if (!FTarget || w <= 0 || h <= 0 || FClip.IsEmpty()) return;
    const unsigned index = RopIndex(rop);
    const Pixel pattern = ColorToPixel(FBrush.Color);
    TRect area = ToDevice(Bounds(x, y, w, h));
    if (!UsesSource(index)) {
        PatternOnly(*FTarget, FClip, area, index, pattern);
        return;
    }
    if (!src.FTarget) return;
    const Surface& source = *src.FTarget;
    // Device source position of a device destination pixel: minus (dx, dy).
    const std::int64_t dx = std::int64_t(area.Left) - (std::int64_t(sx) + src.FOrigin.X);
    const std::int64_t dy = std::int64_t(area.Top) - (std::int64_t(sy) + src.FOrigin.Y);
    // Destination pixels whose source lies outside the source surface stay as they are.
    const TRect readable = DeviceRect(dx, dy, dx + source.Width(), dy + source.Height());
    if (!IntersectRect(area, area, readable)) return;
    const TRect bounds = FClip.BoundingBox();
    if (!IntersectRect(area, area, bounds)) return;

    // Inside the readable part, so the offsets are small now.
    const TRect from = Offset(area, int(-dx), int(-dy));
    Snapshot snap;
    const bool overlap = &source == FTarget && !Intersect(area, from).IsEmpty();
    if (overlap) snap = TakeSnapshot(source, from);

    TRect part;
    for (const TRect& c : FClip.Rects()) {
        if (!IntersectRect(part, area, c)) continue;
        const int sl = int(part.Left - dx);
        if (index == RopIndex(SRCCOPY)) {
            const int srow = int(part.Top - dy);
            const Pixel* s = overlap ? snap.Row(srow) + sl : source.Row(srow) + sl;
            const std::size_t sstride =
                overlap ? std::size_t(snap.Stride) : std::size_t(source.Width());
            CopyBlock(FTarget->Row(part.Top) + part.Left, std::size_t(FTarget->Width()), s, sstride,
                      std::size_t(part.Width()), std::size_t(part.Height()));
            continue;
        }
        for (int row = part.Top; row < part.Bottom; ++row) {
            const int srow = int(row - dy);
            const Pixel* s = overlap ? snap.Row(srow) + sl : source.Row(srow) + sl;
            ApplyRop(index, FTarget->Row(row) + part.Left, s, std::size_t(part.Width()), pattern);
        }
    }
}

void DeviceContext::StretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                               int sw, int sh, std::uint32_t rop) {
    Touch({x + (w < 0), y + (h < 0), x + w + (w < 0), y + h + (h < 0)});
    if (!FTarget || w == 0 || h == 0 || FClip.IsEmpty()) return;
    const unsigned index = RopIndex(rop);
    if (w == sw && h == sh) {
        // Same extents, also both mirrored (which cancels): a plain transfer.
        if (w > 0 && h > 0)
            BitBlt(x, y, w, h, src, sx, sy, rop);
        else if (w < 0 && h < 0)
            BitBlt(x + w + 1, y + h + 1, -w, -h, src, sx + sw + 1, sy + sh + 1, rop);
        else if (w < 0)
            BitBlt(x + w + 1, y, -w, h, src, sx + sw + 1, sy, rop);
        else
            BitBlt(x, y + h + 1, w, -h, src, sx, sy + sh + 1, rop);
        return;
    }
    // A negative extent runs left (up) from the origin, the origin's own column (row) included,
    // and mirrors.
    const std::int64_t ox = std::int64_t(x) + FOrigin.X, oy = std::int64_t(y) + FOrigin.Y;
    const int mx = w < 0, my = h < 0;
    TRect area = DeviceRect(ox + std::min(w, 0) + mx, oy + std::min(h, 0) + my,
                            ox + std::max(w, 0) + mx, oy + std::max(h, 0) + my);
    if (!IntersectRect(area, area, FClip.BoundingBox())) return;
    const Pixel pattern = ColorToPixel(FBrush.Color);
    if (!UsesSource(index)) {
        PatternOnly(*FTarget, FClip, area, index, pattern);
        return;
    }
    if (!src.FTarget || sw == 0 || sh == 0) return;
    const Surface& source = *src.FTarget;

    // Source device column (row) of each destination column (row) of the area: step i from
    // the origin takes source step StretchSourceIndex(i, |sw|, |w|), both counted in their
    // directions. With `spans` (the modes that combine) the table holds the first source step
    // that folds into each destination step instead, and spans the number of them.
    auto table = [](StretchAxis axis, int from, int to, std::int64_t origin, std::int64_t extent,
                    std::int64_t srcStart, std::int64_t srcExtent, int limit, std::vector<int>& out,
                    int& first, int& last, std::vector<int>* spans) {
        out.resize(std::size_t(to - from));
        if (spans) spans->resize(std::size_t(to - from));
        first = to;
        last = from;
        const bool mirror = extent < 0, srcMirror = srcExtent < 0;
        const std::int64_t dstLen = Abs64(extent);
        const std::int64_t srcLen = StretchMappedLength(Abs64(srcExtent), dstLen);
        // The fold starts of the steps the area covers, and of the one after the last.
        const std::int64_t iLo = mirror ? origin + 1 - to : from - origin;
        std::vector<std::int64_t> starts;
        FoldStarts(iLo, std::size_t(to - from) + 1, srcLen, dstLen, starts);
        for (int v = from; v < to; ++v) {
            const std::int64_t i = mirror ? origin - v : v - origin;
            const std::size_t j = std::size_t(i - iLo);
            const StretchSpan span =
                StretchStepSpan(starts[j], starts[j + 1], spans != nullptr, axis, srcLen, dstLen);
            const std::int64_t k = span.Lo;
            const std::int64_t s = srcMirror ? srcStart - k : srcStart + k;
            const bool ok = s >= 0 && s < limit;
            out[std::size_t(v - from)] = ok ? int(s) : -1;
            if (spans)
                (*spans)[std::size_t(v - from)] = int(span.Hi - span.Lo) * (srcMirror ? -1 : 1);
            if (ok) {
                first = std::min(first, v);
                last = std::max(last, v + 1);
            }
        }
    };
    const bool fold =
        StretchFolds(FStretchMode != COLORONCOLOR, Abs64(sw), Abs64(sh), Abs64(w), Abs64(h));
    std::vector<int> cols, rows, colSpans, rowSpans;
    int c0, c1, r0, r1;
    table(StretchAxis::Columns, area.Left, area.Right, ox, w, std::int64_t(sx) + src.FOrigin.X, sw,
          source.Width(), cols, c0, c1, fold ? &colSpans : nullptr);
    table(StretchAxis::Rows, area.Top, area.Bottom, oy, h, std::int64_t(sy) + src.FOrigin.Y, sh,
          source.Height(), rows, r0, r1, fold ? &rowSpans : nullptr);
    // The mapping is monotonic, so the readable columns (rows) are one run.
    const TRect readable{c0, r0, c1, r1};
    const int baseX = area.Left, baseY = area.Top;
    if (!IntersectRect(area, area, readable)) return;

    // Source and destination on one surface: read from a copy of the source part.
    const Pixel* srcBase = source.Data();
    std::size_t srcStride = std::size_t(source.Width());
    std::vector<Pixel> copy;
    if (&source == FTarget) {
        auto [minC, maxC] = std::minmax(
            {cols[std::size_t(area.Left - baseX)], cols[std::size_t(area.Right - 1 - baseX)]});
        auto [minR, maxR] = std::minmax(
            {rows[std::size_t(area.Top - baseY)], rows[std::size_t(area.Bottom - 1 - baseY)]});
        TRect used{minC, minR, maxC + 1, maxR + 1};
        if (fold) used = source.BoundsRect(); // the folded pixels lie beyond the kept ones
        copy.resize(std::size_t(used.Width()) * std::size_t(used.Height()));
        for (int r = used.Top; r < used.Bottom; ++r)
            std::memcpy(copy.data() + std::size_t(r - used.Top) * std::size_t(used.Width()),
                        source.Row(r) + used.Left, std::size_t(used.Width()) * sizeof(Pixel));
        for (int& c : cols)
            c -= used.Left;
        for (int& r : rows)
            r -= used.Top;
        srcBase = copy.data();
        srcStride = std::size_t(used.Width());
    }

    if (fold) {
        FoldedStretch(*FTarget, FClip, area, baseX, baseY, cols, colSpans, rows, rowSpans, srcBase,
                      srcStride,
                      copy.empty() ? source.BoundsRect()
                                   : TRect{0, 0, int(srcStride), int(copy.size() / srcStride)},
                      FStretchMode == BLACKONWHITE, index, pattern);
        return;
    }

    const bool plainCopy = index == RopIndex(SRCCOPY);
    std::vector<Pixel> gathered;
    std::vector<ColumnRun> runs;
    TRect part;
    for (const TRect& c : FClip.Rects()) {
        if (!IntersectRect(part, area, c)) continue;
        const std::size_t n = std::size_t(part.Width());
        const int* col = cols.data() + (part.Left - baseX);
        runs.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (!runs.empty() && runs.back().Src + runs.back().Len == col[i])
                ++runs.back().Len;
            else
                runs.push_back({int(i), col[i], 1});
        }
        const bool byRuns = n >= MinAverageRun * runs.size();
        auto fetch = [&](Pixel* out, const Pixel* s) {
            if (byRuns)
                for (const ColumnRun& r : runs)
                    std::memcpy(out + r.Dst, s + r.Src, std::size_t(r.Len) * sizeof(Pixel));
            else
                Gather(out, s, col, n);
        };
        gathered.resize(n);
        int previous = -1;
        for (int row = part.Top; row < part.Bottom; ++row) {
            const int srow = rows[std::size_t(row - baseY)];
            Pixel* d = FTarget->Row(row) + part.Left;
            if (srow == previous && plainCopy) {
                // Rows that repeat a source row repeat the previous destination row.
                CopyPixels(d, d - FTarget->Width(), n);
                continue;
            }
            if (srow != previous) {
                const Pixel* s = srcBase + std::size_t(srow) * srcStride;
                previous = srow;
                if (plainCopy) {
                    fetch(d, s);
                    continue;
                }
                fetch(gathered.data(), s);
            }
            ApplyRop(index, d, gathered.data(), n, pattern);
        }
    }
}

} // namespace qx
