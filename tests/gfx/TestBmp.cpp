/*
 * Checks the BMP writer and reader against each other, against files built byte by byte, and
 * against damaged files. MakeBmp turns a BmpSpec into file bytes; the DecodeCases table made from
 * such specs feeds both the plain decoding test and the scaled one, which compares DecodeBmpScaled
 * with a StretchBlt of the whole picture. Other tests walk the fixture folder and the fuzz corpus,
 * where the start of a file's name says whether it must decode. The global operator new at the end
 * counts bytes for the one test that switches counting on, and serves the whole program.
 */
#include "gfx/Bmp.h"

#include "gfx/DeviceContext.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte pushers for files built by hand.
void Put8(Bytes& b, unsigned v) {
    // Keeps the low byte only; Put16 and Put32 rely on this and pass values with higher bits still
    // set.
    b.push_back(std::uint8_t(v));
}
void Put16(Bytes& b, unsigned v) {
    Put8(b, v);
    Put8(b, v >> 8);
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// What goes into a hand-made file; fields left alone give a plain BITMAPINFOHEADER file.
struct BmpSpec {
    // Also selects the layout in MakeBmp: 12 gives 16-bit sizes and three-byte palette entries,
    // any other value the 40-byte fields cut or zero-filled to this size.
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 0;
    // Negative for a top-down file.
    std::int32_t Height = 0;
    int BitsPerPixel = 24;
    std::uint32_t Compression = BI_RGB;
    // Written as given and not derived from Palette, so a file can have a table while its header
    // states no count.
    std::uint32_t ClrUsed = 0;
    std::vector<std::uint32_t> Masks; // inside V2+ headers, after a 40-byte one
    std::vector<Pixel> Palette;       // RGBQUAD entries, RGBTRIPLE for the core header
    Bytes Data;
    std::int64_t OffBits = -1; // -1: right after the palette
};

// Writes what the spec says without checking that its parts agree, so that a case can describe a
// file with contradictions.
Bytes MakeBmp(const BmpSpec& s) {
    Bytes info;
    if (s.HeaderSize == 12) {
        Put32(info, 12);
        // The core header stores both sizes in 16 bits; the upper halves are dropped.
        Put16(info, std::uint32_t(s.Width));
        Put16(info, std::uint32_t(s.Height));
        Put16(info, 1);
        Put16(info, s.BitsPerPixel);
    } else {
        Put32(info, s.HeaderSize);
        Put32(info, std::uint32_t(s.Width));
        Put32(info, std::uint32_t(s.Height));
        Put16(info, 1);
        Put16(info, s.BitsPerPixel);
        Put32(info, s.Compression);
        // The size of everything in Data, including bytes that a case puts there as a gap before
        // the pixels.
        Put32(info, std::uint32_t(s.Data.size()));
        // Pixels per metre, across and down: 96 dpi is 96 / 0.0254, rounded to 3780.
        Put32(info, 3780);
        Put32(info, 3780);
        Put32(info, s.ClrUsed);
        Put32(info, 0);
        // 52 is the 40-byte header plus three masks. The larger headers have room for a fourth,
        // alpha, which is why their cases list four.
        if (s.HeaderSize >= 52)
            for (std::uint32_t m : s.Masks)
                Put32(info, m);
        // Cut to 16 bytes, what remains is size, width, height, planes and bit count: 4 + 4 + 4 +
        // 2 + 2.
        info.resize(s.HeaderSize, 0); // also cuts the short OS/2 2.x forms
    }
    // After a 40-byte header the masks stand between header and palette and are not part of the
    // stated header size.
    if (s.HeaderSize == 40)
        for (std::uint32_t m : s.Masks)
            Put32(info, m);
    // A table entry is stored blue first, then green and red; only the core header's entries lack
    // the fourth byte.
    for (Pixel p : s.Palette) {
        Put8(info, PixelBlue(p));
        Put8(info, PixelGreen(p));
        Put8(info, PixelRed(p));
        if (s.HeaderSize != 12) Put8(info, 0);
    }
    Bytes file;
    // The end of the table, counted from the start of the file. With a 40-byte header and four
    // colours it is 14 + 40 + 16 = 70.
    const std::size_t off = 14 + info.size();
    Put8(file, 'B');
    Put8(file, 'M');
    Put32(file, std::uint32_t(off + s.Data.size()));
    Put32(file, 0);
    // An explicit 0 is written as 0; only a negative OffBits is replaced by the real position. The
    // data itself is not moved.
    Put32(file, std::uint32_t(s.OffBits < 0 ? off : std::size_t(s.OffBits)));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.Data.begin(), s.Data.end());
    return file;
}

