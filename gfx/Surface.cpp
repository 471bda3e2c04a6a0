#include "gfx/Surface.h"

#include "rtl/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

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
    std::fill(FPixels.begin(), FPixels.end(), p);
}

} // namespace qx
