#include "gfx/Bmp.h"

#include "rtl/Exceptions.h"
#include "rtl/HostPath.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint64_t InfoSizeOffset = FileHeaderSize; // biSize, the first field of every header
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t Os2MinHeaderSize = 16;
constexpr std::uint32_t Os2MaxHeaderSize = 64;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t V2HeaderSize = 52; // RGB masks inside the header
constexpr std::uint32_t V3HeaderSize = 56; // RGBA masks inside the header
constexpr std::uint32_t V4HeaderSize = 108;
constexpr std::uint32_t V5HeaderSize = 124;
constexpr std::uint64_t MasksOffset = FileHeaderSize + InfoHeaderSize;
constexpr int MaxPaletteEntries = 256;

constexpr std::uint8_t RleEndOfLine = 0;
constexpr std::uint8_t RleEndOfBitmap = 1;
constexpr std::uint8_t RleDelta = 2;

[[noreturn]] void Fail(MsgId id) {
    throw EInvalidGraphic(LoadStr(id));
}

// Callers check the range first; these only assemble little-endian fields.
std::uint16_t U16(std::span<const std::uint8_t> d, std::uint64_t at) {
    return std::uint16_t(d[at] | (d[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::uint64_t at) {
    return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) |
           (std::uint32_t(d[at + 2]) << 16) | (std::uint32_t(d[at + 3]) << 24);
}
std::int32_t I32(std::span<const std::uint8_t> d, std::uint64_t at) {
    return std::int32_t(U32(d, at));
}

// One colour channel of a bit-field pixel.
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Scales the field to 8 bits; narrower fields repeat their bits, so full scale stays 255.
    std::uint8_t Extract(std::uint32_t pixel) const {
        if (Bits == 0) return 0;
        std::uint32_t v = (pixel & Mask) >> Shift;
        if (Bits >= 8) return std::uint8_t(v >> (Bits - 8));
        std::uint32_t r = v << (8 - Bits);
        for (int s = Bits; s < 8; s *= 2)
            r |= r >> s;
        return std::uint8_t(r);
    }
};

Channel MakeChannel(std::uint32_t mask, int bitsPerPixel) {
    Channel c;
    if (mask == 0) return c;
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) Fail(SBmpBadMasks);
    c.Mask = mask;
    c.Shift = std::countr_zero(mask);
    std::uint32_t field = mask >> c.Shift;
    if ((field & (field + 1)) != 0) Fail(SBmpBadMasks); // holes in the mask
    c.Bits = std::popcount(field);
    return c;
}

struct Header {
    std::uint32_t Size = 0;
    bool Core = false;
    bool Os2 = false;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int BitsPerPixel = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t SizeImage = 0;
    std::uint32_t ClrUsed = 0;
};

Header ReadHeader(std::span<const std::uint8_t> d) {
    if (d.size() < InfoSizeOffset + 4) Fail(SBmpFileTooShort);
    Header h;
    h.Size = U32(d, InfoSizeOffset);
    switch (h.Size) {
    case CoreHeaderSize: h.Core = true; break;
    case InfoHeaderSize:
    case V2HeaderSize:
    case V3HeaderSize:
    case V4HeaderSize:
    case V5HeaderSize: break;
    default:
        if (h.Size < Os2MinHeaderSize || h.Size > Os2MaxHeaderSize) Fail(SBmpBadHeader);
        h.Os2 = true;
    }
    if (FileHeaderSize + std::uint64_t(h.Size) > d.size()) Fail(SBmpFileTooShort);

    const std::uint64_t b = FileHeaderSize;
    if (h.Core) {
        h.Width = U16(d, b + 4);
        h.Height = U16(d, b + 6);
        h.BitsPerPixel = U16(d, b + 10);
        return h;
    }
    h.Width = I32(d, b + 4);
    h.Height = I32(d, b + 8);
    h.BitsPerPixel = U16(d, b + 14);
    // The short OS/2 2.x forms end after any field; what is missing counts as 0.
    if (h.Size >= 20) h.Compression = U32(d, b + 16);
    if (h.Size >= 24) h.SizeImage = U32(d, b + 20);
    if (h.Size >= 36) h.ClrUsed = U32(d, b + 32);
    return h;
}

