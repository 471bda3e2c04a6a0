/*
 * Checks the generated sprite sheets in two stages. The first test runs the generator into a
 * temporary folder and demands the same bytes and the same set of names as in the committed
 * folder. The other tests load only the committed bitmaps through LoadSheet and probe sizes,
 * colours and single pixels, so they speak for the generator's present output only as long as the
 * first test passes. Frames lie in a grid without gaps, and each test works out a frame's origin
 * from its index.
 */
#include "gfx/Bmp.h"
#include "tools/spritegen/Sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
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

const fs::path SpriteFolder = fs::path(QX_SOURCE_DIR) / "resources" / "sprites";

Surface LoadSheet(const std::string& name, BmpInfo* info = nullptr) {
    return LoadBmpFile((SpriteFolder / name).string(), info);
}

TEST(Sprites, RegeneratingGivesTheCommittedFiles) {
    TempFolder temp("qx-spritegen");
    ASSERT_FALSE(temp.Path().empty()) << "temporary folder";
    std::set<std::string> names;
    for (const std::string& path : spritegen::WriteSheets(temp.Path().string())) {
        const std::string name = fs::path(path).filename().string();
        names.insert(name);
        const std::vector<std::uint8_t> fresh = ReadBytes(path);
        // Two empty results would compare equal below, so emptiness is a failure of its own.
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_EQ(fresh, ReadBytes(SpriteFolder / name))
            << name << " differs from what qx-spritegen makes now: run the target "
            << "regenerate-sprites and commit";
    }
    // The loop above looks only at names the generator wrote. Listing the folder as well catches a
    // leftover entry there that is no longer generated.
    std::set<std::string> committed;
    for (const fs::directory_entry& e : fs::directory_iterator(SpriteFolder))
        committed.insert(e.path().filename().string());
    EXPECT_EQ(committed, names) << "resources/sprites holds exactly the generated files";
    EXPECT_EQ(names, (std::set<std::string>{"DOG.bmp", "TRAFFIC.bmp", "WALKER.bmp"}));
}

TEST(Sprites, SizesAndSixteenColours) {
    // The sizes are whole grids of frames: 216 x 62 is 4 frames of 54 x 62, 204 x 136 is 6 by 4
    // frames of 34 x 34, and 1720 x 172 is 10 frames of 172 x 172.
    const struct {
        const char* Name;
        int Width, Height;
    } cases[] = {{"TRAFFIC.bmp", 216, 62}, {"DOG.bmp", 204, 136}, {"WALKER.bmp", 1720, 172}};
    const std::set<Pixel> vga(Vga16Palette.begin(), Vga16Palette.end());
    for (const auto& c : cases) {
        BmpInfo info;
        const Surface s = LoadSheet(c.Name, &info);
        EXPECT_EQ(s.Width(), c.Width) << c.Name;
        EXPECT_EQ(s.Height(), c.Height) << c.Name;
        EXPECT_EQ(info.BitsPerPixel, 4) << c.Name;
        EXPECT_EQ(info.Compression, BI_RGB) << c.Name;
        // Gathers each colour once, so a stray colour gives one failure rather than one for each
        // of its pixels.
        std::set<Pixel> used;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                used.insert(s.GetPixel(x, y));
        for (Pixel p : used)
            EXPECT_TRUE(vga.count(p)) << c.Name << ": colour " << std::hex << p;
        EXPECT_GE(used.size(), 5u) << c.Name << " is a drawing, not a fill";
    }
}

TEST(Sprites, TrafficLightLampsPerFrame) {
    const Surface s = LoadSheet("TRAFFIC.bmp");
    const Pixel gray = ColorToPixel(clGray), silver = ColorToPixel(clSilver);
    // Lamp centres within a 54 x 62 frame: top, middle, bottom.
    constexpr int lampX = 27;
    constexpr int lampY[3] = {13, 31, 49};
    // Lit is an index into lampY, counted from the top: green is the bottom lamp (2), yellow the
    // middle one (1), red the top one (0).
    const struct {
        int Lit;
        TColor Colour;
    } frames[4] = {{2, clLime}, {1, clYellow}, {0, clRed}, {1, clYellow}};
    for (int f = 0; f < 4; ++f) {
        const int left = f * 54;
        for (int lamp = 0; lamp < 3; ++lamp) {
            const Pixel expected = lamp == frames[f].Lit ? ColorToPixel(frames[f].Colour) : gray;
            // Probes the centre and three points around it, so that a lamp drawn too small or out
            // of place fails even if its centre has the right colour.
            for (TPoint d : {TPoint{0, 0}, TPoint{-4, 3}, TPoint{4, 3}, TPoint{3, -2}})
                EXPECT_EQ(s.GetPixel(left + lampX + d.X, lampY[lamp] + d.Y), expected)
                    << "frame " << f << ", lamp " << lamp << " at offset " << d.X << "," << d.Y;
        }
        // The points lie one pixel in from the frame's edges: 52 is 54 - 2 and 60 is 62 - 2.
        for (TPoint corner : {TPoint{1, 1}, TPoint{52, 1}, TPoint{1, 60}, TPoint{52, 60}})
            EXPECT_EQ(s.GetPixel(left + corner.X, corner.Y), silver)
                << "frame " << f << ": background at " << corner.X << "," << corner.Y;
        // Row 22 is halfway between the upper two lamp centres, (13 + 31) / 2.
        EXPECT_EQ(s.GetPixel(left + lampX, 22), ColorToPixel(clBlack))
            << "frame " << f << ": the housing between two lamps";
    }
}