// Rows as the test writes them: top row first, one string of palette indexes or pixels.
Surface FromRows(const std::vector<std::vector<Pixel>>& rows) {
    // The first row sets the width, so there must be at least one row, and none may be shorter
    // than the first.
    Surface s(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.SetPixel(x, y, rows[y][x]);
    return s;
}

::testing::AssertionResult SameSurface(const Surface& got, const Surface& want) {
    // Sizes are compared first, which keeps the loop below inside both surfaces. The first pixel
    // that differs is reported with its coordinates, so a failing case can be traced without a
    // dump.
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return ::testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height()
                                             << ", want " << want.Width() << "x" << want.Height();
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (got.GetPixel(x, y) != want.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") = " << std::hex << got.GetPixel(x, y)
                       << ", want " << want.GetPixel(x, y);
    return ::testing::AssertionSuccess();
}

// Entries 0 to 3 are K, R, G and B below, so index bytes in the cases can be read as colours.
// DecodeCases copies this vector during static initialisation, which runs in file order, so it
// must stay above that table.
const std::vector<Pixel> Four = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr Pixel K = 0x000000, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;

// Reads a little-endian field; at + 3 must lie inside the file. The casts come before the shifts
// because a byte would otherwise become an int, and shifting it by 24 could reach the sign bit.
std::uint32_t Field32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) |
           (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// ---- writer round trips ----

struct RoundTripCase {
    int BitsPerPixel;
    // Also the colours the picture is drawn with. Empty lets EncodeBmp choose its own table.
    std::vector<Pixel> Palette;
    int Width, Height;
};

class BmpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTrip, DecodesToTheSamePixels) {
    const RoundTripCase& c = GetParam();
    // The picture uses only colours that the file can hold, so the round trip must be exact and
    // not merely close.
    std::vector<Pixel> colours = c.Palette;
    if (colours.empty()) colours = {Vga16Palette.begin(), Vga16Palette.end()};
    if (c.BitsPerPixel == 1 && c.Palette.empty()) colours = {K, W};
    Surface s(c.Width, c.Height);
    // Neither 7 nor 3 is a multiple of a colour count used here (2, 4, 5 or 16), so neighbours
    // across and down always differ and a shifted row or column is noticed.
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x)
            s.SetPixel(x, y, colours[std::size_t(x * 7 + y * 3) % colours.size()]);

    const Bytes file = EncodeBmp(s, c.BitsPerPixel, c.Palette);
    BmpInfo info;
    EXPECT_TRUE(SameSurface(DecodeBmp(file, &info), s)) << c.BitsPerPixel << " bits";
    EXPECT_EQ(info.BitsPerPixel, c.BitsPerPixel);
    EXPECT_FALSE(info.TopDown) << "the writer stores bottom-up";
    EXPECT_EQ(EncodeBmp(s, c.BitsPerPixel, c.Palette), file) << "same input, same bytes";

    // Rows are padded to four bytes: 7 pixels of 24 bits are 168 bits, (168 + 31) / 32 = 6 words,
    // so 24 bytes for 21 of data.
    const std::size_t stride = (std::size_t(c.Width) * c.BitsPerPixel + 31) / 32 * 4;
    // Offsets count from the start of the file. The info header begins at 14, so its height is at
    // 14 + 8, the image size at 14 + 20 and the horizontal resolution at 14 + 24; the position of
    // the pixels is at 10, in the file header.
    EXPECT_EQ(Field32(file, 2), file.size()) << "bfSize";
    EXPECT_EQ(Field32(file, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(Field32(file, 22), std::uint32_t(c.Height)) << "positive height";
    EXPECT_EQ(Field32(file, 34), stride * c.Height) << "biSizeImage with padded rows";
    EXPECT_EQ(Field32(file, 38), 3780u) << "96 dpi";
    EXPECT_EQ(Field32(file, 10) + stride * c.Height, file.size()) << "pixels end the file";
}

// The widths are picked for row ends: 13 pixels of one bit stop inside a byte, 33 need a second
// four-byte word for a single pixel, 9 of four bits leave half a byte, and 8 of four bits need no
// padding.
INSTANTIATE_TEST_SUITE_P(Writer, BmpRoundTrip,
                         ::testing::Values(RoundTripCase{1, {}, 13, 5},
                                           RoundTripCase{1, {0x102030, 0xC0FFEE}, 33, 2},
                                           RoundTripCase{4, {}, 9, 7}, RoundTripCase{4, Four, 8, 8},
                                           RoundTripCase{8, {}, 11, 3},
                                           RoundTripCase{8, {R, G, B, 0x123456}, 5, 9},
                                           RoundTripCase{24, {R, G, B, 0x123456, 0x010203}, 7, 6},
                                           RoundTripCase{24, {W, 0xFEDCBA}, 1, 1}));

TEST(BmpWriter, FourBitsDefaultsToTheVgaPaletteInClassicOrder) {
    Surface s(2, 1);
    s.SetPixel(0, 0, 0xC0C0C0);
    s.SetPixel(1, 0, 0x808080);
    const Bytes file = EncodeBmp(s, 4);
    EXPECT_EQ(Field32(file, 46), 16u) << "biClrUsed";
    // The table starts at 54 and has four bytes per entry, so these are bytes 82 and 86, the blue
    // byte of each entry.
    const std::size_t silver = 54 + 7 * 4, gray = 54 + 8 * 4;
    EXPECT_EQ(file[silver], 0xC0) << "entry 7 is silver";
    EXPECT_EQ(file[gray], 0x80) << "entry 8 is gray";
    // The left pixel goes into the high half of the byte, hence 0x78 and not 0x87.
    EXPECT_EQ(file[Field32(file, 10)], 0x78) << "silver is index 7, gray index 8";
}

TEST(BmpWriter, MapsColoursToTheNearestEntry) {
    Surface s(3, 1);
    s.SetPixel(0, 0, 0x7F0102); // next to maroon
    s.SetPixel(1, 0, 0xF0F0F0); // next to white
    s.SetPixel(2, 0, 0x0000F0); // next to blue
    // None of the three colours is in the table, so an exact lookup cannot pass. Decoding turns
    // the chosen indexes back into table colours.
    const Surface back = DecodeBmp(EncodeBmp(s, 4));
    EXPECT_EQ(back.GetPixel(0, 0), 0x800000u);
    EXPECT_EQ(back.GetPixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(back.GetPixel(2, 0), 0x0000FFu);
}

TEST(BmpWriter, EightBitsWithoutPaletteUsesThePicturesColoursSorted) {
    const Surface s = FromRows({{0x30, 0x10, 0x20}, {0x10, 0x10, 0x30}});
    BmpInfo info;
    const Bytes file = EncodeBmp(s, 8);
    EXPECT_TRUE(SameSurface(DecodeBmp(file, &info), s));
    EXPECT_EQ(info.PaletteSize, 3);
    // These colours differ only in blue, the first byte of an entry. Entry 0 is at 54 and entry 2
    // at 54 + 2 * 4 = 62.
    EXPECT_EQ(file[54], 0x10) << "smallest colour first";
    EXPECT_EQ(file[62], 0x30);
}

TEST(BmpWriter, EightBitsWithManyColoursFallsBackTo332Levels) {
    // 400 different colours, since 19 * 12 = 228 still fits a byte: more than a table of 256 can
    // hold.
    Surface s(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            s.SetPixel(x, y, MakePixel(x * 12, y * 12, 77));
    s.SetPixel(0, 0, W);
    BmpInfo info;
    const Surface back = DecodeBmp(EncodeBmp(s, 8), &info);
    EXPECT_EQ(info.PaletteSize, 256);
    EXPECT_EQ(back.GetPixel(0, 0), W) << "white is on the 3-3-2 grid";
}

TEST(BmpWriter, RejectsWhatItCannotWrite) {
    // The surface is valid in itself, so where it is used only the bit count or the palette can
    // cause the exception.
    const Surface s(4, 4);
    EXPECT_THROW(EncodeBmp(s, 16), EInvalidGraphic) << "16 bits";
    EXPECT_THROW(EncodeBmp(s, 32), EInvalidGraphic) << "32 bits";
    EXPECT_THROW(EncodeBmp(Surface(), 24), EInvalidGraphic) << "empty surface";
    const std::vector<Pixel> three = {K, W, R};
    EXPECT_THROW(EncodeBmp(s, 1, three), EInvalidGraphic) << "palette larger than 2 entries";
}

TEST(BmpWriter, SaveAndLoadThroughAFile) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qx-bmp-" + std::to_string(getpid()) + ".bmp"))
            .string();
    const Surface s = FromRows({{R, G, B}, {W, K, R}});
    SaveBmpFile(s, path, 24);
    BmpInfo info;
    EXPECT_TRUE(SameSurface(LoadBmpFile(path, &info), s));
    EXPECT_EQ(info.BitsPerPixel, 24);
    // A failed EXPECT does not leave the test, so the file is removed in that case too.
    std::remove(path.c_str());
}

TEST(BmpWriter, FileErrorsAreInOutErrors) {
    try {
        LoadBmpFile(std::filesystem::temp_directory_path() / "qx-missing-file.bmp");
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2) << "file missing";
    }
    EXPECT_THROW(LoadBmpFile(std::filesystem::temp_directory_path()), EInOutError) << "a folder";
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("qx-bmp-fifo-" + std::to_string(getpid())))
            .string();
    // Must succeed, or the lines below would test a missing file and then create an ordinary one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // No one opens the other end of the FIFO, so an ordinary blocking open would hang the test
    // here, and the save below likewise.
    EXPECT_THROW(LoadBmpFile(fifo), EInOutError) << "a FIFO fails at once, no writer waited for";
    EXPECT_THROW(SaveBmpFile(Surface(2, 2), fifo, 24), EInOutError) << "nor a reader";
    std::remove(fifo.c_str());
    // Here the parent folder does not exist, so the file cannot be created.
    EXPECT_THROW(SaveBmpFile(Surface(2, 2), "/nonexistent-qx-dir/x.bmp", 24), EInOutError);
}

// ---- formats the writer does not produce, against hand-made files ----

struct DecodeCase {
    // Printed on failure, and also used by the scaled test to name the picture.
    const char* Name;
    BmpSpec Spec;
    std::vector<std::vector<Pixel>> Want; // top row first
    bool TopDown = false;
};

class BmpDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BmpDecode, GivesTheExpectedPixels) {
    const DecodeCase& c = GetParam();
    BmpInfo info;
    Surface got;
    // An exception ends the case here, so an empty surface is not compared afterwards. The name
    // tells which table entry failed.
    ASSERT_NO_THROW(got = DecodeBmp(MakeBmp(c.Spec), &info)) << c.Name;
    EXPECT_TRUE(SameSurface(got, FromRows(c.Want))) << c.Name;
    EXPECT_EQ(info.TopDown, c.TopDown) << c.Name;
    EXPECT_EQ(info.BitsPerPixel, c.Spec.BitsPerPixel) << c.Name;
}

