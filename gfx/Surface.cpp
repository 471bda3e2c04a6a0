#include "gfx/Surface.h"

#include "rtl/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qx {

namespace {

// GCC at -O2 does not vectorise loops on its own, and a plain loop was measured 2-4 times
// slower than pixman's fills. Where the processor has AVX2 the kernel runs on 32-byte vectors
// (GCC lowers such vectors badly without it, so the baseline uses 16 bytes).
using Vec16 = Pixel __attribute__((vector_size(16)));
using Vec32 = Pixel __attribute__((vector_size(32)));

template <class V> [[gnu::always_inline]] inline void Store(Pixel* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// The n < L pixels of a row's end that do not fill a whole vector: at most one store of each
// smaller width, all inside one vector-sized block, so none crosses a cache line.
template <class V>
[[gnu::always_inline]] inline void FillPart(Pixel* p, std::size_t n, Pixel value) {
    constexpr std::size_t L = sizeof(V) / sizeof(Pixel);
    if constexpr (L > 4) {
        if (n & 4) {
            Store(p, Vec16{} + value);
            p += 4;
        }
    }
    if (n & 2) {
        const std::uint64_t two = (std::uint64_t(value) << 32) | value;
        std::memcpy(p, &two, sizeof two);
        p += 2;
    }
    if (n & 1) *p = value;
}

// Rows of n pixels: up to a vector boundary in a few smaller stores, then aligned vectors, which
// never cross a cache line (crossing ones were measured to cost half the speed of small spans),
// then the rest. Where the stride is a whole number of vectors every row splits alike, so the
// split is worked out once.
template <class V>
[[gnu::always_inline]] inline void FillBlock(Pixel* p, std::size_t stride, std::size_t n,
                                             std::size_t rows, Pixel value) {
    constexpr std::size_t L = sizeof(V) / sizeof(Pixel);
    const V v = V{} + value;
    auto headOf = [n](const Pixel* row) {
        return std::min(n, (L - (reinterpret_cast<std::uintptr_t>(row) / sizeof(Pixel)) % L) % L);
    };
    const bool sameSplit = stride % L == 0;
    std::size_t head = headOf(p);
    for (std::size_t y = 0; y < rows; ++y, p += stride) {
        if (!sameSplit) head = headOf(p);
        FillPart<V>(p, head, value);
        // Not unrolled: on spans of this size the unrolled loop was measured slower.
        std::size_t i = head;
        for (; i + L <= n; i += L)
            Store(p + i, v);
        FillPart<V>(p + i, n - i, value);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define QX_HAVE_AVX2_FILL 1
[[gnu::target("avx2")]] void FillAvx2(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows,
                                      Pixel v) {
    FillBlock<Vec32>(p, stride, n, rows, v);
}
bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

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
#ifdef QX_HAVE_AVX2_FILL
    if (HasAvx2()) return FillAvx2(p, stride, n, rows, value);
#endif
    FillBlock<Vec16>(p, stride, n, rows, value);
}

} // namespace qx
