/*
 * Encodes a Surface as an uncompressed Windows bitmap in memory and writes the result to a host
 * file. EncodeBmp refuses bad input first, then settles the colour table, since the table's length
 * fixes where the pixels start, and only then fills one zeroed buffer with headers, table and
 * rows. Up to 8 bits per pixel each colour goes through PaletteMapper to a table index; at 24 bits
 * the table stays empty and the channels are copied directly.
 */
#include "gfx/Bmp.h"

#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace qx {

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
// 96 dots per inch divided by 0.0254 metres is 3779.5, rounded up.
constexpr std::uint32_t PelsPerMeter96Dpi = 3780;
constexpr std::size_t MaxPaletteEntries = 256;
// The colour cache of the nearest-entry search is dropped when it grows past this.
constexpr std::size_t MaxCachedColors = 65536;

// EncodeBmp's checks all end here before the output buffer is allocated, so a refused image yields
// no partial result.
[[noreturn]] void Fail(MsgId id) {
    throw EInvalidGraphic(LoadStr(id));
}

// Stores the low 16 bits, low byte first, whatever the host's byte order or the alignment of p.
// Higher bits are dropped, which lets Put32 pass its value whole.
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// At 8 bits, an image of at most 256 distinct colours gets exactly those, sorted so that the table
// doesn't depend on where they appear; otherwise a fixed colour cube is returned.
std::vector<Pixel> DefaultPalette(const Surface& s, int bitsPerPixel) {
    if (bitsPerPixel == 1) return {0x000000, 0xFFFFFF};
    if (bitsPerPixel == 4) return {Vga16Palette.begin(), Vga16Palette.end()};
    std::vector<Pixel> colors;
    std::unordered_set<Pixel> seen;
    // The list may reach 257 entries: that extra one marks the overflow and ends both loops.
    for (int y = 0; y < s.Height() && colors.size() <= MaxPaletteEntries; ++y) {
        const Pixel* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            const Pixel p = row[x] & 0xFFFFFF;
            if (!seen.insert(p).second) continue;
            colors.push_back(p);
            if (colors.size() > MaxPaletteEntries) break;
        }
    }
    if (colors.size() <= MaxPaletteEntries) {
        std::sort(colors.begin(), colors.end());
        return colors;
    }
    // Too many colours: 3 bits of red and green, 2 of blue.
    colors.resize(MaxPaletteEntries);
    // Entry 182 (binary 101 101 10) has red 5, green 5 and blue 2, which scale to 182, 182 and
    // 170.
    for (std::size_t i = 0; i < MaxPaletteEntries; ++i)
        colors[i] =
            MakePixel(std::uint8_t((i >> 5) * 255 / 7), std::uint8_t(((i >> 2) & 7) * 255 / 7),
                      std::uint8_t((i & 3) * 255 / 3));
    return colors;
}

// Nearest entry by squared RGB distance; ties go to the lower index, so output is stable.
class PaletteMapper {
public:
    // Keeps a reference, so the palette must outlive the mapper and stay unchanged, or cached
    // indices go stale.
    explicit PaletteMapper(const std::vector<Pixel>& palette) : FPalette(palette) {}

    std::uint8_t Index(Pixel p) {
        p &= 0xFFFFFF;
        if (auto it = FCache.find(p); it != FCache.end()) return it->second;
        std::size_t best = 0;
        long long bestDistance = std::numeric_limits<long long>::max();
        // An exact match ends the search early, as nothing can be nearer.
        for (std::size_t i = 0; i < FPalette.size() && bestDistance != 0; ++i) {
            const long long dr = int(PixelRed(p)) - int(PixelRed(FPalette[i]));
            const long long dg = int(PixelGreen(p)) - int(PixelGreen(FPalette[i]));
            const long long db = int(PixelBlue(p)) - int(PixelBlue(FPalette[i]));
            const long long distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        // Dropping the cache costs only repeated searches: a colour's index depends on the palette
        // alone.
        if (FCache.size() >= MaxCachedColors) FCache.clear();
        FCache.emplace(p, std::uint8_t(best));
        return std::uint8_t(best);
    }

private:
    const std::vector<Pixel>& FPalette;
    std::unordered_map<Pixel, std::uint8_t> FCache;
};

} // namespace

