#include "gfx/Region.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qx {

namespace {

// Columns [L, R) of one band.
struct Span {
    int L;
    int R;
};

enum class Op { Unite, Intersect, Subtract };

using RectList = std::vector<TRect>;

// The longest list of rectangles a thread keeps for its next region operation.
constexpr std::size_t SpareRects = 4096;

using RectSpan = std::span<const TRect>;

// One past the last rectangle of the band that starts at `i`.
std::size_t BandEnd(RectSpan v, std::size_t i) {
    const int top = v[i].Top;
    std::size_t j = i + 1;
    while (j < v.size() && v[j].Top == top)
        ++j;
    return j;
}

void SpansOf(RectSpan v, std::size_t from, std::size_t to, std::vector<Span>& out) {
    out.clear();
    for (std::size_t i = from; i < to; ++i)
        out.push_back({v[i].Left, v[i].Right});
}

void UniteSpans(std::span<const Span> a, std::span<const Span> b, std::vector<Span>& out) {
    out.clear();
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const Span s = (j == b.size() || (i < a.size() && a[i].L <= b[j].L)) ? a[i++] : b[j++];
        // Touching spans join: a band never holds two rectangles that meet.
        if (!out.empty() && s.L <= out.back().R)
            out.back().R = std::max(out.back().R, s.R);
        else
            out.push_back(s);
    }
}

void IntersectSpans(std::span<const Span> a, std::span<const Span> b, std::vector<Span>& out) {
    out.clear();
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int l = std::max(a[i].L, b[j].L), r = std::min(a[i].R, b[j].R);
        if (l < r) out.push_back({l, r});
        if (a[i].R < b[j].R)
            ++i;
        else
            ++j;
    }
}

void SubtractSpans(std::span<const Span> a, std::span<const Span> b, std::vector<Span>& out) {
    out.clear();
    std::size_t first = 0;
    for (Span s : a) {
        int l = s.L;
        while (first < b.size() && b[first].R <= l)
            ++first;
        for (std::size_t k = first; k < b.size() && b[k].L < s.R && l < s.R; ++k) {
            if (b[k].L > l) out.push_back({l, b[k].L});
            l = std::max(l, b[k].R);
        }
        if (l < s.R) out.push_back({l, s.R});
    }
}

// Appends bands, joining a band to the one above when they touch and have the same columns.
class BandWriter {
public:
    explicit BandWriter(RectList& out) : FOut(out) {}

    void Band(int top, int bottom, std::span<const Span> spans) {
        if (spans.empty() || top >= bottom) return;
        if (FLast < FOut.size() && FOut[FLast].Bottom == top &&
            FOut.size() - FLast == spans.size() && SameColumns(spans)) {
            for (std::size_t i = FLast; i < FOut.size(); ++i)
                FOut[i].Bottom = bottom;
            return;
        }
        FLast = FOut.size();
        for (Span s : spans)
            FOut.push_back({s.L, top, s.R, bottom});
    }

private:
    bool SameColumns(std::span<const Span> spans) const {
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (FOut[FLast + i].Left != spans[i].L || FOut[FLast + i].Right != spans[i].R)
                return false;
        return true;
    }

    RectList& FOut;
    std::size_t FLast = SIZE_MAX;
};

