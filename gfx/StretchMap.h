#pragma once

#include <cstdint>

namespace qx {

// How the original graphics interface maps a stretch of srcLen pixels onto dstLen (lengths
// positive, indices from 0 in the direction of the transfer).

// The first source index that destination index i covers: on a shrink, source pixels
// StretchFoldStart(i) .. StretchFoldStart(i + 1) - 1 fold into i (i = dstLen gives srcLen);
// on an enlargement, the source pixel under i's centre, a centre on a boundary taking the
// lower one.
constexpr std::int64_t StretchFoldStart(std::int64_t i, std::int64_t srcLen, std::int64_t dstLen) {
    if (srcLen > dstLen) return (2 * i * srcLen + dstLen) / (2 * dstLen);
    if (srcLen == dstLen) return i;
    return ((2 * i + 1) * srcLen - 1) / (2 * dstLen);
}

enum class StretchAxis { Columns, Rows };

// The source index that destination index dstIndex shows when nothing is combined
// (COLORONCOLOR): a shrink keeps the last column and the first row of each folded run, so
// both the first and the last column survive.
constexpr std::int64_t StretchSourceIndex(std::int64_t dstIndex, std::int64_t srcLen,
                                          std::int64_t dstLen,
                                          StretchAxis axis = StretchAxis::Columns) {
    if (srcLen > dstLen && axis == StretchAxis::Columns)
        return StretchFoldStart(dstIndex + 1, srcLen, dstLen) - 1;
    return StretchFoldStart(dstIndex, srcLen, dstLen);
}

} // namespace qx
