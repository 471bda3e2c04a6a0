#include "gfx/Surface.h"

#include "rtl/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace qx {

namespace {

// GCC at -O2 does not vectorise loops on its own, and a plain loop was measured 2-4 times
// slower than pixman's fills. Where the processor has AVX2 the kernel runs on 32-byte vectors
// (GCC lowers such vectors badly without it, so the baseline uses 16 bytes).
using Vec16 = Pixel __attribute__((vector_size(16)));
using Vec32 = Pixel __attribute__((vector_size(32)));

constexpr std::size_t Lanes16 = sizeof(Vec16) / sizeof(Pixel);

// Vector stores on vector boundaries never cross a cache line; crossing ones were measured to
// cost half the speed of small spans. Tails use smaller vectors, not an overlapping store, and
// the head single pixels: both other ways were measured slower.
template <class V> bool Aligned(const Pixel* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & (sizeof(V) - 1)) == 0;
}

template <class V>
[[gnu::always_inline]] inline void FillSpan(Pixel* p, std::size_t n, Pixel value) {
    constexpr std::size_t L = sizeof(V) / sizeof(Pixel);
    const V v = V{} + value;
    std::size_t i = 0;
    for (; i < n && !Aligned<V>(p + i); ++i)
        p[i] = value;
    for (; i + 4 * L <= n; i += 4 * L) {
        std::memcpy(p + i, &v, sizeof v);
        std::memcpy(p + i + L, &v, sizeof v);
        std::memcpy(p + i + 2 * L, &v, sizeof v);
        std::memcpy(p + i + 3 * L, &v, sizeof v);
    }
    for (; i + L <= n; i += L)
        std::memcpy(p + i, &v, sizeof v);
    if constexpr (L > Lanes16) {
        if (i + Lanes16 <= n) {
            const Vec16 h = Vec16{} + value;
            std::memcpy(p + i, &h, sizeof h);
            i += Lanes16;
        }
    }
    for (; i < n; ++i)
        p[i] = value;
}

// One call per rectangle, so that the dispatch and the set-up stay out of the row loop.
template <class V>
[[gnu::always_inline]] inline void FillBlock(Pixel* p, std::size_t stride, std::size_t n,
                                             std::size_t rows, Pixel value) {
    for (std::size_t y = 0; y < rows; ++y, p += stride)
        FillSpan<V>(p, n, value);
}

// Spans of one to three pixels (the sides of frames, vertical lines): plain stores, without the
// alignment walk and the vector set-up, which cost more than the stores themselves.
template <std::size_t N>
void FillNarrow(Pixel* p, std::size_t stride, std::size_t rows, Pixel value) {
    for (; rows > 0; --rows, p += stride)
        for (std::size_t i = 0; i < N; ++i)
            p[i] = value;
}

constexpr std::size_t MidSpanFrom = 32, MidSpanTo = 256; // pixels

#if defined(__x86_64__) || defined(__i386__)
#define QX_HAVE_AVX2_FILL 1
[[gnu::target("avx2")]] void FillAvx2(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows,
                                      Pixel v) {
    FillBlock<Vec32>(p, stride, n, rows, v);
}
// Read once at start-up, so that small fills test no guard on every call (a fill during another
// file's start-up sees false and takes the baseline kernel).
const bool HasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// The x86 processors index their first-level data cache within the 4 KiB page (64 sets of
// 64-byte lines, 8 to 12 ways). On a pitch of a multiple of 4096 bytes every row of a column
// falls in the same set, on 2048 bytes in two. The lines of stores still queued are fetched
// ahead; a column of more rows than the set has ways then evicts lines before their stores
// reach them, and a 1 x 100 fill on a 1024-pixel surface was measured at 1.8 x pixman's time.
// Waiting for the stores every few rows keeps fewer lines in flight than the set holds
// (measured 0.55 x pixman there, 16 x 16 from 1.10 to 0.95). Spans up to this wide gain from
// it; wider ones were measured slower with it.
constexpr std::size_t DrainedSpanUpTo = 32;  // pixels
constexpr std::size_t DrainedRowsPerSet = 8; // the fewest ways in use
constexpr std::size_t SetBytes = 4096;       // the span of the sets

// Rows of a column between two drains; 0 where the rows do not crowd into few sets.
std::size_t DrainInterval(std::size_t stride, std::size_t n) {
    if (n > DrainedSpanUpTo) return 0;
    const std::size_t pitch = stride * sizeof(Pixel);
    if (pitch % SetBytes == 0) return DrainedRowsPerSet;
    if (pitch % (SetBytes / 2) == 0) return 2 * DrainedRowsPerSet;
    return 0;
}

void DrainStores() {
    std::atomic_thread_fence(std::memory_order_seq_cst); // a locked no-op: waits for the stores
}
#endif

void FillRows(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows, Pixel value) {
    switch (n) {
    case 1: return FillNarrow<1>(p, stride, rows, value);
    case 2: return FillNarrow<2>(p, stride, rows, value);
    case 3: return FillNarrow<3>(p, stride, rows, value);
    default: break;
    }
#ifdef QX_HAVE_AVX2_FILL
    // Spans of a few cache lines, many rows of a small rectangle, were measured faster with
    // 16-byte stores: their rows on a 4096-byte pitch share cache sets, and fewer stores in
    // flight per row thrash them less. Wide and narrow spans keep the 32-byte kernel.
    if (HasAvx2 && (n < MidSpanFrom || n >= MidSpanTo)) return FillAvx2(p, stride, n, rows, value);
#endif
    FillBlock<Vec16>(p, stride, n, rows, value);
}

void CheckSize(int width, int height) {
    if (width < 0 || height < 0 || width > Surface::MaxSide || height > Surface::MaxSide ||
        std::size_t(width) * std::size_t(height) > Surface::MaxPixels)
        throw EOutOfResources(LoadStr(SBitmapTooLarge));
}

} // namespace

Surface::Surface(int width, int height, Pixel fill) {
    Resize(width, height, fill);
}

void Surface::Resize(int width, int height, Pixel fill) {
    CheckSize(width, height);
    FPixels.assign(std::size_t(width) * std::size_t(height), fill);
    FWidth = width;
    FHeight = height;
}

void Surface::ResizeKeep(int width, int height, Pixel fill) {
    CheckSize(width, height);
    std::vector<Pixel> pixels(std::size_t(width) * std::size_t(height), fill);
    int w = std::min(width, FWidth), h = std::min(height, FHeight);
    if (w <= 0) h = 0; // nothing overlaps, and an empty surface has no rows to copy from
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * width, Row(y), std::size_t(w) * sizeof(Pixel));
    FPixels.swap(pixels);
    FWidth = width;
    FHeight = height;
}

void Surface::Fill(Pixel p) {
    FillRect(BoundsRect(), p);
}

void Surface::FillRect(const TRect& r, Pixel p) {
    const TRect part = Intersect(r, BoundsRect());
    if (part.IsEmpty()) return;
    FillPixels(Row(part.Top) + part.Left, std::size_t(FWidth), std::size_t(part.Width()),
               std::size_t(part.Height()), p);
}

void Surface::FillPixels(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows,
                         Pixel value) {
    if (n == 0) return;
#ifdef QX_HAVE_AVX2_FILL
    if (const std::size_t every = DrainInterval(stride, n); every != 0) {
        for (; rows > every; rows -= every, p += every * stride) {
            FillRows(p, stride, n, every, value);
            DrainStores();
        }
    }
#endif
    FillRows(p, stride, n, rows, value);
}

} // namespace qx