// One pass over the bands of both regions, top to bottom: where only one of them has a band,
// its columns stay or go by the operation; where both have one, their columns are combined.
// Into `out`, which must be neither of them.
void Combine(RectSpan a, RectSpan b, Op op, RectList& out) {
    out.clear();
    out.reserve(op == Op::Intersect ? std::min(a.size(), b.size()) : a.size() + b.size());
    BandWriter writer(out);
    const bool keepA = op != Op::Intersect, keepB = op == Op::Unite;
    // A band's columns, kept between calls: a region operation of a paint allocates only
    // its result. No call is made while another runs (Banded combines its halves after
    // making them).
    thread_local std::vector<Span> sa, sb, merged;
    std::size_t ia = 0, ib = 0;
    int y = INT_MIN;
    while (ia < a.size() || ib < b.size()) {
        const bool hasA = ia < a.size(), hasB = ib < b.size();
        const std::size_t ea = hasA ? BandEnd(a, ia) : ia, eb = hasB ? BandEnd(b, ib) : ib;
        if (hasA && hasB) {
            const int aTop = std::max(a[ia].Top, y), bTop = std::max(b[ib].Top, y);
            const int aBottom = a[ia].Bottom, bBottom = b[ib].Bottom;
            if (aTop < bTop) {
                y = std::min(aBottom, bTop);
                if (keepA) {
                    SpansOf(a, ia, ea, sa);
                    writer.Band(aTop, y, sa);
                }
            } else if (bTop < aTop) {
                y = std::min(bBottom, aTop);
                if (keepB) {
                    SpansOf(b, ib, eb, sb);
                    writer.Band(bTop, y, sb);
                }
            } else {
                y = std::min(aBottom, bBottom);
                SpansOf(a, ia, ea, sa);
                SpansOf(b, ib, eb, sb);
                if (op == Op::Unite)
                    UniteSpans(sa, sb, merged);
                else if (op == Op::Intersect)
                    IntersectSpans(sa, sb, merged);
                else
                    SubtractSpans(sa, sb, merged);
                writer.Band(aTop, y, merged);
            }
            if (aBottom <= y) ia = ea;
            if (bBottom <= y) ib = eb;
        } else if (hasA) {
            if (!keepA) break;
            SpansOf(a, ia, ea, sa);
            writer.Band(std::max(a[ia].Top, y), a[ia].Bottom, sa);
            ia = ea;
        } else {
            if (!keepB) break;
            SpansOf(b, ib, eb, sb);
            writer.Band(std::max(b[ib].Top, y), b[ib].Bottom, sb);
            ib = eb;
        }
    }
}

// The result of an operation on a region's rectangles, made in a list kept for the next
// operation, which then takes the region's old one: in a steady state no operation
// allocates. A long list is not kept.
void CombineInPlace(RectList& a, RectSpan b, Op op) {
    thread_local RectList spare;
    Combine(a, b, op, spare);
    a.swap(spare);
    if (spare.capacity() > SpareRects) RectList().swap(spare);
}

TRect ExtentsOf(const RectList& v) {
    if (v.empty()) return {};
    TRect box{v.front().Left, v.front().Top, v.front().Right, v.back().Bottom};
    for (const TRect& r : v) {
        box.Left = std::min(box.Left, r.Left);
        box.Right = std::max(box.Right, r.Right);
    }
    return box;
}

// The banded form of any rectangles, by halves: the pieces sorted by their tops make halves
// that overlap little, so each level of merging costs about the size of the result.
RectList Banded(RectSpan rects) {
    if (rects.size() == 1) return RectList{rects[0]};
    const std::size_t half = rects.size() / 2;
    RectList out;
    Combine(Banded(rects.first(half)), Banded(rects.subspan(half)), Op::Unite, out);
    return out;
}

bool Covers(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// United rectangles wait until this many, or as many as the region has, are collected: then
// merging them costs a constant share per rectangle.
constexpr std::size_t PendingBatch = 64;

} // namespace

Region::Region(const TRect& r) {
    Set(r);
}

void Region::Clear() {
    FRects.clear();
    FPending.clear();
    FExtents = {};
}

void Region::Set(const TRect& r) {
    Clear();
    if (r.IsEmpty()) return;
    FRects.push_back(r);
    FExtents = r;
}