// The With... helpers below take a spec by value and return it changed, so they can be nested
// around this one inside the table.
BmpSpec Spec(std::uint32_t header, int w, int h, int bpp, std::uint32_t compression, Bytes data) {
    BmpSpec s;
    s.HeaderSize = header;
    s.Width = w;
    s.Height = h;
    s.BitsPerPixel = bpp;
    s.Compression = compression;
    s.Data = std::move(data);
    return s;
}

// The default clrUsed of 0 means that the header names no count, although the table is in the
// file.
BmpSpec WithPalette(BmpSpec s, std::vector<Pixel> palette, std::uint32_t clrUsed = 0) {
    s.Palette = std::move(palette);
    s.ClrUsed = clrUsed;
    return s;
}

// The same list serves each header size; MakeBmp decides whether the masks go inside the header or
// after it.
BmpSpec WithMasks(BmpSpec s, std::vector<std::uint32_t> masks) {
    s.Masks = std::move(masks);
    return s;
}

BmpSpec WithOffBits(BmpSpec s, std::int64_t off) {
    s.OffBits = off;
    return s;
}

// Entry i is gray i, so a decoded pixel shows the index that was read.
std::vector<Pixel> Gray256() {
    std::vector<Pixel> p(256);
    for (int i = 0; i < 256; ++i)
        p[i] = MakePixel(i, i, i);
    return p;
}

