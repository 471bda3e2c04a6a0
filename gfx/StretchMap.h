#pragma once

#include <cstdint>

namespace qx {

// The source step that destination step i of a stretch reads, both counted from their origins
// in their own directions, for extents of dstExtent and srcExtent steps (both positive,
// 0 <= i < dstExtent). The stretching blit and every decoder that samples straight into a
// stretched result use this one rule, so that they give the same pixels. Non-decreasing in i.
constexpr std::int64_t StretchSourceStep(std::int64_t i, std::int64_t srcExtent,
                                         std::int64_t dstExtent) {
    return i * srcExtent / dstExtent;
}

} // namespace qx