void CheckFormat(const Header& h) {
    switch (h.BitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: Fail(SBmpBadBitCount);
    }
    switch (h.Compression) {
    case BI_RGB: break;
    case BI_RLE8:
        if (h.BitsPerPixel != 8) Fail(SBmpBadCompression);
        break;
    case BI_RLE4:
        if (h.BitsPerPixel != 4) Fail(SBmpBadCompression);
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        // OS/2 2.x uses 3 for Huffman 1-D and has no bit fields at all.
        if (h.Os2) Fail(SBmpBadCompression);
        if (h.BitsPerPixel != 16 && h.BitsPerPixel != 32) Fail(SBmpBadCompression);
        break;
    default: Fail(SBmpBadCompression);
    }
    if (h.Width <= 0 || h.Height == 0) Fail(SBmpBadSize);
    const std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
    if (h.Height < 0 && (h.Compression == BI_RLE8 || h.Compression == BI_RLE4))
        Fail(SBmpRleTopDown);
    if (h.Width > Surface::MaxSide || height > Surface::MaxSide ||
        std::uint64_t(h.Width) * std::uint64_t(height) > Surface::MaxPixels)
        Fail(SBitmapTooLarge);
}

using Palette = std::array<Pixel, MaxPaletteEntries>;

void DecodeRows(std::span<const std::uint8_t> d, std::uint64_t offset, const Header& h,
                const Palette& lut, const std::array<Channel, 3>& masks, Surface& out) {
    const int w = out.Width(), hgt = out.Height();
    const std::uint64_t stride = (std::uint64_t(w) * h.BitsPerPixel + 31) / 32 * 4;
    const bool plain32 = h.BitsPerPixel == 32 && masks[0].Mask == 0xFF0000 &&
                         masks[1].Mask == 0x00FF00 && masks[2].Mask == 0x0000FF;
    for (int r = 0; r < hgt; ++r) {
        const std::uint8_t* src = d.data() + offset + std::uint64_t(r) * stride;
        Pixel* dst = out.Row(h.Height < 0 ? r : hgt - 1 - r);
        switch (h.BitsPerPixel) {
        case 1:
            for (int x = 0; x < w; ++x)
                dst[x] = lut[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = lut[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = lut[src[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                std::uint32_t v = std::uint32_t(src[2 * x]) | (std::uint32_t(src[2 * x + 1]) << 8);
                dst[x] = MakePixel(masks[0].Extract(v), masks[1].Extract(v), masks[2].Extract(v));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = MakePixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = src + 4 * std::size_t(x);
                if (plain32) {
                    dst[x] = MakePixel(p[2], p[1], p[0]);
                } else {
                    std::uint32_t v = U32(d, std::uint64_t(p - d.data()));
                    dst[x] =
                        MakePixel(masks[0].Extract(v), masks[1].Extract(v), masks[2].Extract(v));
                }
            }
            break;
        }
    }
}

// Rows count from the bottom. Positions may reach the right or top edge but never pass it;
// a run that would write outside the picture rejects the file.
void DecodeRle(std::span<const std::uint8_t> rle, bool fourBits, const Palette& lut, Surface& out) {
    const std::int64_t w = out.Width(), hgt = out.Height();
    std::int64_t x = 0, y = 0;
    std::size_t p = 0;
    const std::size_t n = rle.size();
    auto put = [&](std::uint8_t index) {
        out.SetPixel(int(x), int(hgt - 1 - y), lut[index]);
        ++x;
    };
    while (p < n) {
        if (n - p < 2) Fail(SBmpBadRle);
        const std::uint8_t count = rle[p], value = rle[p + 1];
        p += 2;
        if (count > 0) {
            if (y >= hgt || x + count > w) Fail(SBmpBadRle);
            for (int i = 0; i < count; ++i)
                put(fourBits ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
        } else if (value == RleEndOfLine) {
            if (y >= hgt) Fail(SBmpBadRle);
            x = 0;
            ++y;
        } else if (value == RleEndOfBitmap) {
            return;
        } else if (value == RleDelta) {
            if (n - p < 2) Fail(SBmpBadRle);
            x += rle[p];
            y += rle[p + 1];
            p += 2;
            if (x > w || y > hgt) Fail(SBmpBadRle);
        } else {
            const std::size_t bytes = fourBits ? (std::size_t(value) + 1) / 2 : value;
            if (y >= hgt || x + value > w || n - p < bytes) Fail(SBmpBadRle);
            for (int i = 0; i < value; ++i) {
                std::uint8_t b = rle[p + (fourBits ? i / 2 : i)];
                put(fourBits ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            // Absolute runs are padded to 16 bits; tolerate a missing pad byte at the very end.
            p += std::min(bytes + (bytes & 1), n - p);
        }
    }
    // Data that ends without an end-of-bitmap mark is accepted as it stands.
}

} // namespace

Surface DecodeBmp(std::span<const std::uint8_t> d, BmpInfo* info) {
    if (d.size() < 2) Fail(SBmpFileTooShort);
    if (d[0] != 'B' || d[1] != 'M') Fail(SBmpNoSignature);
    const Header h = ReadHeader(d);
    CheckFormat(h);
    const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    const bool bitFields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;

    // Masks live inside V2 and later headers, right after a plain BITMAPINFOHEADER otherwise.
    std::array<Channel, 3> masks;
    std::uint64_t tableStart = FileHeaderSize + h.Size;
    if (bitFields) {
        std::uint64_t at = MasksOffset;
        if (h.Size < V2HeaderSize) {
            tableStart += h.Compression == BI_ALPHABITFIELDS ? 16 : 12;
            if (tableStart > d.size()) Fail(SBmpFileTooShort);
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = MakeChannel(U32(d, at + 4 * i), h.BitsPerPixel);
    } else if (h.BitsPerPixel == 16) {
        masks = {MakeChannel(0x7C00, 16), MakeChannel(0x03E0, 16), MakeChannel(0x001F, 16)};
    } else if (h.BitsPerPixel == 32) {
        masks = {MakeChannel(0xFF0000, 32), MakeChannel(0x00FF00, 32), MakeChannel(0x0000FF, 32)};
    }

    // The colour table: its length in the file and the entries that index pixels.
    const std::uint64_t entrySize = h.Core ? 3 : 4;
    std::uint64_t tableEntries = 0;
    if (h.BitsPerPixel <= 8) {
        if (h.ClrUsed > MaxPaletteEntries) Fail(SBmpBadPalette);
        tableEntries = h.ClrUsed == 0 ? (1u << h.BitsPerPixel) : h.ClrUsed;
    } else if (h.ClrUsed <= MaxPaletteEntries) {
        tableEntries = h.ClrUsed; // an optimisation table nobody needs; only skipped
    }
    std::uint64_t offset = U32(d, 10);
    if (offset > d.size()) Fail(SBmpDataOutside);
    if (offset == 0 || offset < tableStart) {
        // A writer that left bfOffBits unset: the pixels follow the table.
        offset = tableStart + tableEntries * entrySize;
    } else if (offset < tableStart + tableEntries * entrySize) {
        tableEntries = (offset - tableStart) / entrySize; // the file cuts its table short
    }
    if (tableStart + tableEntries * entrySize > d.size()) Fail(SBmpBadPalette);
    if (offset > d.size()) Fail(SBmpDataOutside);

    Palette lut{}; // indexes past the table give black
    const int paletteSize =
        h.BitsPerPixel <= 8 ? int(std::min<std::uint64_t>(tableEntries, 1u << h.BitsPerPixel)) : 0;
    for (int i = 0; i < paletteSize; ++i) {
        const std::uint64_t at = tableStart + std::uint64_t(i) * entrySize;
        lut[i] = MakePixel(d[at + 2], d[at + 1], d[at]);
    }

    const int width = int(h.Width);
    const int height = int(h.Height < 0 ? -h.Height : h.Height);
    Surface out;
    if (rle) {
        std::uint64_t end = d.size();
        if (h.SizeImage != 0) end = std::min(end, offset + h.SizeImage);
        out = Surface(width, height, lut[0]);
        DecodeRle(d.subspan(offset, end - offset), h.Compression == BI_RLE4, lut, out);
    } else {
        // The last row may lack its padding; every pixel must be in the file.
        const std::uint64_t stride = (std::uint64_t(width) * h.BitsPerPixel + 31) / 32 * 4;
        const std::uint64_t need =
            stride * std::uint64_t(height - 1) + (std::uint64_t(width) * h.BitsPerPixel + 7) / 8;
        if (need > d.size() - offset) Fail(SBmpDataOutside);
        out = Surface(width, height);
        DecodeRows(d, offset, h, lut, masks, out);
    }

    if (info) {
        info->Width = width;
        info->Height = height;
        info->BitsPerPixel = h.BitsPerPixel;
        info->TopDown = h.Height < 0;
        info->Compression = int(h.Compression);
        info->PaletteSize = paletteSize;
        info->HeaderSize = int(h.Size);
    }
    return out;
}

Surface LoadBmpFile(const std::string& hostPath, BmpInfo* info) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EInOutError(DosErrorFromErrno(errno));
    struct FdCloser {
        int Fd;
        ~FdCloser() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EInOutError(DosErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) throw EInOutError(DosErrAccessDenied);
    if (std::uint64_t(st.st_size) > MaxBmpFileBytes) Fail(SBitmapTooLarge);
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EInOutError(DosErrorFromErrno(errno));
        if (n == 0) break; // shrank while we read: decode what is there
        got += std::size_t(n);
    }
    bytes.resize(got);
    return DecodeBmp(bytes, info);
}

} // namespace qx