// Data holds the bottom row first unless the height is negative, Want always the top one. In the
// first case 0x7C00 is red at the bottom left, and 0x4210 has 16 in each five-bit field, widened
// to 16 * 8 + 16 / 4 = 0x84. In the first RLE8 case {2, 1} draws two R, {0, 2, 1, 0} skips one
// column, {1, 2} draws a G and {0, 0} ends the row: R R K G. {0, 3, 3, 2, 1, 0} is three literal
// indexes and a pad byte, since literal runs fill an even number of bytes.
const std::vector<DecodeCase> DecodeCases = {
    {"16-bit 555, bottom-up",
     Spec(40, 2, 2, 16, BI_RGB, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42}),
     {{B, 0x848484}, {R, G}}},
    {"16-bit 565 bit fields after the header",
     WithMasks(Spec(40, 3, 1, 16, BI_BITFIELDS, {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00, 0, 0}),
               {0xF800, 0x07E0, 0x001F}),
     {{R, G, 0x000084}}},
    {"16-bit 565 bit fields inside a V4 header",
     WithMasks(Spec(108, 2, 1, 16, BI_BITFIELDS, {0xFF, 0xFF, 0x1F, 0x00}),
               {0xF800, 0x07E0, 0x001F, 0}),
     {{W, B}}},
    {"16-bit 565 bit fields inside a 52-byte header",
     WithMasks(Spec(52, 1, 1, 16, BI_BITFIELDS, {0xE0, 0x07, 0, 0}), {0xF800, 0x07E0, 0x001F}),
     {{G}}},
    {"32-bit BGRX",
     Spec(40, 2, 1, 32, BI_RGB, {0x30, 0x20, 0x10, 0xFF, 0xCC, 0xBB, 0xAA, 0x00}),
     {{0x102030, 0xAABBCC}}},
    {"32-bit RGBX bit fields inside a V5 header",
     WithMasks(Spec(124, 2, 1, 32, BI_BITFIELDS, {0x00, 0x33, 0x22, 0x11, 0x00, 0xCC, 0xBB, 0xAA}),
               {0xFF000000, 0x00FF0000, 0x0000FF00, 0}),
     {{0x112233, 0xAABBCC}}},
    {"32-bit 10-10-10 bit fields keep the top bits",
     WithMasks(Spec(40, 1, 1, 32, BI_BITFIELDS, {0xFF, 0x03, 0x00, 0x20}),
               {0x3FF00000, 0x000FFC00, 0x000003FF}),
     {{0x8000FF}}},
    {"24-bit top-down",
     Spec(40, 2, -2, 24, BI_RGB,
          {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}),
     {{R, G}, {B, W}},
     true},
    {"8-bit top-down",
     WithPalette(Spec(40, 2, -2, 8, BI_RGB, {1, 2, 0, 0, 3, 0, 0, 0}), Four),
     {{R, G}, {B, K}},
     true},
    {"1-bit with its two colours",
     WithPalette(Spec(40, 10, 1, 1, BI_RGB, {0xA0, 0x40, 0, 0}), {R, G}),
     {{G, R, G, R, R, R, R, R, R, G}}},
    {"4-bit odd width",
     WithPalette(Spec(40, 3, 1, 4, BI_RGB, {0x12, 0x30, 0, 0}), Four, 4),
     {{R, G, B}}},
    {"8-bit short palette: indexes past it are black",
     WithPalette(Spec(40, 3, 1, 8, BI_RGB, {1, 2, 200, 0}), {W, R, G}, 3),
     {{R, G, K}}},
    {"bfOffBits 0 means right after the palette",
     WithOffBits(WithPalette(Spec(40, 2, 1, 8, BI_RGB, {1, 2, 0, 0}), Four, 4), 0),
     {{R, G}}},
    {"bfOffBits past a gap is honoured",
     WithOffBits(WithPalette(Spec(40, 2, 1, 8, BI_RGB, {9, 9, 9, 9, 3, 1, 0, 0}), Four, 4),
                 54 + 16 + 4),
     {{B, R}}},
    {"bfOffBits inside the table cuts it short",
     WithOffBits(WithPalette(Spec(40, 2, 1, 8, BI_RGB, {}), {R, G, B}, 0), 54 + 8),
     {{K /* 255: past the cut table */, R}}},
    {"last row without its padding",
     Spec(40, 1, 2, 24, BI_RGB, {0xFF, 0, 0, 0, 0, 0, 0xFF}),
     {{R}, {B}}},
    {"OS/2 core header with RGB triples",
     WithPalette(Spec(12, 3, 2, 8, BI_RGB, {3, 2, 1, 0, 0, 1, 2, 0}), Gray256()),
     {{0, 0x010101, 0x020202}, {0x030303, 0x020202, 0x010101}}},
    {"OS/2 2.x 64-byte header",
     WithPalette(Spec(64, 2, 1, 4, BI_RGB, {0x21, 0, 0, 0}), Four),
     {{G, R}}},
    {"OS/2 2.x 16-byte short form",
     WithPalette(Spec(16, 2, 1, 1, BI_RGB, {0x80, 0, 0, 0}), {K, W}),
     {{W, K}}},
    {"RLE8: runs, delta, end of line, absolute run, no end mark",
     WithPalette(
         Spec(40, 4, 3, 8, BI_RLE8, {2, 1, 0, 2, 1, 0, 1, 2, 0, 0, 0, 3, 3, 2, 1, 0, 0, 0, 1, 3}),
         Four, 4),
     {{B, K, K, K}, {B, G, R, K}, {R, R, K, G}}},
    {"RLE8: unset pixels take entry 0, end of bitmap stops",
     WithPalette(Spec(40, 3, 2, 8, BI_RLE8, {0, 2, 1, 1, 1, 2, 0, 1, 5, 3}), {W, R, G, B}, 4),
     {{W, G, W}, {W, W, W}}},
    {"RLE4: alternating nibbles, absolute nibbles, delta",
     WithPalette(Spec(40, 5, 2, 4, BI_RLE4, {5, 0x12, 0, 0, 0, 2, 2, 0, 0, 3, 0x31, 0x20, 0, 1}),
                 Four, 4),
     {{K, K, B, R, G}, {R, G, R, G, R}}},
    {"2-bit: four pixels a byte, high bits first",
     WithPalette(Spec(40, 5, 2, 2, BI_RGB, {0x1B, 0x40, 0, 0, 0xE4, 0xC0, 0, 0}), Four),
     {{B, G, R, K, B}, {K, R, G, B, R}}},
    {"a table longer than the bit count needs: its first 2^bpp entries",
     WithPalette(Spec(40, 3, 1, 1, BI_RGB, {0x40, 0, 0, 0}), {R, G, B, W}, 4), {{R, G, R}}},
    {"8 bits with 300 table entries",
     WithPalette(Spec(40, 2, 1, 8, BI_RGB, {255, 1, 0, 0}), [] {
         // Entries 256 to 299 are out of reach of an eight-bit index, but the pixels start only
         // behind them, at 14 + 40 + 300 * 4 = 1254.
         std::vector<Pixel> p = Gray256();
         p.resize(300, W);
         return p;
     }(), 300),
     {{0xFFFFFF, 0x010101}}},
};

