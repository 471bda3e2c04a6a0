/*
 * Checks the committed button and form pictures in two ways: against what the generator writes
 * now, byte for byte, and against rules about their format, colours and shapes. The stored name
 * list drives most of the button tests, giving the file names to load and the order the generator
 * must follow. The plate is compared with a rule function pixel by pixel, and the form pictures
 * also with the resources compiled into the program. Most tests read the committed files from the
 * source tree and only the regeneration test writes, into a temporary folder.
 */
#include "gfx/Bmp.h"
#include "rtl/Resources.h"
#include "tools/btngen/ButtonPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDrive.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

const fs::path ButtonFolder =
    fs::path(QX_SOURCE_DIR) / "resources" / "drive" / "DEVKIT" / "IMAGES" / "BUTTONS";
const fs::path PictureFolder = fs::path(QX_SOURCE_DIR) / "resources" / "pictures";

// The picture demo window's stored item list, in its order.
const char* const StoredList =
    "ABORT ALARM ALARMRNG ANIMATN ARROW1D ARROW1DL ARROW1DR ARROW1L ARROW1R ARROW1U ARROW1UL "
    "ARROW1UR ARROW2D ARROW2L ARROW2R ARROW2U ARROW3D ARROW3L ARROW3R ARROW3U BOOKOPEN BOOKSHUT "
    "BRUSH BULBOFF BULBON CALCULAT CALENDAR CDROM CHECK CLEAR CLOCK COMPMAC COMPPC1 COMPPC2 COPY "
    "CRDFILE1 CRDFILE2 CRDFILE3 CUT DATE DAY DELETE DIRECTRY DOCSINGL DOCSTACK DOOROPEN DOORSHUT "
    "EDIT ERASE EXPORT FCABOPEN FCABSHUT FDRAWER1 FDRAWER2 FIELD FILECLOS FILENEW FILEOPEN "
    "FILESAVE FIND FIRSTAID FLDR2OPN FLDRMANY FLDROPEN FLDRSHUT FLOPPY FOLDRDOC FONT FONTBOLD "
    "FONTITAL FONTSIZE FORM GEARS GLOBE GROUP GRPHBAR GRPHLINE GRPHPIE HARDDISK HELP HELPINDX "
    "HIDE HOURGLAS IGNORE IMPORT INSERT KEY KEYBOARD LED1OFF LED1ON LED2OFF LED2ON LED3OFF "
    "LED3ON LIBRARY LINKS LOCKOPEN LOCKSHUT MAIL MAILAUD MAILBOX MAILBOXF MAILHOT MAILOPEN "
    "MAILPICT MAILTEXT MAILVID MANY2MNY MANY2ONE MEAN MEDIAN MODE MONITOR MOUSE MUSIC NETPEER "
    "NETSERV NIGHT NPAD NPADTAB NPADWRIT ONE2MANY ONE2ONE PAGENUM PASTE PENCIL PHONE PHONERNG "
    "PICTURE PRINT PRINTER PROPERTY QUERY REPORT RESOURCE RETRY SHOW SORT SOUND SPELLING "
    "STPWATCH SUM TABLE TIME TOOLS TRASH TRASHFUL TUTORIAL UNDO UNGROUP VARIANCE VCRFSFOR "
    "VCRPAUSE VCRPLAY VCRRECRD VCRREWND VCRSTOP VIDEO WATCH WRITE ZOOMIN ZOOMOUT";
// Held apart from the list so that a name lost from or added to the test's own copy is noticed
// before the generator is blamed.
constexpr std::size_t StoredCount = 162;
constexpr std::uintmax_t PicMaxSize = 100000; // the demo's boxes show nothing larger
constexpr int Side = 20;
// Comes to 54, where the palette of a BMP with a 40-byte info header begins.
constexpr int PaletteOffset = 14 + 40; // file header, then BITMAPINFOHEADER