std::vector<std::uint8_t> EncodeBmp(const Surface& s, int bitsPerPixel,
                                    std::span<const Pixel> palette) {
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        Fail(SBmpBadBitCount);
    if (s.IsEmpty()) Fail(SBmpBadSize);
    std::vector<Pixel> table;
    if (bitsPerPixel <= 8) {
        // A shorter table is accepted; its real length goes into the header below.
        if (palette.size() > (std::size_t(1) << bitsPerPixel)) Fail(SBmpBadPalette);
        table = palette.empty() ? DefaultPalette(s, bitsPerPixel)
                                : std::vector<Pixel>(palette.begin(), palette.end());
    }

    const std::uint64_t w = std::uint64_t(s.Width()), h = std::uint64_t(s.Height());
    // Rows are padded to whole 4-byte units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    const std::uint64_t stride = (w * std::uint64_t(bitsPerPixel) + 31) / 32 * 4;
    const std::uint64_t imageBytes = stride * h;
    const std::uint64_t offBits = FileHeaderSize + InfoHeaderSize + 4 * table.size();
    const std::uint64_t total = offBits + imageBytes;
    // The sums are 64-bit so that this test sees the true size before the header fields narrow it
    // to 32 bits.
    if (total > std::numeric_limits<std::uint32_t>::max()) Fail(SBitmapTooLarge);

    // The zeros matter: reserved fields, the fourth byte of table entries and row padding are
    // never written, and the 1- and 4-bit cases OR into these bytes.
    std::vector<std::uint8_t> out(total, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, std::uint32_t(total));
    Put32(p + 10, std::uint32_t(offBits));
    std::uint8_t* info = p + FileHeaderSize;
    Put32(info, InfoHeaderSize);
    Put32(info + 4, std::uint32_t(w));
    Put32(info + 8, std::uint32_t(h)); // positive: bottom-up
    Put16(info + 12, 1);
    Put16(info + 14, std::uint32_t(bitsPerPixel));
    Put32(info + 16, BI_RGB);
    Put32(info + 20, std::uint32_t(imageBytes));
    Put32(info + 24, PelsPerMeter96Dpi);
    Put32(info + 28, PelsPerMeter96Dpi);
    Put32(info + 32, std::uint32_t(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint8_t* e = info + InfoHeaderSize + 4 * i;
        e[0] = PixelBlue(table[i]);
        e[1] = PixelGreen(table[i]);
        e[2] = PixelRed(table[i]);
    }

    PaletteMapper mapper(table);
    for (std::uint64_t r = 0; r < h; ++r) {
        // The file's first row is the surface's last: with h = 3, r = 0 reads row 2.
        const Pixel* src = s.Row(int(h - 1 - r));
        std::uint8_t* dst = p + offBits + r * stride;
        for (std::uint64_t x = 0; x < w; ++x) {
            switch (bitsPerPixel) {
            // The leftmost pixel takes the highest bit: x = 10 lands in byte 1, bit 5.
            case 1: dst[x >> 3] |= std::uint8_t((mapper.Index(src[x]) & 1) << (7 - (x & 7))); break;
            // Even columns take the high half of the byte; the table's limit of 16 entries keeps
            // an index within its half.
            case 4: dst[x >> 1] |= std::uint8_t(mapper.Index(src[x]) << ((x & 1) ? 0 : 4)); break;
            case 8: dst[x] = mapper.Index(src[x]); break;
            case 24:
                dst[3 * x] = PixelBlue(src[x]);
                dst[3 * x + 1] = PixelGreen(src[x]);
                dst[3 * x + 2] = PixelRed(src[x]);
                break;
            }
        }
    }
    return out;
}

void SaveBmpFile(const Surface& surface, const THostPath& path, int bitsPerPixel,
                 std::span<const Pixel> palette) {
    // Encoding precedes the open because O_TRUNC empties an existing file; if EncodeBmp throws,
    // that file is still intact.
    const std::vector<std::uint8_t> bytes = EncodeBmp(surface, bitsPerPixel, palette);
    THostFile::Open(path, O_WRONLY | O_CREAT | O_TRUNC).WriteAll(bytes);
}

void SaveBmpFile(const Surface& surface, const std::string& hostPath, int bitsPerPixel,
                 std::span<const Pixel> palette) {
    THostPath path;
    path.Host = hostPath;
    SaveBmpFile(surface, path, bitsPerPixel, palette);
}

} // namespace qx
