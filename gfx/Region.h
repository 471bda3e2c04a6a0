#pragma once

#include "gfx/Geometry.h"

#include <vector>

namespace qx {

// A set of pixels made of disjoint rectangles: clip regions, update regions, visible regions.
// Small by nature here (a window and a few overlapping siblings), so a plain list suffices.
class Region {
public:
    Region() = default;
    explicit Region(const TRect& r);

    bool IsEmpty() const { return FRects.empty(); }
    const std::vector<TRect>& Rects() const { return FRects; }
    TRect BoundingBox() const;
    bool Contains(TPoint p) const;
    bool Intersects(const TRect& r) const;

    void Clear() { FRects.clear(); }
    void Set(const TRect& r);
    void Offset(int dx, int dy);

    void Intersect(const TRect& r);
    void Intersect(const Region& other);
    void Subtract(const TRect& r);
    void Subtract(const Region& other);
    void Unite(const TRect& r);
    void Unite(const Region& other);

    // Same pixel set, whatever the rectangles.
    bool SameArea(const Region& other) const;

private:
    std::vector<TRect> FRects;
};

} // namespace qx
