/*
 * Checks the committed .bmp files under resources/pictures from three sides: against a fresh run
 * of the generators, against fixed expectations for size, depth and pixels, and against the copies
 * compiled in as resources. The first test writes into a temporary folder and compares bytes, so a
 * change to a generator fails here until the files are regenerated. The pixel tests load the
 * committed files through LoadPicture and search areas with HasPixel. The tests share only
 * constants and read-only files, so they can run in any order.
 */
#include "gfx/Bmp.h"
#include "rtl/Resources.h"
#include "tools/btngen/ButtonPictures.h"
#include "tools/picgen/Pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/ScratchDrive.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Built from the source folder given at compile time, so the tests judge the committed files
// themselves and not copies in a build folder.
const fs::path PictureFolder = fs::path(QX_SOURCE_DIR) / "resources" / "pictures";

// Callers that only look at pixels leave info null; SizesAndDepths passes one, because depth and
// compression belong to the file and cannot be read from the loaded surface.
Surface LoadPicture(const std::string& name, BmpInfo* info = nullptr) {
    return LoadBmpFile((PictureFolder / name).string(), info);
}

TEST(Pictures, RegeneratingGivesTheCommittedFiles) {
    TempFolder temp("qx-picgen");
    // Ends the test at once, since the steps below write into this folder and read back from it.
    ASSERT_FALSE(temp.Path().empty()) << "temporary folder";
    const std::vector<std::string> written = picgen::WritePictures(temp.Path().string());
    std::set<std::string> names;
    for (const std::string& path : written) {
        const std::string name = fs::path(path).filename().string();
        names.insert(name);
        const std::vector<std::uint8_t> fresh = ReadBytes(path);
        // Two empty byte lists would compare equal below, so an empty result has to fail on its
        // own.
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_EQ(fresh, ReadBytes(PictureFolder / name))
            << name << " differs from what qx-picgen makes now: run the target "
            << "regenerate-pictures and commit";
    }
    // The picture demo window's two pictures come from qx-btngen.
    for (const btngen::NamedPicture& p : btngen::MakeFormPictures())
        names.insert(p.FileName);
    // Comparing whole sets catches both directions: a generated picture that was never committed
    // and a stray file that no generator makes. The names from btngen are only listed here; their
    // bytes are not compared in this test.
    std::set<std::string> committed;
    for (const fs::directory_entry& e : fs::directory_iterator(PictureFolder))
        committed.insert(e.path().filename().string());
    EXPECT_EQ(committed, names) << "resources/pictures holds exactly the generated files";
}

// Compares the encoded bytes in memory. Without this repeatability the byte comparison with the
// committed files could fail although nothing had changed.
TEST(Pictures, GeneratingTwiceGivesTheSameBytes) {
    const std::vector<picgen::Picture> a = picgen::MakePictures(), b = picgen::MakePictures();
    // The loop indexes b with the size of a, so unequal sizes must stop the test first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(picgen::Encode(a[i]), picgen::Encode(b[i])) << a[i].FileName;
}

TEST(Pictures, SizesAndDepths) {
    // Bits is the depth stored in the file: 4 for the palette pictures, 24 for the true-colour
    // copies and 1 for the icon mask.
    struct Case {
        const char* Name;
        int Width, Height, Bits;
    };
    const Case cases[] = {
        {"QXBTNON.bmp", 28, 41, 4},       {"QXBTNOFF.bmp", 28, 41, 4}, {"DOG.bmp", 34, 34, 4},
        {"WINDOW.bmp", 24, 24, 4},        {"BTNON24.bmp", 28, 41, 24}, {"BTNOFF24.bmp", 28, 41, 24},
        {"PHONERING.bmp", 35, 33, 4},     {"PHONEOFF.bmp", 35, 33, 4}, {"MAINICON.bmp", 32, 32, 4},
        {"MAINICON_MASK.bmp", 32, 32, 1},
    };
    for (const Case& c : cases) {
        BmpInfo info;
        const Surface s = LoadPicture(c.Name, &info);
        EXPECT_EQ(s.Width(), c.Width) << c.Name;
        EXPECT_EQ(s.Height(), c.Height) << c.Name;
        EXPECT_EQ(info.BitsPerPixel, c.Bits) << c.Name;
        EXPECT_EQ(info.Compression, BI_RGB) << c.Name << ": uncompressed";
    }
}

