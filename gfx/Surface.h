#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"

#include <cstddef>
#include <vector>

namespace qx {

// A 32-bit picture in memory (XRGB8888). Window backing stores, bitmaps and the screen are all
// surfaces; every device context draws onto one.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }

    // Discards the content; the new pixels are `fill`.
    void Resize(int width, int height, Pixel fill = 0);
    // Keeps the overlapping top-left part, as a bitmap whose size changes does.
    void ResizeKeep(int width, int height, Pixel fill = 0);

    Pixel* Row(int y) { return FPixels.data() + std::size_t(y) * std::size_t(FWidth); }
    const Pixel* Row(int y) const { return FPixels.data() + std::size_t(y) * std::size_t(FWidth); }
    Pixel GetPixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, Pixel p) { Row(y)[x] = p; }
    Pixel* Data() { return FPixels.data(); }
    const Pixel* Data() const { return FPixels.data(); }
    std::size_t PitchBytes() const { return std::size_t(FWidth) * sizeof(Pixel); }

    void Fill(Pixel p);
    // Fills the part of `r` inside the surface.
    void FillRect(const TRect& r, Pixel p);
    // The kernel behind every fill: `rows` spans of n pixels, `stride` pixels apart.
    static void FillPixels(Pixel* p, std::size_t stride, std::size_t n, std::size_t rows,
                           Pixel value);

    friend bool operator==(const Surface& a, const Surface& b) {
        return a.FWidth == b.FWidth && a.FHeight == b.FHeight && a.FPixels == b.FPixels;
    }

    // Upper bound on either side, so that a hostile size cannot allocate without limit.
    static constexpr int MaxSide = 32768;
    static constexpr std::size_t MaxPixels = std::size_t(64) * 1024 * 1024;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<Pixel> FPixels;
};

} // namespace qx