TEST(Sprites, WalkerFramesHaveARedBorder) {
    const Surface s = LoadSheet("WALKER.bmp");
    const Pixel red = ColorToPixel(clRed), white = ColorToPixel(clWhite);
    for (int f = 0; f < 10; ++f) {
        const int left = f * 172, right = left + 171;
        // Frames are square, so one index walks all four edges. ASSERT ends the test at the first
        // wrong pixel instead of reporting a whole edge.
        for (int i = 0; i < 172; ++i) {
            ASSERT_EQ(s.GetPixel(left + i, 0), red) << "frame " << f << " top at " << i;
            ASSERT_EQ(s.GetPixel(left + i, 171), red) << "frame " << f << " bottom at " << i;
            ASSERT_EQ(s.GetPixel(left, i), red) << "frame " << f << " left at " << i;
            ASSERT_EQ(s.GetPixel(right, i), red) << "frame " << f << " right at " << i;
        }
        for (TPoint p : {TPoint{1, 1}, TPoint{170, 1}, TPoint{1, 170}, TPoint{170, 170}})
            EXPECT_EQ(s.GetPixel(left + p.X, p.Y), white)
                << "frame " << f << ": one pixel wide, white inside, at " << p.X << "," << p.Y;
    }
}

TEST(Sprites, DogFramesOnWhite) {
    const Surface s = LoadSheet("DOG.bmp");
    const Pixel white = ColorToPixel(clWhite);
    for (int f = 0; f < 24; ++f) {
        // Frames count along the rows, six to a row: frame 8 is column 2 of row 1, so left is 68
        // and top is 34.
        const int left = (f % 6) * 34, top = (f / 6) * 34;
        EXPECT_EQ(s.GetPixel(left, top + 33), white) << "frame " << f << " bottom left";
        std::set<Pixel> used;
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 34; ++x)
                used.insert(s.GetPixel(left + x, top + y));
        for (TColor c : {clBlack, clSilver, clMaroon, clOlive})
            EXPECT_TRUE(used.count(ColorToPixel(c)))
                << "frame " << f << ": outline, fur, collar and cloth, ear tips " << std::hex << c;
    }
    // The purple nose shows wherever the face does: the side and front views.
    for (int row : {0, 2, 3}) {
        for (int col = 0; col < 6; ++col) {
            bool nose = false;
            for (int y = 0; y < 34; ++y)
                for (int x = 0; x < 34; ++x)
                    nose |= s.GetPixel(col * 34 + x, row * 34 + y) == ColorToPixel(clPurple);
            EXPECT_TRUE(nose) << "row " << row << ", column " << col;
        }
    }
}

// Each frame differs from the next, so that every step of a cycle moves.
TEST(Sprites, EveryStepChangesThePicture) {
    const struct {
        const char* Name;
        int Cols, Rows, FrameW, FrameH;
    } cases[] = {{"DOG.bmp", 6, 4, 34, 34}, {"WALKER.bmp", 10, 1, 172, 172}};
    for (const auto& c : cases) {
        const Surface s = LoadSheet(c.Name);
        for (int row = 0; row < c.Rows; ++row) {
            for (int col = 0; col < c.Cols; ++col) {
                // The last column is compared with the first, because the cycle starts over there:
                // for the dog, column 5 is followed by column 0.
                const int next = (col + 1) % c.Cols;
                int differing = 0;
                // Each comparison adds 0 or 1, which makes the sum the number of pixels that
                // changed. At least five must change.
                for (int y = 0; y < c.FrameH; ++y)
                    for (int x = 0; x < c.FrameW; ++x)
                        differing += s.GetPixel(col * c.FrameW + x, row * c.FrameH + y) !=
                                     s.GetPixel(next * c.FrameW + x, row * c.FrameH + y);
                EXPECT_GT(differing, 4)
                    << c.Name << " row " << row << ": frame " << col << " to " << next;
            }
        }
    }
}

} // namespace
} // namespace qx::test