constexpr Pixel Black = 0x000000, White = 0xFFFFFF, Silver = 0xC0C0C0, Gray = 0x808080,
                Purple = 0x800080, Yellow = 0xFFFF00, Red = 0xFF0000, Lime = 0x00FF00;

std::vector<std::string> StoredFileNames() {
    std::vector<std::string> names;
    // Extraction splits at whitespace, so each line of the list but the last must end in a space,
    // or the names on either side of the break would run together.
    std::istringstream in(StoredList);
    for (std::string name; in >> name;)
        names.push_back(name + ".BMP");
    return names;
}

Surface LoadButton(const std::string& fileName, BmpInfo* info = nullptr) {
    return LoadBmpFile((ButtonFolder / fileName).string(), info);
}

int CountPixels(const Surface& s, Pixel p) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            n += s.GetPixel(x, y) == p;
    return n;
}

TEST(ButtonPictures, RegeneratingGivesTheCommittedFilesInListOrder) {
    TempFolder temp("qx-btngen");
    ASSERT_FALSE(temp.Path().empty()) << "temporary folder";
    const std::vector<std::string> written = btngen::WriteButtonPictures(temp.Path().string());
    const std::vector<std::string> stored = StoredFileNames();
    // Both size checks have to stop the test, since the loop below uses one index for the two
    // lists.
    ASSERT_EQ(stored.size(), StoredCount) << "the test's copy of the list";
    ASSERT_EQ(written.size(), stored.size()) << "one picture per stored name";
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(fs::path(written[i]).filename().string(), stored[i]) << "written in list order";
        EXPECT_EQ(ReadBytes(written[i]), ReadBytes(ButtonFolder / stored[i]))
            << stored[i] << " differs from what qx-btngen makes now: run the target "
            << "regenerate-button-pictures and commit";
    }
    // These go into the same temporary folder, and each is matched to its committed file by name
    // rather than by position.
    const std::vector<std::string> form = btngen::WriteFormPictures(temp.Path().string());
    ASSERT_EQ(form.size(), 2u);
    for (const std::string& path : form) {
        const std::string name = fs::path(path).filename().string();
        EXPECT_EQ(ReadBytes(path), ReadBytes(PictureFolder / name)) << name;
    }
}

TEST(ButtonPictures, FolderHoldsExactlyTheStoredNames) {
    // Directory iteration has no fixed order, so both sides are compared as sets. A missing file,
    // an extra one, or one whose name differs only in case makes them unequal.
    std::set<std::string> committed;
    for (const fs::directory_entry& e : fs::directory_iterator(ButtonFolder)) {
        EXPECT_TRUE(e.is_regular_file()) << e.path().filename();
        committed.insert(e.path().filename().string());
    }
    const std::vector<std::string> stored = StoredFileNames();
    EXPECT_EQ(committed, std::set<std::string>(stored.begin(), stored.end()))
        << "upper-case names, exactly as the list has them";
}

TEST(ButtonPictures, EveryFileIsA16ColourPictureWithTheStandardPalette) {
    for (const std::string& name : StoredFileNames()) {
        const std::vector<std::uint8_t> bytes = ReadBytes(ButtonFolder / name);
        // Guards the direct palette reads below: 54 bytes of headers and 16 entries of 4 bytes
        // make 118, and a file must be longer than that. As an ASSERT it also ends the test,
        // leaving later names unchecked.
        ASSERT_GT(bytes.size(), std::size_t(PaletteOffset + 16 * 4)) << name;
        EXPECT_LT(bytes.size(), PicMaxSize) << name << ": the boxes would show a green cross";
        BmpInfo info;
        const Surface s = DecodeBmp(bytes, &info);
        EXPECT_EQ(s.Width(), Side) << name;
        EXPECT_EQ(s.Height(), Side) << name;
        EXPECT_EQ(info.BitsPerPixel, 4) << name;
        EXPECT_EQ(info.Compression, BI_RGB) << name;
        ASSERT_EQ(info.PaletteSize, 16) << name;
        for (std::size_t i = 0; i < 16; ++i) {
            // Palette entries are stored as blue, green, red and a reserved byte, so the indexes
            // run backwards to give red first. Entry 1, for example, starts at byte 58.
            const std::uint8_t* q = bytes.data() + PaletteOffset + 4 * i;
            EXPECT_EQ(MakePixel(q[2], q[1], q[0]), Vga16Palette[i])
                << name << ": palette entry " << i;
        }
    }
}