INSTANTIATE_TEST_SUITE_P(Reader, BmpDecode, ::testing::ValuesIn(DecodeCases));

TEST(BmpReader, ReportsHeaderFacts) {
    BmpInfo info;
    // Eight zero bytes are exactly two rows of three pixels, each padded to four. The core header
    // has no field for a colour count, so the table size follows from the bit count.
    DecodeBmp(MakeBmp(WithPalette(Spec(12, 3, 2, 8, BI_RGB, Bytes(8)), Gray256())), &info);
    EXPECT_EQ(info.HeaderSize, 12);
    EXPECT_EQ(info.PaletteSize, 256) << "core header: the full table";
    // One run that fills the row, with no end mark; the count of 4 comes from the header.
    DecodeBmp(MakeBmp(WithPalette(Spec(40, 2, 1, 8, BI_RLE8, {2, 1}), Four, 4)), &info);
    EXPECT_EQ(info.Compression, BI_RLE8);
    EXPECT_EQ(info.PaletteSize, 4);
    EXPECT_EQ(info.Width, 2);
    EXPECT_EQ(info.Height, 1);
}

TEST(BmpReader, MissingInfoIsLeftUntouchedOnFailure) {
    BmpInfo info;
    // A value that a decode of this picture, 4 wide, would not store.
    info.Width = 77;
    // The zero height is the only fault: the 48 bytes would do for four rows of 12.
    EXPECT_THROW(DecodeBmp(MakeBmp(Spec(40, 4, 0, 24, BI_RGB, Bytes(48))), &info), EInvalidGraphic);
    EXPECT_EQ(info.Width, 77) << "only a complete result is handed over";
}

// ---- hostile files ----

Bytes ReadFile(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty result and no error, so callers must check where
    // that matters.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::filesystem::path BmpData = std::filesystem::path(QX_TEST_DATA) / "bmp";

struct HostileCase {
    const char* File;
    // Looked up with LoadStr when the case runs; the table holds only the id.
    MsgId Message;
};

class BmpHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BmpHostile, IsRejectedWithItsOwnMessage) {
    const HostileCase& c = GetParam();
    const Bytes data = ReadFile(BmpData / c.File);
    // Without this a missing fixture would read as an empty file, and the cases that expect a file
    // that is too short would pass for the wrong reason.
    ASSERT_FALSE(data.empty()) << c.File << " is missing";
    try {
        DecodeBmp(data);
        ADD_FAILURE() << c.File << " was accepted";
    } catch (const EInvalidGraphic& e) {
        // Comparing the message shows which check refused the file. An exception of another type
        // is not caught here and fails the case.
        EXPECT_EQ(e.Message(), LoadStr(c.Message)) << c.File << ": " << e.what();
    }
}

