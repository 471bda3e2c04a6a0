/*
 * Writes small generated surfaces as PNG and checks that their pixels survive reading back, that
 * equal surfaces encode to equal bytes and that bad input raises. Paths that cannot be read or
 * written must give EInOutError, while an empty surface or damaged contents must give
 * EInvalidGraphic.
 */
#include "gfx/Png.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qx {
namespace {

// The process id keeps test runs at the same time from overwriting each other's files.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("qx-png-" + std::to_string(getpid()) + "-" + name))
        .string();
}

Surface Pattern(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, MakePixel(x * 9, y * 13, (x ^ y) * 5));
    return s;
}

TEST(Png, WriteThenReadGivesTheSamePixels) {
    const std::string path = TempPath("roundtrip.png");
    // One path serves all sizes, so writing 17x3 after 40x30 also shows that a longer old file is
    // replaced.
    for (auto [w, h] : {std::pair{1, 1}, {8, 8}, {40, 30}, {17, 3}}) {
        const Surface s = Pattern(w, h);
        WritePng(s, path);
        const Surface back = ReadPng(path);
        EXPECT_EQ(back.Width(), w) << w << "x" << h;
        EXPECT_EQ(back.Height(), h) << w << "x" << h;
        EXPECT_TRUE(back == s) << w << "x" << h << " pixels differ";
    }
    std::remove(path.c_str());
}

TEST(Png, EncodingIsDeterministicAndStartsWithTheSignature) {
    const Surface s = Pattern(12, 7);
    const auto a = EncodePng(s), b = EncodePng(s);
    EXPECT_EQ(a, b) << "same surface, same bytes";
    ASSERT_GT(a.size(), 8u);
    EXPECT_EQ(a[1], 'P');
    EXPECT_EQ(a[2], 'N');
    EXPECT_EQ(a[3], 'G');
    Surface other = s;
    other.SetPixel(3, 3, 0xFFFFFF);
    EXPECT_NE(EncodePng(other), a) << "one pixel changes the file";
}

TEST(Png, EmptySurfaceCannotBeEncoded) {
    EXPECT_THROW(EncodePng(Surface()), EInvalidGraphic);
}

TEST(Png, UnreadableOrBrokenFilesRaise) {
    EXPECT_THROW(ReadPng(TempPath("missing.png")), EInOutError) << "missing file";
    EXPECT_THROW(ReadPng(std::filesystem::temp_directory_path().string()), EInOutError)
        << "a folder";
    EXPECT_THROW(WritePng(Pattern(2, 2), "/nonexistent-qx-dir/x.png"), EInOutError);

    const std::string path = TempPath("broken.png");
    const auto good = EncodePng(Pattern(8, 8));
    // The cuts leave an empty file, one byte less than the signature, a partial header chunk, and
    // a file without its 12-byte end chunk and the byte before it.
    for (std::size_t cut : {std::size_t(0), std::size_t(7), std::size_t(30), good.size() - 13}) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before ReadPng opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()), std::streamsize(cut));
        EXPECT_THROW(ReadPng(path), EInvalidGraphic) << "cut to " << cut << " bytes";
    }
    auto corrupt = good;
    corrupt[40] ^= 0xFF; // inside IDAT: its CRC no longer matches
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(corrupt.data()), std::streamsize(corrupt.size()));
    EXPECT_THROW(ReadPng(path), EInvalidGraphic) << "corrupt data";
    std::remove(path.c_str());
}

} // namespace
} // namespace qx