TEST(ButtonPictures, AllDistinctAndEachShowsSomething) {
    std::map<std::vector<Pixel>, std::string> seen;
    for (const std::string& name : StoredFileNames()) {
        const Surface s = LoadButton(name);
        // Takes 400 pixels in one run from Data(), so it counts on a 20 by 20 surface whose rows
        // follow one another without gaps.
        const std::vector<Pixel> pixels(s.Data(), s.Data() + std::size_t(Side) * Side);
        // When the pixels are already present, emplace inserts nothing and returns the earlier
        // entry, which lets the message name both pictures.
        const auto [it, fresh] = seen.emplace(pixels, name);
        EXPECT_TRUE(fresh) << name << " has the same pixels as " << it->second;
        // Silver counts as background here, so at most 360 of the 400 pixels may be silver.
        EXPECT_GE(Side * Side - CountPixels(s, Silver), 40) << name << ": a visible figure";
        std::set<Pixel> colours(pixels.begin(), pixels.end());
        EXPECT_GE(colours.size(), 2u) << name;
    }
}

// An arrow is wide at its head and narrow at its tail: across the direction it points, the
// ink of its front third spans more than that of its back third.
TEST(ButtonPictures, ArrowsPointTheirWay) {
    // Dx and Dy give the direction the arrow points in picture coordinates, where y grows
    // downwards; ARROW1U is therefore 0, -1.
    struct Case {
        const char* Name;
        int Dx, Dy;
    };
    const Case cases[] = {
        {"ARROW1D", 0, 1},   {"ARROW1U", 0, -1}, {"ARROW1L", -1, 0},   {"ARROW1R", 1, 0},
        {"ARROW1DL", -1, 1}, {"ARROW1DR", 1, 1}, {"ARROW1UL", -1, -1}, {"ARROW1UR", 1, -1},
        {"ARROW2D", 0, 1},   {"ARROW2U", 0, -1}, {"ARROW2L", -1, 0},   {"ARROW2R", 1, 0},
        {"ARROW3D", 0, 1},   {"ARROW3U", 0, -1}, {"ARROW3L", -1, 0},   {"ARROW3R", 1, 0},
    };
    for (const Case& c : cases) {
        const Surface s = LoadButton(std::string(c.Name) + ".BMP");
        struct Ink {
            int Along, Across;
        };
        // Each pixel that is not silver is turned into a position along the arrow's direction and
        // one across it. For ARROW1L (-1, 0) these are -x and -y, so Along still grows towards the
        // head. Diagonals stretch both axes alike, which does no harm because spans are compared
        // only within one picture.
        std::vector<Ink> ink;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                if (s.GetPixel(x, y) != Silver)
                    ink.push_back({x * c.Dx + y * c.Dy, y * c.Dx - x * c.Dy});
        ASSERT_FALSE(ink.empty()) << c.Name;
        // The range starts from a real pixel, which is why the ink must not be empty.
        int lo = ink[0].Along, hi = lo;
        for (const Ink& i : ink) {
            lo = std::min(lo, i.Along);
            hi = std::max(hi, i.Along);
        }
        // Measures how far the ink of one end third reaches across the arrow. The start values lie
        // outside any coordinate of a 20-pixel picture, so the first pixel taken replaces both.
        auto span = [&](bool front) {
            int a = 1000, b = -1000;
            for (const Ink& i : ink) {
                // Multiplying by 3 keeps the thirds in whole numbers. With Along running from 0 to
                // 15, the front keeps 11 to 15 and the back 0 to 4. If all the ink had one Along
                // value, both ends would be empty, the spans equal, and the check would fail.
                if (front ? 3 * (i.Along - lo) <= 2 * (hi - lo) : 3 * (i.Along - lo) >= hi - lo)
                    continue;
                a = std::min(a, i.Across);
                b = std::max(b, i.Across);
            }
            return b - a;
        };
        EXPECT_GT(span(true), span(false)) << c.Name << ": the head leads";
    }
}