// A new bad- file in the folder is picked up by the tests that walk it, but which message it must
// give is fixed only by an entry in this list.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpHostile,
    ::testing::Values(HostileCase{"bad-truncated-file-header.bmp", SBmpFileTooShort},
                      HostileCase{"bad-truncated-info-header.bmp", SBmpFileTooShort},
                      HostileCase{"bad-signature.bmp", SBmpNoSignature},
                      HostileCase{"bad-header-size.bmp", SBmpBadHeader},
                      HostileCase{"bad-header-size-20.bmp", SBmpBadHeader},
                      HostileCase{"bad-header-size-41.bmp", SBmpBadHeader},
                      HostileCase{"bad-offset-past-end.bmp", SBmpDataOutside},
                      HostileCase{"bad-absurd-size.bmp", SBitmapTooLarge},
                      HostileCase{"bad-size-overflow.bmp", SBitmapTooLarge},
                      HostileCase{"bad-height-int-min.bmp", SBitmapTooLarge},
                      HostileCase{"bad-negative-width.bmp", SBmpBadSize},
                      HostileCase{"bad-zero-height.bmp", SBmpBadSize},
                      HostileCase{"bad-bpp-0.bmp", SBmpBadBitCount},
                      HostileCase{"bad-bpp-3.bmp", SBmpBadBitCount},
                      HostileCase{"bad-bpp-64.bmp", SBmpBadBitCount},
                      HostileCase{"bad-palette-beyond-file.bmp", SBmpBadPalette},
                      HostileCase{"bad-masks-not-contiguous.bmp", SBmpBadMasks},
                      HostileCase{"bad-masks-wider-than-pixel.bmp", SBmpBadMasks},
                      HostileCase{"bad-masks-truncated.bmp", SBmpFileTooShort},
                      HostileCase{"bad-bitfields-24bit.bmp", SBmpBadCompression},
                      HostileCase{"bad-compression-jpeg.bmp", SBmpBadCompression},
                      HostileCase{"bad-os2-huffman.bmp", SBmpBadCompression},
                      HostileCase{"bad-pixels-short.bmp", SBmpDataOutside},
                      HostileCase{"bad-rle8-wrong-bpp.bmp", SBmpBadCompression},
                      HostileCase{"bad-rle8-run-past-row.bmp", SBmpBadRle},
                      HostileCase{"bad-rle8-absolute-past-row.bmp", SBmpBadRle},
                      HostileCase{"bad-rle8-delta-past-image.bmp", SBmpBadRle},
                      HostileCase{"bad-rle8-write-above-image.bmp", SBmpBadRle},
                      HostileCase{"bad-rle8-truncated-delta.bmp", SBmpBadRle},
                      HostileCase{"bad-rle8-truncated-absolute.bmp", SBmpBadRle},
                      HostileCase{"bad-rle8-top-down.bmp", SBmpRleTopDown},
                      HostileCase{"bad-rle4-run-past-row.bmp", SBmpBadRle}));

// Every committed bad file, fuzzer finds included, fails cleanly; and every truncation of the
// valid seeds does too.
TEST(BmpHostileFiles, EveryBadFileAndEveryTruncatedSeedFailsCleanly) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BmpData)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this tests for a prefix. Other
        // files in the folder are passed over.
        if (name.rfind("bad-", 0) != 0 && name.rfind("crash-", 0) != 0) continue;
        ++files;
        // Any Exception will do here, while the corpus files below must fail with EInvalidGraphic
        // itself.
        EXPECT_THROW(DecodeBmp(ReadFile(entry.path())), Exception) << name;
    }
    // An empty folder would run no check at all and still pass; this rules that out.
    EXPECT_GT(files, 20) << "the hostile fixtures are in place";

    // The corpus: bad-* must fail, q-* (questionable) may go either way, the rest decode.
    const auto corpus = std::filesystem::path(QX_SOURCE_DIR) / "fuzz" / "corpus" / "bmp";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const Bytes data = ReadFile(entry.path());
        const std::string name = entry.path().filename().string();
        if (name.rfind("bad-", 0) == 0) {
            EXPECT_THROW(DecodeBmp(data), EInvalidGraphic) << name;
            continue;
        }
        if (name.rfind("q-", 0) == 0) {
            // Either outcome is accepted, but an exception of another type leaves the test and
            // fails it.
            try {
                DecodeBmp(data);
            } catch (const EInvalidGraphic&) {
            }
            continue;
        }
        EXPECT_NO_THROW(DecodeBmp(data)) << entry.path().filename() << " is a valid seed";
        // Tries each shorter length from 0 up, so the time grows with the square of the file size;
        // seeds should stay small.
        for (std::size_t n = 0; n < data.size(); ++n) {
            // Cut headers always fail; cut pixel data may still decode (a missing pad or
            // end-of-bitmap mark), but nothing else than EInvalidGraphic may come out.
            try {
                DecodeBmp(std::span(data.data(), n));
                // 54 is the 14-byte file header plus a 40-byte info header. A shorter piece must
                // not decode, whichever header the seed has.
                EXPECT_GE(n, 54u) << entry.path().filename() << " cut to " << n << " bytes";
            } catch (const EInvalidGraphic&) {
            }
        }
    }
}

// ---- decoding straight into a stretched picture ----

// What the blit gives for the whole picture stretched onto w x h in a stretch mode.
Surface Stretched(const Surface& whole, int w, int h, int mode) {
    // The fill makes a pixel that the blit leaves out show up as a difference from the decoded
    // picture.
    Surface out(w, h, 0x123456);
    DeviceContext dst(&out);
    dst.SetStretchBltMode(mode);
    Surface src = whole;
    const DeviceContext from(&src);
    dst.StretchBlt(0, 0, w, h, from, 0, 0, whole.Width(), whole.Height(), SRCCOPY);
    return out;
}

