#pragma once

// The child windows of one window by where they lie, so that the siblings under a rectangle
// are found without walking all of them. Internal to win/.

#include "gfx/Geometry.h"
#include "win/Handle.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qx {

class ChildIndex {
public:
    struct Entry {
        HWND Hwnd;
        TRect Bounds; // as indexed; the window system re-indexes a child whenever it moves
    };

    void Add(HWND h, const TRect& bounds);
    void Remove(HWND h, const TRect& bounds);

    // Calls visit(entry) once for every child whose bounds overlap `r`. Returns false, having
    // visited nothing, when `r` covers so many cells that walking all children is as cheap.
    template <class Visit> bool ForEachOverlapping(const TRect& r, Visit&& visit) const;

private:
    // Cells of 64 x 64 pixels; a child that covers more than MaxCells of them is kept apart.
    static constexpr int CellShift = 6;
    static constexpr std::int64_t MaxCells = 64;
    static constexpr std::int64_t MaxQueryCells = 4096;

    static int CellOf(int v) { return v >> CellShift; }
    static std::uint64_t Key(int cx, int cy) {
        return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint32_t(cy);
    }
    static std::int64_t CellCount(const TRect& r) {
        return (std::int64_t(CellOf(r.Right - 1)) - CellOf(r.Left) + 1) *
               (std::int64_t(CellOf(r.Bottom - 1)) - CellOf(r.Top) + 1);
    }
    static bool Overlap(const TRect& a, const TRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    }

    std::unordered_map<std::uint64_t, std::vector<Entry>> FCells;
    std::vector<Entry> FLarge;
};

template <class Visit> bool ChildIndex::ForEachOverlapping(const TRect& r, Visit&& visit) const {
    if (r.IsEmpty()) return true;
    if (CellCount(r) > MaxQueryCells) return false;
    for (const Entry& e : FLarge)
        if (Overlap(e.Bounds, r)) visit(e);
    const int x0 = CellOf(r.Left), x1 = CellOf(r.Right - 1);
    const int y0 = CellOf(r.Top), y1 = CellOf(r.Bottom - 1);
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            auto it = FCells.find(Key(cx, cy));
            if (it == FCells.end()) continue;
            for (const Entry& e : it->second) {
                // A child in several cells counts in the first one the rectangle shares.
                if (cx != std::max(x0, CellOf(e.Bounds.Left)) ||
                    cy != std::max(y0, CellOf(e.Bounds.Top)))
                    continue;
                if (Overlap(e.Bounds, r)) visit(e);
            }
        }
    return true;
}

} // namespace qx
