#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// A shrink to a single pixel leaves the last source pixel out: the length of srcLen source
// pixels that the mapping spreads over dstLen.
constexpr std::int64_t StretchMappedLength(std::int64_t srcLen, std::int64_t dstLen) {
    return srcLen - (dstLen == 1 && srcLen > 1);
}

// BLACKONWHITE and WHITEONBLACK (`combining`) fold the pixels a shrink drops into the ones kept;
// a shrink on either axis makes both axes take their folds.
constexpr bool StretchFolds(bool combining, std::int64_t srcW, std::int64_t srcH, std::int64_t dstW,
                            std::int64_t dstH) {
    return combining && (srcW > dstW || srcH > dstH);
}

// StretchFoldStart(i0 + j, srcLen, dstLen) for j = 0 .. count - 1, stepped without a division
// per index: the starts are floor((base + 2 * srcLen * i) / (2 * dstLen)). srcLen is the mapped
// length.
inline void FoldStarts(std::int64_t i0, std::size_t count, std::int64_t srcLen, std::int64_t dstLen,
                       std::vector<std::int64_t>& out) {
    out.resize(count);
    if (count == 0) return;
    const std::int64_t den = 2 * dstLen;
    const std::int64_t base = srcLen > dstLen ? dstLen : srcLen == dstLen ? 0 : srcLen - 1;
    const __int128 num0 = __int128(base) + __int128(2 * srcLen) * i0;
    // Floor division, also for steps before the origin.
    __int128 q = num0 / den, r = num0 % den;
    if (r < 0) {
        r += den;
        --q;
    }
    const std::int64_t stepQ = (2 * srcLen) / den, stepR = (2 * srcLen) % den;
    std::int64_t quot = std::int64_t(q), rem = std::int64_t(r);
    for (std::size_t j = 0; j < count; ++j) {
        out[j] = quot;
        quot += stepQ;
        rem += stepR;
        if (rem >= den) {
            rem -= den;
            ++quot;
        }
    }
}

// The source pixels [Lo, Hi) that one destination step shows, counted in the direction of the
// transfer: one pixel unless the stretch folds a shrink on this axis.
struct StretchSpan {
    std::int64_t Lo = 0, Hi = 0;
};

// The span of a destination step from its fold start and the next step's (see FoldStarts);
// srcLen is the mapped length. Without folding a shrink keeps the last column and the first
// row of each run (StretchSourceIndex).
constexpr StretchSpan StretchStepSpan(std::int64_t start, std::int64_t next, bool folds,
                                      StretchAxis axis, std::int64_t srcLen, std::int64_t dstLen) {
    const std::int64_t k =
        folds || axis == StretchAxis::Rows || srcLen <= dstLen ? start : next - 1;
    return {k, folds ? std::max(next, k + 1) : k + 1};
}

// The spans of the dstLen steps of a whole, unmirrored stretch of srcLen pixels: ascending,
// and two of them either equal or disjoint.
inline std::vector<StretchSpan> StretchSpans(std::int64_t srcLen, std::int64_t dstLen, bool folds,
                                             StretchAxis axis) {
    const std::int64_t mapped = StretchMappedLength(srcLen, dstLen);
    std::vector<std::int64_t> starts;
    FoldStarts(0, std::size_t(dstLen) + 1, mapped, dstLen, starts);
    std::vector<StretchSpan> spans(static_cast<std::size_t>(dstLen));
    for (std::size_t j = 0; j < spans.size(); ++j)
        spans[j] = StretchStepSpan(starts[j], starts[j + 1], folds, axis, mapped, dstLen);
    return spans;
}

} // namespace qx
