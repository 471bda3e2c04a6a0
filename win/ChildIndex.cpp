/*
 * Files each child under every 64-pixel cell its bounds touch, or in one flat list when it touches
 * more than 64 of them. Removal makes the same choice from the bounds it is given, so these must
 * cover the cells used at adding, or entries stay behind.
 */
#include "win/ChildIndex.h"

#include <algorithm>

namespace qx {

namespace {

// The last entry fills the gap, so the order within a list is not kept.
void RemoveEntry(std::vector<ChildIndex::Entry>& v, HWND h) {
    auto it =
        std::find_if(v.begin(), v.end(), [h](const ChildIndex::Entry& e) { return e.Hwnd == h; });
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

} // namespace

void ChildIndex::Add(HWND h, const TRect& bounds) {
    if (bounds.IsEmpty()) return; // overlaps nothing
    if (CellCount(bounds) > MaxCells) {
        FLarge.push_back({h, bounds});
        return;
    }
    // Right and bottom are exclusive, hence the - 1: a child from 0 to 64 lies in cell 0 alone.
    for (int cy = CellOf(bounds.Top); cy <= CellOf(bounds.Bottom - 1); ++cy)
        for (int cx = CellOf(bounds.Left); cx <= CellOf(bounds.Right - 1); ++cx)
            FCells[Key(cx, cy)].push_back({h, bounds});
}

void ChildIndex::Remove(HWND h, const TRect& bounds) {
    if (bounds.IsEmpty()) return;
    if (CellCount(bounds) > MaxCells) {
        RemoveEntry(FLarge, h);
        return;
    }
    for (int cy = CellOf(bounds.Top); cy <= CellOf(bounds.Bottom - 1); ++cy)
        for (int cx = CellOf(bounds.Left); cx <= CellOf(bounds.Right - 1); ++cx) {
            auto it = FCells.find(Key(cx, cy));
            if (it == FCells.end()) continue;
            RemoveEntry(it->second, h);
            if (it->second.empty()) FCells.erase(it);
        }
}

} // namespace qx