void Region::Flush() const {
    if (FPending.empty()) return;
    std::stable_sort(FPending.begin(), FPending.end(),
                     [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
    RectList added = Banded(FPending);
    FPending.clear();
    if (FRects.empty())
        FRects = std::move(added);
    else
        CombineInPlace(FRects, added, Op::Unite);
}

const std::vector<TRect>& Region::Rects() const {
    Flush();
    return FRects;
}

TRect Region::BoundingBox() const {
    return FExtents;
}

bool Region::Contains(TPoint p) const {
    if (!FExtents.Contains(p)) return false;
    Flush();
    auto band = std::partition_point(FRects.begin(), FRects.end(),
                                     [&](const TRect& r) { return r.Bottom <= p.Y; });
    if (band == FRects.end() || band->Top > p.Y) return false;
    const int top = band->Top;
    auto end =
        std::partition_point(band, FRects.end(), [&](const TRect& r) { return r.Top == top; });
    auto it = std::partition_point(band, end, [&](const TRect& r) { return r.Right <= p.X; });
    return it != end && it->Left <= p.X;
}

bool Region::Intersects(const TRect& r) const {
    if (r.IsEmpty() || !Overlap(FExtents, r)) return false;
    Flush();
    auto band = std::partition_point(FRects.begin(), FRects.end(),
                                     [&](const TRect& x) { return x.Bottom <= r.Top; });
    while (band != FRects.end() && band->Top < r.Bottom) {
        const int top = band->Top;
        auto end =
            std::partition_point(band, FRects.end(), [&](const TRect& x) { return x.Top == top; });
        auto it =
            std::partition_point(band, end, [&](const TRect& x) { return x.Right <= r.Left; });
        if (it != end && it->Left < r.Right) return true;
        band = end;
    }
    return false;
}

void Region::Offset(int dx, int dy) {
    for (TRect& r : FRects)
        OffsetRect(r, dx, dy);
    for (TRect& r : FPending)
        OffsetRect(r, dx, dy);
    if (!IsEmpty()) OffsetRect(FExtents, dx, dy);
}

void Region::Intersect(const TRect& r) {
    if (IsEmpty()) return;
    if (!Overlap(FExtents, r) || r.IsEmpty()) return Clear();
    if (Covers(r, FExtents)) return;
    Flush();
    if (FRects.size() == 1) return Set(qx::Intersect(FRects[0], r));
    CombineInPlace(FRects, RectSpan(&r, 1), Op::Intersect);
    FExtents = ExtentsOf(FRects);
}

void Region::Intersect(const Region& other) {
    if (IsEmpty()) return;
    if (other.IsEmpty() || !Overlap(FExtents, other.FExtents)) return Clear();
    Flush();
    CombineInPlace(FRects, other.Rects(), Op::Intersect);
    FExtents = ExtentsOf(FRects);
}

void Region::Subtract(const TRect& r) {
    if (r.IsEmpty() || !Overlap(FExtents, r)) return;
    if (Covers(r, FExtents)) return Clear();
    Flush();
    CombineInPlace(FRects, RectSpan(&r, 1), Op::Subtract);
    FExtents = ExtentsOf(FRects);
}

void Region::Subtract(const Region& other) {
    if (other.IsEmpty() || !Overlap(FExtents, other.FExtents)) return;
    Flush();
    CombineInPlace(FRects, other.Rects(), Op::Subtract);
    FExtents = ExtentsOf(FRects);
}

void Region::Unite(const TRect& r) {
    if (r.IsEmpty()) return;
    if (IsEmpty() || Covers(r, FExtents)) return Set(r);
    if (FPending.empty() && FRects.size() == 1 && Covers(FRects[0], r)) return;
    if (!FPending.empty() && FPending.back() == r) return;
    FPending.push_back(r);
    UnionRect(FExtents, FExtents, r);
    if (FPending.size() >= std::max(PendingBatch, FRects.size())) Flush();
}

void Region::Unite(const Region& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    Flush();
    CombineInPlace(FRects, other.Rects(), Op::Unite);
    UnionRect(FExtents, FExtents, other.FExtents);
}

bool Region::SameArea(const Region& other) const {
    // The banded form of a pixel set is unique.
    return Rects() == other.Rects();
}

} // namespace qx
