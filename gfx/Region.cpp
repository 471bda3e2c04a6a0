#include "gfx/Region.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qx {

namespace {

// Appends the parts of `r` outside `cut` (at most four rectangles).
void AppendDifference(std::vector<TRect>& out, const TRect& r, const TRect& cut) {
    TRect i;
    if (!IntersectRect(i, r, cut)) {
        out.push_back(r);
        return;
    }
    if (r.Top < i.Top) out.push_back({r.Left, r.Top, r.Right, i.Top});
    if (i.Bottom < r.Bottom) out.push_back({r.Left, i.Bottom, r.Right, r.Bottom});
    if (r.Left < i.Left) out.push_back({r.Left, i.Top, i.Left, i.Bottom});
    if (i.Right < r.Right) out.push_back({i.Right, i.Top, r.Right, i.Bottom});
}

// Joins rectangles that share a whole edge, so that repeated operations do not leave the
// region cut into ever more pieces.
void Coalesce(std::vector<TRect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                TRect& a = rects[i];
                const TRect& b = rects[j];
                const bool columns = a.Left == b.Left && a.Right == b.Right &&
                                     (a.Bottom == b.Top || b.Bottom == a.Top);
                const bool rows = a.Top == b.Top && a.Bottom == b.Bottom &&
                                  (a.Right == b.Left || b.Right == a.Left);
                if (!columns && !rows) continue;
                UnionRect(a, a, b);
                rects.erase(rects.begin() + std::ptrdiff_t(j));
                merged = true;
                break;
            }
    }
}

long long Area(const std::vector<TRect>& rects) {
    long long a = 0;
    for (const TRect& r : rects)
        a += (long long)r.Width() * r.Height();
    return a;
}

} // namespace

Region::Region(const TRect& r) {
    Set(r);
}

void Region::Set(const TRect& r) {
    FRects.clear();
    if (!r.IsEmpty()) FRects.push_back(r);
}

TRect Region::BoundingBox() const {
    TRect box;
    for (const TRect& r : FRects)
        UnionRect(box, box, r);
    return box;
}

bool Region::Contains(TPoint p) const {
    return std::any_of(FRects.begin(), FRects.end(), [p](const TRect& r) { return r.Contains(p); });
}

bool Region::Intersects(const TRect& r) const {
    TRect i;
    return std::any_of(FRects.begin(), FRects.end(),
                       [&](const TRect& x) { return IntersectRect(i, x, r); });
}

void Region::Offset(int dx, int dy) {
    for (TRect& r : FRects)
        OffsetRect(r, dx, dy);
}

void Region::Intersect(const TRect& r) {
    std::vector<TRect> out;
    TRect i;
    for (const TRect& x : FRects)
        if (IntersectRect(i, x, r)) out.push_back(i);
    FRects.swap(out);
}

void Region::Intersect(const Region& other) {
    std::vector<TRect> out;
    TRect i;
    for (const TRect& a : FRects)
        for (const TRect& b : other.FRects)
            if (IntersectRect(i, a, b)) out.push_back(i);
    FRects.swap(out);
}

void Region::Subtract(const TRect& cut) {
    if (cut.IsEmpty()) return;
    std::vector<TRect> out;
    out.reserve(FRects.size() + 4);
    for (const TRect& r : FRects)
        AppendDifference(out, r, cut);
    FRects.swap(out);
    Coalesce(FRects);
}

void Region::Subtract(const Region& other) {
    for (const TRect& r : other.FRects)
        Subtract(r);
}

void Region::Unite(const TRect& r) {
    if (r.IsEmpty()) return;
    // Keep the rectangles disjoint: drop those r covers, add only what is not covered yet.
    std::erase_if(FRects, [&](const TRect& x) { return qx::Intersect(x, r) == x; });
    Region add(r);
    add.Subtract(*this);
    FRects.insert(FRects.end(), add.FRects.begin(), add.FRects.end());
    Coalesce(FRects);
}

void Region::Unite(const Region& other) {
    for (const TRect& r : other.FRects)
        Unite(r);
}

bool Region::SameArea(const Region& other) const {
    Region a = *this;
    a.Subtract(other);
    Region b = other;
    b.Subtract(*this);
    return a.IsEmpty() && b.IsEmpty() && Area(FRects) == Area(other.FRects);
}

} // namespace qx