TEST(ButtonPictures, PairsDifferInWhatTheirNamesSay) {
    struct Case {
        const char* Name;
        Pixel Colour;
        bool Has;
    };
    // Each row asks only whether the colour occurs at all, not how often. The false rows matter as
    // much as the true ones: an unlit lamp with one stray lit pixel fails.
    const Case cases[] = {
        {"LED1ON", Red, true},    {"LED1OFF", Red, false},    {"LED2ON", Lime, true},
        {"LED2OFF", Lime, false}, {"LED3ON", Yellow, true},   {"LED3OFF", Yellow, false},
        {"BULBON", Yellow, true}, {"BULBOFF", Yellow, false}, {"VCRRECRD", Red, true},
        {"VCRSTOP", Red, false},  {"DELETE", Red, true},      {"CHECK", Red, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountPixels(LoadButton(std::string(c.Name) + ".BMP"), c.Colour) > 0, c.Has)
            << c.Name;
    // Rewind is fast forward seen in a mirror.
    const Surface ff = LoadButton("VCRFSFOR.BMP"), rew = LoadButton("VCRREWND.BMP");
    // Column x is compared with column 19 - x, so the left edge of one picture meets the right
    // edge of the other; rows stay as they are.
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            ASSERT_EQ(ff.GetPixel(x, y), rew.GetPixel(Side - 1 - x, y)) << x << "," << y;
}

// The background plate, rule by rule.
Pixel PlateRule(int x, int y) {
    // The order of these four tests settles the corners. At (0, 49) the left column answers before
    // the bottom row, giving white; at (49, 0) the right column answers before the top row, giving
    // gray.
    constexpr int Last = 49;
    if (x == 0) return White;   // the bottom-left corner too
    if (x == Last) return Gray; // the top-right corner too
    if (y == 0) return White;
    if (y == Last) return Gray;
    // The inclusive edges of the sunken frame, 38 pixels wide and 37 high. Its colours are those
    // of the outer bevel reversed, and again the columns are tested before the rows.
    constexpr int L = 6, R = 43, T = 6, B = 42;
    if (x >= L && x <= R && y >= T && y <= B) {
        if (x == L) return Gray;  // its bottom-left corner too
        if (x == R) return White; // its top-right corner too
        if (y == T) return Gray;
        if (y == B) return White;
    }
    // Four small rings, each in a 4 by 4 cell starting at 2 or 44 in either direction, so they lie
    // between the bevel and the frame and overlap neither.
    for (int y0 : {2, 44}) {
        for (int x0 : {2, 44}) {
            const int i = x - x0, j = y - y0;
            if (i < 0 || j < 0 || i > 3 || j > 3) continue;
            // Only the two middle pixels of each side are coloured, so a cell's corners and centre
            // fall through to silver. Pixel (3, 2) has i = 1 and j = 0 and is gray; (47, 46) has i
            // = 3 and j = 2 and is white.
            if ((j == 0 && (i == 1 || i == 2)) || (i == 0 && (j == 1 || j == 2))) return Gray;
            if ((i == 3 && (j == 1 || j == 2)) || (j == 3 && (i == 1 || i == 2))) return White;
        }
    }
    return Silver;
}

TEST(ButtonPictures, PlateIsExactlyAsDescribed) {
    BmpInfo info;
    const Surface s = LoadBmpFile((PictureFolder / "PLATE.bmp").string(), &info);
    ASSERT_EQ(s.Width(), 50);
    ASSERT_EQ(s.Height(), 50);
    EXPECT_EQ(info.BitsPerPixel, 4);
    struct Spot {
        int X, Y;
        Pixel Colour;
        const char* What;
    };
    // Spelled out by hand, independently of PlateRule, so a mistake in the rule shows up too and a
    // failure names the part of the plate. The loop afterwards covers all 2500 pixels and stops at
    // the first difference.
    const Spot spots[] = {
        {49, 0, Gray, "bevel's top-right corner"},
        {0, 49, White, "bevel's bottom-left corner"},
        {0, 0, White, "bevel's top-left corner"},
        {49, 49, Gray, "bevel's bottom-right"},
        {25, 0, White, "bevel's top row"},
        {0, 25, White, "bevel's left column"},
        {49, 25, Gray, "bevel's right column"},
        {25, 49, Gray, "bevel's bottom row"},
        {43, 6, White, "frame's top-right corner"},
        {6, 42, Gray, "frame's bottom-left corner"},
        {6, 6, Gray, "frame's top-left corner"},
        {43, 42, White, "frame's bottom-right"},
        {20, 6, Gray, "frame's top row"},
        {6, 20, Gray, "frame's left column"},
        {43, 20, White, "frame's right column"},
        {20, 42, White, "frame's bottom row"},
        {44, 20, Silver, "right of the frame"},
        {20, 43, Silver, "below the frame"},
        {3, 2, Gray, "ring's top row"},
        {2, 3, Gray, "ring's left column"},
        {5, 3, White, "ring's right column"},
        {3, 5, White, "ring's bottom row"},
        {2, 2, Silver, "ring's corner"},
        {3, 3, Silver, "ring's middle"},
        {46, 44, Gray, "bottom-right ring's top"},
        {47, 46, White, "bottom-right ring's right"},
        {25, 25, Silver, "the middle"},
    };
    for (const Spot& p : spots)
        EXPECT_EQ(s.GetPixel(p.X, p.Y), p.Colour) << p.What;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(s.GetPixel(x, y), PlateRule(x, y)) << "pixel " << x << "," << y;
}

TEST(ButtonPictures, FolderGlyphHasTwoImagesOnPurple) {
    BmpInfo info;
    const Surface s = LoadBmpFile((PictureFolder / "FOLDERGLYPH.bmp").string(), &info);
    ASSERT_EQ(s.Width(), 32);
    ASSERT_EQ(s.Height(), 16);
    EXPECT_EQ(info.BitsPerPixel, 4);
    EXPECT_EQ(s.GetPixel(0, 15), Purple) << "bottom-left: the transparent colour";
    EXPECT_EQ(s.GetPixel(31, 0), Purple) << "background";
    // The bitmap holds two 16 by 16 images side by side, the normal one on the left and the
    // disabled one on the right. Comparing whole sets means that both a stray colour and a missing
    // one fail.
    std::set<Pixel> normal, disabled;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            normal.insert(s.GetPixel(x, y));
            disabled.insert(s.GetPixel(16 + x, y));
        }
    }
    EXPECT_EQ(normal, (std::set<Pixel>{Purple, Black, Yellow, White, Silver}))
        << "black outline, yellow and white body, silver and yellow flap";
    EXPECT_EQ(disabled, (std::set<Pixel>{Purple, White, Gray})) << "embossed in white and gray";
}

TEST(ButtonPictures, FormPicturesCompiledIntoTheDemo) {
    for (const char* name : {"FOLDERGLYPH", "PLATE"}) {
        const std::span<const std::uint8_t> data = FindResource("BITMAP", name);
        const std::vector<std::uint8_t> file =
            ReadBytes(PictureFolder / (std::string(name) + ".bmp"));
        // A span has no equality operator, so the resource's bytes are copied into a vector to
        // compare. A picture changed in the folder but not rebuilt into the program would differ
        // here.
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), file) << name;
    }
}

} // namespace
} // namespace qx::test
