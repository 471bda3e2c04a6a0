#include "gfx/Bmp.h"

#include "gfx/StretchMap.h"
#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"

#include <algorithm>
#include <bit>

namespace qx {

namespace {

constexpr std::uint64_t FileHeaderSize = 14;
constexpr std::uint64_t InfoSizeOffset = FileHeaderSize; // biSize, the first field of every header
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t Os2ShortHeaderSize = 16; // OS/2 2.x, cut after the bit count
constexpr std::uint32_t Os2HeaderSize = 64;      // OS/2 2.x, whole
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
    // Only the sizes that real headers have: any other would shift every field after it.
    switch (h.Size) {
    case CoreHeaderSize: h.Core = true; break;
    case Os2ShortHeaderSize:
    case Os2HeaderSize: h.Os2 = true; break;
    case InfoHeaderSize:
    case V2HeaderSize:
    case V3HeaderSize:
    case V4HeaderSize:
    case V5HeaderSize: break;
    default: Fail(SBmpBadHeader);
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
    // The short OS/2 2.x form ends after the bit count; what is missing counts as 0.
    if (h.Size > Os2ShortHeaderSize) {
        h.Compression = U32(d, b + 16);
        h.SizeImage = U32(d, b + 20);
        h.ClrUsed = U32(d, b + 32);
    }
    return h;
}

void CheckFormat(const Header& h, bool limitPixels) {
    switch (h.BitsPerPixel) {
    case 1:
    case 2:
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
        (limitPixels && std::uint64_t(h.Width) * std::uint64_t(height) > Surface::MaxPixels))
        Fail(SBitmapTooLarge);
}

using Palette = std::array<Pixel, MaxPaletteEntries>;

// What the headers say, checked against the data: enough to decode any part of the picture.
struct Layout {
    Header H;
    std::array<Channel, 3> Masks;
    Palette Lut{}; // indexes past the table give black
    int PaletteSize = 0;
    int Width = 0;
    int Height = 0;
    bool Rle = false;
    std::uint64_t Offset = 0; // the pixels
    std::uint64_t End = 0;    // where RLE data ends
    std::uint64_t Stride = 0; // bytes per row of plain pixels
};

Layout ReadLayout(std::span<const std::uint8_t> d, bool limitPixels) {
    if (d.size() < 2) Fail(SBmpFileTooShort);
    if (d[0] != 'B' || d[1] != 'M') Fail(SBmpNoSignature);
    Layout l;
    l.H = ReadHeader(d);
    const Header& h = l.H;
    CheckFormat(h, limitPixels);
    l.Rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    const bool bitFields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;

    // Masks live inside V2 and later headers, right after a plain BITMAPINFOHEADER otherwise.
    std::uint64_t tableStart = FileHeaderSize + h.Size;
    if (bitFields) {
        std::uint64_t at = MasksOffset;
        if (h.Size < V2HeaderSize) {
            tableStart += h.Compression == BI_ALPHABITFIELDS ? 16 : 12;
            if (tableStart > d.size()) Fail(SBmpFileTooShort);
        }
        for (int i = 0; i < 3; ++i)
            l.Masks[i] = MakeChannel(U32(d, at + 4 * i), h.BitsPerPixel);
    } else if (h.BitsPerPixel == 16) {
        l.Masks = {MakeChannel(0x7C00, 16), MakeChannel(0x03E0, 16), MakeChannel(0x001F, 16)};
    } else if (h.BitsPerPixel == 32) {
        l.Masks = {MakeChannel(0xFF0000, 32), MakeChannel(0x00FF00, 32), MakeChannel(0x0000FF, 32)};
    }

    // The colour table: its length in the file and the entries that index pixels. A table
    // longer than the bit count needs is allowed; its first 2^bpp entries are the colours.
    const std::uint64_t entrySize = h.Core ? 3 : 4;
    std::uint64_t tableEntries = 0;
    if (h.BitsPerPixel <= 8)
        tableEntries = h.ClrUsed == 0 ? (1u << h.BitsPerPixel) : h.ClrUsed;
    else if (h.ClrUsed <= MaxPaletteEntries)
        tableEntries = h.ClrUsed; // an optimisation table nobody needs; only skipped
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
    l.Offset = offset;

    l.PaletteSize =
        h.BitsPerPixel <= 8 ? int(std::min<std::uint64_t>(tableEntries, 1u << h.BitsPerPixel)) : 0;
    for (int i = 0; i < l.PaletteSize; ++i) {
        const std::uint64_t at = tableStart + std::uint64_t(i) * entrySize;
        l.Lut[i] = MakePixel(d[at + 2], d[at + 1], d[at]);
    }

    l.Width = int(h.Width);
    l.Height = int(h.Height < 0 ? -h.Height : h.Height);
    if (l.Rle) {
        l.End = d.size();
        if (h.SizeImage != 0) l.End = std::min(l.End, offset + h.SizeImage);
    } else {
        // The last row may lack its padding; every pixel must be in the file.
        l.Stride = (std::uint64_t(l.Width) * h.BitsPerPixel + 31) / 32 * 4;
        const std::uint64_t need = l.Stride * std::uint64_t(l.Height - 1) +
                                   (std::uint64_t(l.Width) * h.BitsPerPixel + 7) / 8;
        if (need > d.size() - offset) Fail(SBmpDataOutside);
    }
    return l;
}

// Pixels of one stored row: dst[j] gets the row's pixel column(j), for j < n.
template <class Column>
void DecodeRow(const Layout& l, const std::uint8_t* src, Pixel* dst, int n, Column column) {
    const Palette& lut = l.Lut;
    const std::array<Channel, 3>& m = l.Masks;
    switch (l.H.BitsPerPixel) {
    case 1:
        for (int j = 0; j < n; ++j) {
            const int x = column(j);
            dst[j] = lut[(src[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 2:
        for (int j = 0; j < n; ++j) {
            const int x = column(j);
            dst[j] = lut[(src[x >> 2] >> (6 - 2 * (x & 3))) & 3];
        }
        break;
    case 4:
        for (int j = 0; j < n; ++j) {
            const int x = column(j);
            dst[j] = lut[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
        }
        break;
    case 8:
        for (int j = 0; j < n; ++j)
            dst[j] = lut[src[column(j)]];
        break;
    case 16:
        for (int j = 0; j < n; ++j) {
            const std::uint8_t* p = src + 2 * std::size_t(column(j));
            const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
            dst[j] = MakePixel(m[0].Extract(v), m[1].Extract(v), m[2].Extract(v));
        }
        break;
    case 24:
        for (int j = 0; j < n; ++j) {
            const std::uint8_t* p = src + 3 * std::size_t(column(j));
            dst[j] = MakePixel(p[2], p[1], p[0]);
        }
        break;
    case 32: {
        const bool plain = m[0].Mask == 0xFF0000 && m[1].Mask == 0x00FF00 && m[2].Mask == 0x0000FF;
        for (int j = 0; j < n; ++j) {
            const std::uint8_t* p = src + 4 * std::size_t(column(j));
            if (plain) {
                dst[j] = MakePixel(p[2], p[1], p[0]);
            } else {
                const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                        (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
                dst[j] = MakePixel(m[0].Extract(v), m[1].Extract(v), m[2].Extract(v));
            }
        }
        break;
    }
    }
}

// The stored row that holds picture row y (rows are stored bottom-up unless top-down).
const std::uint8_t* StoredRow(std::span<const std::uint8_t> d, const Layout& l, int y) {
    const int stored = l.H.Height < 0 ? y : l.Height - 1 - y;
    return d.data() + l.Offset + std::uint64_t(stored) * l.Stride;
}

// Walks RLE data. Rows count from the bottom. Positions may reach the right or top edge but
// never pass it; a run that would write outside the picture rejects the file. Each run goes to
// sink(x, row, count, index), row counted from the top and index(i) the palette index of its
// i-th pixel.
template <class Sink> void WalkRle(const Layout& l, std::span<const std::uint8_t> rle, Sink sink) {
    const bool fourBits = l.H.Compression == BI_RLE4;
    const std::int64_t w = l.Width, hgt = l.Height;
    std::int64_t x = 0, y = 0;
    std::size_t p = 0;
    const std::size_t n = rle.size();
    while (p < n) {
        if (n - p < 2) Fail(SBmpBadRle);
        const std::uint8_t count = rle[p], value = rle[p + 1];
        p += 2;
        if (count > 0) {
            if (y >= hgt || x + count > w) Fail(SBmpBadRle);
            sink(int(x), int(hgt - 1 - y), int(count), [&](int i) -> std::uint8_t {
                return fourBits ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value;
            });
            x += count;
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
            const std::uint8_t* run = rle.data() + p;
            sink(int(x), int(hgt - 1 - y), int(value), [&](int i) -> std::uint8_t {
                const std::uint8_t b = run[fourBits ? i / 2 : i];
                return fourBits ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b;
            });
            x += value;
            // Absolute runs are padded to 16 bits; tolerate a missing pad byte at the very end.
            p += std::min(bytes + (bytes & 1), n - p);
        }
    }
    // Data that ends without an end-of-bitmap mark is accepted as it stands.
}

std::span<const std::uint8_t> RleData(std::span<const std::uint8_t> d, const Layout& l) {
    return d.subspan(l.Offset, l.End - l.Offset);
}

void Report(const Layout& l, BmpInfo* info) {
    if (!info) return;
    info->Width = l.Width;
    info->Height = l.Height;
    info->BitsPerPixel = l.H.BitsPerPixel;
    info->TopDown = l.H.Height < 0;
    info->Compression = int(l.H.Compression);
    info->PaletteSize = l.PaletteSize;
    info->HeaderSize = int(l.H.Size);
}

// The first span that reaches past source step v (spans ascending).
std::size_t FirstSpanPast(const std::vector<StretchSpan>& spans, std::int64_t v) {
    return std::size_t(std::partition_point(spans.begin(), spans.end(),
                                            [v](const StretchSpan& s) { return s.Hi <= v; }) -
                       spans.begin());
}

// Folds the pixels of one stretch into a picture of the destination's size, one source row
// and one run at a time: every destination pixel is the AND (or OR) of the source pixels its
// spans cover. Destination rows whose span repeats the previous one are copies, so each
// source row belongs to at most one row that is folded.
class Folder {
public:
    Folder(int width, int height, int srcW, int srcH, bool byAnd)
        : FByAnd(byAnd), FCols(StretchSpans(srcW, width, true, StretchAxis::Columns)),
          FRows(StretchSpans(srcH, height, true, StretchAxis::Rows)),
          FOut(width, height, FByAnd ? ~Pixel(0) : Pixel(0)) {}

    const std::vector<StretchSpan>& Cols() const { return FCols; }
    const std::vector<StretchSpan>& Rows() const { return FRows; }
    bool ByAnd() const { return FByAnd; }
    bool Repeats(int i) const {
        return i > 0 && FRows[std::size_t(i)].Lo == FRows[std::size_t(i - 1)].Lo;
    }
    // The folded destination row that source row y falls into, or -1.
    int RowOf(int y) const {
        const std::size_t i = FirstSpanPast(FRows, y);
        return i < FRows.size() && FRows[i].Lo <= y ? int(i) : -1;
    }
    // Source pixels x .. x + count - 1 of a row that falls into destination row i; pixel(k)
    // gives the one at x + k.
    template <class PixelAt> void Add(int i, int x, int count, PixelAt pixel) {
        Pixel* d = FOut.Row(i);
        for (std::size_t j = FirstSpanPast(FCols, x); j < FCols.size() && FCols[j].Lo < x + count;
             ++j) {
            const int lo = int(std::max<std::int64_t>(FCols[j].Lo, x));
            const int hi = int(std::min<std::int64_t>(FCols[j].Hi, x + count));
            Pixel acc = d[j];
            if (FByAnd)
                for (int k = lo; k < hi; ++k)
                    acc &= pixel(k - x);
            else
                for (int k = lo; k < hi; ++k)
                    acc |= pixel(k - x);
            d[j] = acc;
            if (!FCovered.empty()) FCovered[std::size_t(i) * FCols.size() + j] += unsigned(hi - lo);
        }
    }
    // Pixels that no run covers hold `background`: counts the covered ones from now on.
    void CountCoverage() { FCovered.assign(FCols.size() * FRows.size(), 0); }

    // The finished picture; with coverage counted, pixels of folds that runs left partly
    // uncovered fold the background in too.
    Surface Finish(Pixel background) {
        for (int i = 0; i < FOut.Height(); ++i) {
            Pixel* d = FOut.Row(i);
            if (Repeats(i)) {
                std::copy_n(FOut.Row(i - 1), FOut.Width(), d);
                continue;
            }
            if (FCovered.empty()) continue;
            const std::int64_t rows = FRows[std::size_t(i)].Hi - FRows[std::size_t(i)].Lo;
            for (std::size_t j = 0; j < FCols.size(); ++j) {
                const std::int64_t area = rows * (FCols[j].Hi - FCols[j].Lo);
                if (FCovered[std::size_t(i) * FCols.size() + j] < area)
                    d[j] = FByAnd ? d[j] & background : d[j] | background;
            }
        }
        return std::move(FOut);
    }

private:
    bool FByAnd;
    std::vector<StretchSpan> FCols, FRows;
    Surface FOut;
    std::vector<std::uint32_t> FCovered; // per destination pixel, with RLE only
};

// Without folding every destination pixel shows one source pixel: only those are decoded.
Surface Sampled(std::span<const std::uint8_t> d, const Layout& l, int width, int height) {
    auto indices = [](int n, int extent, StretchAxis axis) {
        std::vector<int> out;
        for (const StretchSpan& s : StretchSpans(extent, n, false, axis))
            out.push_back(int(s.Lo));
        return out;
    };
    // Destination column j shows source column cols[j], row i source row rows[i]: both
    // non-decreasing, so the destination steps that show one source step are one run.
    const std::vector<int> cols = indices(width, l.Width, StretchAxis::Columns);
    const std::vector<int> rows = indices(height, l.Height, StretchAxis::Rows);
    Surface out(width, height, l.Rle ? l.Lut[0] : Pixel(0));
    if (l.Rle) {
        WalkRle(l, RleData(d, l), [&](int x, int row, int count, auto index) {
            const auto [r0, r1] = std::equal_range(rows.begin(), rows.end(), row);
            if (r0 == r1) return;
            const auto c0 = std::lower_bound(cols.begin(), cols.end(), x);
            const auto c1 = std::lower_bound(c0, cols.end(), x + count);
            if (c0 == c1) return;
            const int first = int(r0 - rows.begin()), left = int(c0 - cols.begin());
            Pixel* dst = out.Row(first);
            for (auto c = c0; c != c1; ++c)
                dst[c - cols.begin()] = l.Lut[index(*c - x)];
            for (int i = first + 1; i < int(r1 - rows.begin()); ++i)
                std::copy(dst + left, dst + left + (c1 - c0), out.Row(i) + left);
        });
    } else {
        for (int i = 0; i < height; ++i) {
            if (i > 0 && rows[std::size_t(i)] == rows[std::size_t(i - 1)]) {
                std::copy_n(out.Row(i - 1), width, out.Row(i));
                continue;
            }
            DecodeRow(l, StoredRow(d, l, rows[std::size_t(i)]), out.Row(i), width,
                      [&](int j) { return cols[std::size_t(j)]; });
        }
    }
    return out;
}

} // namespace

Surface DecodeBmp(std::span<const std::uint8_t> d, BmpInfo* info) {
    const Layout l = ReadLayout(d, true);
    Surface out;
    if (l.Rle) {
        out = Surface(l.Width, l.Height, l.Lut[0]);
        WalkRle(l, RleData(d, l), [&](int x, int row, int count, auto index) {
            Pixel* dst = out.Row(row) + x;
            for (int i = 0; i < count; ++i)
                dst[i] = l.Lut[index(i)];
        });
    } else {
        out = Surface(l.Width, l.Height);
        for (int y = 0; y < l.Height; ++y)
            DecodeRow(l, StoredRow(d, l, y), out.Row(y), l.Width, [](int j) { return j; });
    }
    Report(l, info);
    return out;
}

Surface DecodeBmpScaled(std::span<const std::uint8_t> d, int width, int height, BmpInfo* info,
                        int stretchMode) {
    QX_ASSERT(width > 0 && height > 0);
    QX_ASSERT(stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK ||
              stretchMode == COLORONCOLOR);
    const Layout l = ReadLayout(d, false);
    if (!StretchFolds(stretchMode != COLORONCOLOR, l.Width, l.Height, width, height)) {
        Surface out = Sampled(d, l, width, height);
        Report(l, info);
        return out;
    }
    Folder folder(width, height, l.Width, l.Height, stretchMode != WHITEONBLACK);
    if (l.Rle) {
        folder.CountCoverage();
        WalkRle(l, RleData(d, l), [&](int x, int row, int count, auto index) {
            const int i = folder.RowOf(row);
            if (i >= 0) folder.Add(i, x, count, [&](int k) { return l.Lut[index(k)]; });
        });
    } else {
        // Folding spans tile the source columns they use, [0, n); the rows of a fold are
        // combined first, then its columns.
        const std::size_t n = std::size_t(folder.Cols().back().Hi);
        std::vector<Pixel> row(n), combined(n);
        auto decode = [&](int y, Pixel* into) {
            DecodeRow(l, StoredRow(d, l, y), into, int(n), [](int j) { return j; });
        };
        for (int i = 0; i < height; ++i) {
            if (folder.Repeats(i)) continue;
            const StretchSpan fy = folder.Rows()[std::size_t(i)];
            decode(int(fy.Lo), combined.data());
            for (std::int64_t y = fy.Lo + 1; y < fy.Hi; ++y) {
                decode(int(y), row.data());
                if (folder.ByAnd())
                    for (std::size_t k = 0; k < n; ++k)
                        combined[k] &= row[k];
                else
                    for (std::size_t k = 0; k < n; ++k)
                        combined[k] |= row[k];
            }
            folder.Add(i, 0, int(n), [&](int k) { return combined[std::size_t(k)]; });
        }
    }
    Surface out = folder.Finish(l.Lut[0]);
    Report(l, info);
    return out;
}

Surface LoadBmpFile(const THostPath& path, BmpInfo* info) {
    return DecodeBmp(ReadHostFile(path, MaxBmpFileBytes), info);
}

Surface LoadBmpFile(const std::string& hostPath, BmpInfo* info) {
    return DecodeBmp(ReadHostFile(hostPath, MaxBmpFileBytes), info);
}

} // namespace qx