// Right and Bottom are exclusive, so {0, 0, 28, 20} covers columns 0 to 27 and rows 0 to 19. An
// empty rectangle gives false.
bool HasPixel(const Surface& s, const TRect& r, Pixel p) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (s.GetPixel(x, y) == p) return true;
    return false;
}

// Pixels read as 0xRRGGBB. Silver is 192 in each channel and Grey 128, which the true-colour test
// tells apart from 191 and 127.
constexpr Pixel Red = 0xFF0000, Black = 0x000000, White = 0xFFFFFF, Silver = 0xC0C0C0,
                Grey = 0x808080;

TEST(Pictures, SwitchesLightTheLampOnlyWhenOn) {
    const Surface on = LoadPicture("QXBTNON.bmp"), off = LoadPicture("QXBTNOFF.bmp");
    // Of the 41 rows, upper takes 0 to 19 and lower 21 to 40; the dividing row 20 belongs to
    // neither half.
    const TRect upper{0, 0, 28, 20}, lower{0, 21, 28, 41};
    EXPECT_TRUE(HasPixel(on, lower, Red)) << "on: the lamp lights in the lower half";
    EXPECT_FALSE(HasPixel(on, upper, Red)) << "on: no red in the upper half";
    EXPECT_FALSE(HasPixel(off, off.BoundsRect(), Red)) << "off: no red at all";
    for (const Surface* s : {&on, &off}) {
        for (int y = 0; y < s->Height(); ++y) {
            for (int x = 0; x < s->Width(); ++x) {
                const Pixel p = s->GetPixel(x, y);
                // An assertion that ends the test at the first wrong pixel; otherwise one bad
                // picture could report up to 28 * 41 = 1148 failures.
                ASSERT_TRUE(p == Red || p == Black || p == White || p == Silver || p == Grey)
                    << "only the five colours of the switch, at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(on.GetPixel(0, 0), Silver) << "silver background";
    EXPECT_EQ(on.GetPixel(1, 1), Black) << "outer frame black";
    EXPECT_EQ(on.GetPixel(2, 2), White) << "inner frame white";
    EXPECT_NE(on, off) << "the two positions differ";
}

TEST(Pictures, TrueColourCopiesUseTheirOwnGreys) {
    struct Case {
        const char* Copy;
        const char* Original;
    };
    const Case cases[] = {{"BTNON24.bmp", "QXBTNON.bmp"}, {"BTNOFF24.bmp", "QXBTNOFF.bmp"}};
    for (const Case& c : cases) {
        const Surface copy = LoadPicture(c.Copy), original = LoadPicture(c.Original);
        // The loops below use the copy's coordinates to read the original, so the sizes have to
        // agree first.
        ASSERT_EQ(copy.Width(), original.Width()) << c.Copy;
        ASSERT_EQ(copy.Height(), original.Height()) << c.Copy;
        EXPECT_TRUE(HasPixel(copy, copy.BoundsRect(), 0xBFBFBF)) << c.Copy << ": grey 191";
        EXPECT_TRUE(HasPixel(copy, copy.BoundsRect(), 0x7F7F7F)) << c.Copy << ": grey 127";
        // These two absence checks are needed because the comparison below maps 191 to 192: a
        // pixel that was already 192 in the copy would pass there unnoticed.
        EXPECT_FALSE(HasPixel(copy, copy.BoundsRect(), Silver)) << c.Copy << ": no 192";
        EXPECT_FALSE(HasPixel(copy, copy.BoundsRect(), Grey)) << c.Copy << ": no 128";
        for (int y = 0; y < copy.Height(); ++y) {
            for (int x = 0; x < copy.Width(); ++x) {
                Pixel p = copy.GetPixel(x, y);
                // Brings the copy's greys to those of the 4-bit original before comparing, so
                // 0xBFBFBF must stand exactly where the original has 0xC0C0C0. Other colours have
                // to match unchanged.
                if (p == 0xBFBFBF) p = Silver;
                if (p == 0x7F7F7F) p = Grey;
                ASSERT_EQ(p, original.GetPixel(x, y))
                    << c.Copy << ": the same picture at " << x << "," << y;
            }
        }
    }
}

TEST(Pictures, GlyphsHaveTheirTransparentColourBottomLeft) {
    struct Case {
        const char* Name;
        Pixel Background;
    };
    const Case cases[] = {{"DOG.bmp", White},
                          {"WINDOW.bmp", Grey},
                          {"PHONERING.bmp", Silver},
                          {"PHONEOFF.bmp", Silver}};
    for (const Case& c : cases) {
        const Surface s = LoadPicture(c.Name);
        // The last row is the bottom one, so for the 34 x 34 dog this reads pixel 0,33.
        EXPECT_EQ(s.GetPixel(0, s.Height() - 1), c.Background) << c.Name;
        // Guards against a picture that is nothing but background; for the 35 x 33 telephones the
        // middle is 17,16.
        EXPECT_NE(s.GetPixel(s.Width() / 2, s.Height() / 2), c.Background)
            << c.Name << ": something in the middle";
    }
    EXPECT_TRUE(HasPixel(LoadPicture("DOG.bmp"), {0, 0, 34, 34}, Red)) << "the dog's collar";
    EXPECT_TRUE(HasPixel(LoadPicture("PHONEOFF.bmp"), {0, 0, 35, 33}, Red)) << "the red cross";
    EXPECT_TRUE(HasPixel(LoadPicture("PHONERING.bmp"), {10, 17, 25, 31}, Red))
        << "the ringing telephone is red";
    EXPECT_FALSE(HasPixel(LoadPicture("PHONEOFF.bmp"), {11, 6, 24, 9}, Red) &&
                 !HasPixel(LoadPicture("PHONEOFF.bmp"), {11, 6, 24, 9}, Grey))
        << "the crossed-out telephone is grey";
}

// White in the mask means transparent and black opaque. Windows draws an icon by ANDing the mask
// and then XORing the picture, so the picture must be black under white mask pixels to leave the
// screen there unchanged.
TEST(Pictures, IconMaskCoversTheBackground) {
    const Surface icon = LoadPicture("MAINICON.bmp"), mask = LoadPicture("MAINICON_MASK.bmp");
    const TPoint corners[] = {{0, 0}, {31, 0}, {0, 31}, {31, 31}};
    for (TPoint p : corners) {
        EXPECT_EQ(mask.GetPixel(p.X, p.Y), White) << "transparent corner " << p.X << "," << p.Y;
        EXPECT_EQ(icon.GetPixel(p.X, p.Y), Black) << "nothing under the mask " << p.X;
    }
    EXPECT_EQ(mask.GetPixel(16, 16), Black) << "the middle is opaque";
    // Uses the fixed size 32 x 32, which SizesAndDepths checks for both icon files.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_TRUE(mask.GetPixel(x, y) == White || mask.GetPixel(x, y) == Black)
                << "a mask has two colours";
}

// The resource has to equal the whole .bmp file byte for byte, for the ICON entries as well. A
// picture regenerated without rebuilding the resources shows up here.
TEST(Pictures, CompiledInAsResources) {
    struct Case {
        const char* Type;
        const char* Name;
        const char* File;
    };
    const Case cases[] = {
        {"BITMAP", "QXBTNON", "QXBTNON.bmp"},
        {"BITMAP", "QXBTNOFF", "QXBTNOFF.bmp"},
        {"BITMAP", "DOG", "DOG.bmp"},
        {"BITMAP", "WINDOW", "WINDOW.bmp"},
        {"BITMAP", "BTNON24", "BTNON24.bmp"},
        {"BITMAP", "BTNOFF24", "BTNOFF24.bmp"},
        {"BITMAP", "PHONERING", "PHONERING.bmp"},
        {"BITMAP", "PHONEOFF", "PHONEOFF.bmp"},
        {"ICON", "MAINICON", "MAINICON.bmp"},
        {"ICON", "MAINICON_MASK", "MAINICON_MASK.bmp"},
    };
    for (const Case& c : cases) {
        const std::span<const std::uint8_t> data = FindResource(c.Type, c.Name);
        const std::vector<std::uint8_t> file = ReadBytes(PictureFolder / c.File);
        // A span has no equality operator, so the data is copied into a vector to compare it.
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), file)
            << c.Type << " " << c.Name;
    }
}

} // namespace
} // namespace qx::test