// Every picture of the decode table and every seed (1, 2, 4, 8, 16, 24 and 32 bits, RLE4,
// RLE8 with gaps and deltas, top-down), in each stretch mode: fixed sizes, and shrinks by one,
// to one pixel, to half and enlargements on each axis and both.
TEST(BmpScaled, GivesThePixelsOfTheStretchedWholePicture) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const DecodeCase& c : DecodeCases)
        files.emplace_back(c.Name, MakeBmp(c.Spec));
    const auto corpus = std::filesystem::path(QX_SOURCE_DIR) / "fuzz" / "corpus" / "bmp";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        Bytes data = ReadFile(entry.path());
        // A trial decode and not the name decides what is used, so questionable files that do
        // decode take part as well.
        try {
            DecodeBmp(data);
        } catch (const Exception&) {
            continue; // the corpus's broken files
        }
        files.emplace_back(entry.path().filename().string(), std::move(data));
    }
    const struct {
        int Mode;
        const char* Name;
    } modes[] = {{BLACKONWHITE, "BLACKONWHITE"},
                 {WHITEONBLACK, "WHITEONBLACK"},
                 {COLORONCOLOR, "COLORONCOLOR"}};
    // Counts the comparisons in which combining gives another picture than dropping pixels.
    // Without such cases a decoder that ignored the mode could pass.
    int folded = 0;
    for (const auto& [name, data] : files) {
        const Surface whole = DecodeBmp(data);
        const int W = whole.Width(), H = whole.Height();
        // A picture one pixel wide or high would otherwise ask for a size of 0.
        auto at = [](int v) { return std::max(v, 1); };
        // Sizes that enlarge one axis while shrinking the other check that each axis is mapped by
        // itself. For small pictures some entries coincide, which costs time but does no harm.
        const std::pair<int, int> sizes[] = {
            {1, 1},
            {2, 3},
            {5, 4},
            {7, 1},
            {13, 11},
            {40, 24},
            {W, H},
            {at(W - 1), H},
            {W, at(H - 1)},
            {at(W - 1), at(H - 1)},
            {1, H},
            {W, 1},
            {at(W / 2), H},
            {W, at(H / 2)},
            {2 * W + 1, at(H - 1)},
            {at(W - 1), 2 * H + 1},
            {W + 1, H + 1},
            {at(W / 3), at(H / 2)},
        };
        for (const auto& m : modes)
            for (const auto& [w, h] : sizes) {
                BmpInfo info;
                // Decodes straight to the target size, while the expected picture below comes from
                // the whole decode and the blit, so the two share no scaling call here.
                const Surface got = DecodeBmpScaled(data, w, h, &info, m.Mode);
                const Surface want = Stretched(whole, w, h, m.Mode);
                EXPECT_TRUE(SameSurface(got, want)) << name << " (" << W << "x" << H << ") onto "
                                                    << w << "x" << h << ", " << m.Name;
                EXPECT_EQ(info.Width, W) << name << ": the file's own size is reported";
                folded += m.Mode != COLORONCOLOR &&
                          !SameSurface(want, Stretched(whole, w, h, COLORONCOLOR));
            }
    }
    EXPECT_GT(folded, 100) << "the table must hold shrinks whose folds change pixels";
}

// The default is the mode of every new context, so what a canvas's CopyRect gives.
TEST(BmpScaled, DefaultsToTheContextsDefaultMode) {
    const Bytes data = ReadFile(std::filesystem::path(QX_SOURCE_DIR) / "fuzz" / "corpus" / "bmp" /
                                "g-pal8-rle.bmp");
    const Surface whole = DecodeBmp(data);
    // A third across and half down, so pixels are folded on both axes and the mode matters.
    Surface want(whole.Width() / 3, whole.Height() / 2);
    DeviceContext dc(&want);
    // Neither this context nor the decode below is given a mode, so two defaults are compared;
    // this line pins down which one it is.
    ASSERT_EQ(dc.StretchBltMode(), BLACKONWHITE);
    Surface src = whole;
    dc.StretchBlt(0, 0, want.Width(), want.Height(), DeviceContext(&src), 0, 0, whole.Width(),
                  whole.Height(), SRCCOPY);
    EXPECT_TRUE(SameSurface(DecodeBmpScaled(data, want.Width(), want.Height()), want));
}

TEST(BmpScaled, FailsAsTheWholeDecodeFails) {
    for (const auto& entry : std::filesystem::directory_iterator(BmpData)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("bad-", 0) != 0) continue;
        const Bytes data = ReadFile(entry.path());
        // Left empty when no EInvalidGraphic comes, so a file that only one of the two calls
        // refuses is noticed as well.
        String whole, scaled;
        try {
            DecodeBmp(data);
        } catch (const EInvalidGraphic& e) {
            whole = e.Message();
        }
        try {
            // A small target, so that a refusal comes from the file and not from the size asked
            // for.
            DecodeBmpScaled(data, 8, 8);
        } catch (const EInvalidGraphic& e) {
            scaled = e.Message();
        }
        // Only the pixel-count bound is the whole decode's own.
        if (whole == LoadStr(SBitmapTooLarge) && scaled.empty()) continue;
        EXPECT_EQ(scaled, whole) << name;
    }
}

// Bytes allocated while counting is on (frees not subtracted): what one call costs at most.
std::atomic<bool> CountingAllocations{false};
// Atomic because other threads may allocate too. Both variables get their values before any code
// runs, so operator new can read them while vectors such as DecodeCases are being built at
// start-up.
std::atomic<std::uint64_t> AllocatedBytes{0};

