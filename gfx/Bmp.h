#pragma once

#include "gfx/Color.h"
#include "gfx/DeviceContext.h"
#include "gfx/Surface.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qx {

// biCompression values of the BMP format.
enum BmpCompression : int {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6,
};

// What the headers of a decoded file said.
struct BmpInfo {
    int Width = 0;
    int Height = 0; // always positive; TopDown tells the row order
    int BitsPerPixel = 0;
    bool TopDown = false;
    int Compression = BI_RGB;
    int PaletteSize = 0; // colour-table entries actually read
    int HeaderSize = 0;  // 12 (OS/2 core), 16 or 64 (OS/2 2.x), 40, 52, 56, 108, 124
};

// The 16 colours of the standard VGA palette, in its classic index order.
inline constexpr std::array<Pixel, 16> Vga16Palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct THostPath;

// Largest file LoadBmpFile reads; anything longer is no picture we would show (EInOutError 8).
inline constexpr std::uint64_t MaxBmpFileBytes = std::uint64_t(256) * 1024 * 1024;

// Decodes a whole BMP file (BITMAPFILEHEADER included). A file that is truncated, malformed or
// larger than a Surface may be raises EInvalidGraphic (SBitmapTooLarge for the size bound);
// nothing is allocated before the headers have been checked against the data.
Surface DecodeBmp(std::span<const std::uint8_t> data, BmpInfo* info = nullptr);
// Decodes straight into a picture of width x height (both positive): the pixels that
// stretching the whole decoded picture onto that size with SRCCOPY gives in stretchMode
// (BLACKONWHITE, WHITEONBLACK or COLORONCOLOR; BLACKONWHITE is every context's default, so what
// a canvas's CopyRect and StretchDraw give), without the whole picture ever being in memory:
// rows are decoded one at a time and folded into the result, RLE runs fold straight in. Memory
// follows the result (and two rows of the source), time the file's data, not what the header
// claims; the pixel-count bound of DecodeBmp does not apply (the side bound does). The same checks
// and errors as DecodeBmp otherwise.
Surface DecodeBmpScaled(std::span<const std::uint8_t> data, int width, int height,
                        BmpInfo* info = nullptr, int stretchMode = BLACKONWHITE);
// Reads the ordinary file (EInOutError when it cannot be read) and decodes it: a drive's file
// through its resolved name, or a host path outside the drives.
Surface LoadBmpFile(const THostPath& path, BmpInfo* info = nullptr);
Surface LoadBmpFile(const std::string& hostPath, BmpInfo* info = nullptr);

// Encodes bottom-up with a BITMAPINFOHEADER, 96 dpi, no compression; the same surface always
// gives the same bytes. For 1, 4 and 8 bits each pixel takes the nearest palette entry. Without
// a palette: black and white (1), Vga16Palette (4), the picture's own colours sorted when there
// are at most 256 of them, else 3-3-2 levels (8).
std::vector<std::uint8_t> EncodeBmp(const Surface& surface, int bitsPerPixel,
                                    std::span<const Pixel> palette = {});
void SaveBmpFile(const Surface& surface, const THostPath& path, int bitsPerPixel,
                 std::span<const Pixel> palette = {});
void SaveBmpFile(const Surface& surface, const std::string& hostPath, int bitsPerPixel,
                 std::span<const Pixel> palette = {});

} // namespace qx
