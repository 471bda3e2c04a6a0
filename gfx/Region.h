#pragma once

#include "gfx/Geometry.h"

#include <vector>

namespace qx {

// A set of pixels: clip regions, update regions, visible regions. Kept y-x banded, as the X
// server keeps its regions: bands of equal top and bottom, sorted from top to bottom; in a band
// disjoint rectangles sorted from left to right that neither overlap nor touch; two bands that
// touch never have the same columns (they are one band then). So every pixel set has exactly
// one form, and an operation on two regions is one pass over their bands.
//
// Rectangles united one by one are collected first and merged in one sorted pass when the
// region is next read, so that building a region of N pieces costs N log N, not N squared.
class Region {
public:
    Region() = default;
    explicit Region(const TRect& r);

    bool IsEmpty() const { return FRects.empty() && FPending.empty(); }
    // Bands from top to bottom, rectangles in a band from left to right.
    const std::vector<TRect>& Rects() const;
    TRect BoundingBox() const;
    bool Contains(TPoint p) const;
    bool Intersects(const TRect& r) const;

    void Clear();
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
    void Flush() const;

    // The banded rectangles, and rectangles united but not merged in yet (never empty ones).
    mutable std::vector<TRect> FRects;
    mutable std::vector<TRect> FPending;
    // Bounding box of both.
    TRect FExtents;
};

} // namespace qx