// 122 bytes that claim 32768 x 2048 pixels (256 MiB decoded whole): a thumbnail costs its own
// size and shows the runs where they are. The bottom row holds 255 pixels of R then 255 of G,
// the next 100 of B; 255 rows up, a run of R starts at column 100.
TEST(BmpScaled, MemoryFollowsTheResultNotTheHeader) {
    const Bytes data = ReadFile(BmpData / "rle8-claims-32768x2048.bmp");
    // Pins the fixture, since the expected pixels below depend on its exact runs.
    ASSERT_EQ(data.size(), 122u);
    // Column 1 of the bottom row folds source columns 128 to 255: 127 pixels of R and, at 255, the
    // first G. So and gives K, or gives R | G, and keeping the last gives G. In the row above,
    // column 0 folds 100 pixels of B with 28 unset ones, which are black: K, B and K in the three
    // modes.
    const struct {
        int Mode, W, H;
        std::vector<std::pair<TPoint, Pixel>> Pixels;
    } cases[] = {
        // Columns fold 128 source columns each; rows are the picture's.
        {BLACKONWHITE,
         256,
         2048,
         {{{0, 2047}, R},
          {{1, 2047}, K},
          {{2, 2047}, G},
          {{0, 2046}, K},
          {{0, 1791}, K},
          {{1, 1791}, R},
          {{0, 0}, K}}},
        {WHITEONBLACK,
         256,
         2048,
         {{{0, 2047}, R},
          {{1, 2047}, R | G},
          {{2, 2047}, G},
          {{0, 2046}, B},
          {{0, 1791}, R},
          {{1, 1791}, R},
          {{0, 0}, K}}},
        // Column j shows source column 128 j + 127.
        {COLORONCOLOR,
         256,
         2048,
         {{{0, 2047}, R},
          {{1, 2047}, G},
          {{0, 2046}, K},
          {{0, 1791}, R},
          {{3, 1791}, K},
          {{0, 0}, K}}},
        // Eight rows a fold: the bottom one holds both first rows.
        {WHITEONBLACK, 256, 256, {{{0, 255}, R | B}, {{2, 255}, G}, {{0, 223}, R}, {{0, 0}, K}}},
        {BLACKONWHITE, 256, 256, {{{0, 255}, K}, {{1, 223}, K}}},
    };
    for (const auto& c : cases) {
        BmpInfo info;
        // Reset while counting is still off, so that each case starts from zero.
        AllocatedBytes = 0;
        CountingAllocations = true;
        const Surface s = DecodeBmpScaled(data, c.W, c.H, &info, c.Mode);
        // Off again before the checks, whose messages allocate memory of their own.
        CountingAllocations = false;
        // The full claimed size was read from the header, so the low cost does not come from a
        // smaller picture.
        EXPECT_EQ(info.Width, 32768);
        EXPECT_EQ(info.Height, 2048);
        // The result, one count per pixel for the RLE gaps, and the small tables.
        const std::uint64_t result = std::uint64_t(c.W) * std::uint64_t(c.H) * sizeof(Pixel);
        // For 256 x 2048 the result is 2 MiB and the limit 4.25 MiB, far below the 256 MiB of the
        // whole picture. Since freed memory still counts, repeated buffers would exceed it as
        // well.
        EXPECT_LE(AllocatedBytes.load(), 2 * result + 256 * 1024) << "mode " << c.Mode;
        for (const auto& [at, want] : c.Pixels)
            EXPECT_EQ(s.GetPixel(at.X, at.Y), want) << "mode " << c.Mode << " onto " << c.W << "x"
                                                    << c.H << " at (" << at.X << "," << at.Y << ")";
    }
}

// The generated suite holds each picture in several forms: they all decode to the same pixels.
TEST(BmpSuite, FormsOfOnePictureDecodeAlike) {
    const auto corpus = std::filesystem::path(QX_SOURCE_DIR) / "fuzz" / "corpus" / "bmp";
    // The first file of each group is the reference for the rest. The q- files listed here must
    // decode, although the truncation test above lets such files go either way.
    const std::vector<std::vector<const char*>> groups = {
        {"g-pal1.bmp", "g-pal1-clrused0.bmp", "g-pal1-os2core.bmp", "g-pal1-topdown.bmp"},
        {"g-pal4.bmp", "g-pal4-clrused0.bmp", "g-pal4-os2core.bmp", "g-pal4-topdown.bmp",
         "g-pal4-rle.bmp"},
        {"g-pal8.bmp", "g-pal8-clrused0.bmp", "g-pal8-os2core.bmp", "g-pal8-topdown.bmp",
         "g-pal8-v4.bmp", "g-pal8-v5.bmp", "q-pal8-oversize-table.bmp", "q-pal8-offset-gap.bmp",
         "q-pal8-no-offset.bmp", "q-pal8-os2v2.bmp", "q-pal8-os2v2-short.bmp",
         "q-pal8-planes-0.bmp", "q-pal8-density-negative.bmp", "q-pal8-file-size-wrong.bmp"},
        {"g-rgb24.bmp", "g-rgb24-topdown.bmp", "g-rgb32.bmp", "g-rgb32-bitfields.bmp",
         "g-rgb32-bitfields-v5.bmp", "q-rgb24-with-table.bmp", "q-rgb24-last-row-unpadded.bmp",
         "q-rgba32-alphabitfields.bmp"},
        {"g-rgb16-565.bmp", "g-rgb16-565-v4.bmp"},
    };
    for (const auto& group : groups) {
        // A missing file reads as empty and makes DecodeBmp throw, so a wrong name in a group
        // fails the test.
        const Surface first = DecodeBmp(ReadFile(corpus / group[0]));
        for (const char* name : group)
            EXPECT_TRUE(SameSurface(DecodeBmp(ReadFile(corpus / name)), first))
                << name << " against " << group[0];
    }
}

} // namespace
} // namespace qx

// Counts for MemoryFollowsTheResultNotTheHeader; otherwise the ordinary allocation. GCC takes
// the pairing of the replaced operators with malloc and free for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Adds the size asked for, not what malloc really takes. operator new[] ends up here by
    // default, and so does the memory of standard containers. Nothing in this function may itself
    // use new, or it would call itself.
    if (qx::CountingAllocations) qx::AllocatedBytes += n;
    // malloc(0) may return null, which would look like a failure here, while new must give a valid
    // pointer even for 0 bytes.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the malloc above; free accepts null, as delete requires.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form is replaced as well, because the compiler may call it for the same memory; free
// does not need the size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
