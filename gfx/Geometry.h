#pragma once

#include <algorithm>

namespace qx {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and bottom are exclusive, as everywhere in the original window system.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int x, int y) {
    return {x, y};
}
constexpr TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
constexpr TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

constexpr void OffsetRect(TRect& r, int dx, int dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}
constexpr TRect Offset(TRect r, int dx, int dy) {
    OffsetRect(r, dx, dy);
    return r;
}
constexpr void InflateRect(TRect& r, int dx, int dy) {
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}
// As the original: the rectangles are compared field by field, empty or not.
constexpr bool EqualRect(const TRect& a, const TRect& b) {
    return a == b;
}
constexpr bool IsRectEmpty(const TRect& r) {
    return r.IsEmpty();
}
constexpr bool PtInRect(const TRect& r, TPoint p) {
    return r.Contains(p);
}
constexpr void SetRectEmpty(TRect& r) {
    r = {};
}

// Gives the intersection in dst and whether it is non-empty; an empty result is (0,0,0,0).
constexpr bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) {
        dst = {};
        return false;
    }
    dst = r;
    return true;
}
constexpr TRect Intersect(const TRect& a, const TRect& b) {
    TRect r;
    IntersectRect(r, a, b);
    return r;
}
// Bounding box of two rectangles; an empty one does not count.
constexpr bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
    if (a.IsEmpty())
        dst = b.IsEmpty() ? TRect{} : b;
    else if (b.IsEmpty())
        dst = a;
    else
        dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
    return !dst.IsEmpty();
}

} // namespace qx
