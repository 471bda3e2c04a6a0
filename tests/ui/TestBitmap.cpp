/*
 * Exercises TBitmap from the empty state through sizing, change events, copying, transparency,
 * loading and saving, down to the count of live graphics objects. The tests mostly build a small
 * picture in memory, act on it, and read single pixels back as colours. The sample picture has a
 * different colour in its top-left and bottom-left corners, so a flipped or shifted result shows
 * up at once. Tests that need files use a fixture that fills a temporary folder and mounts it as
 * drive C:. The last test starts the window system and shuts it down itself.
 */
#include "backends/headless/HeadlessBackend.h"
#include "gfx/Bmp.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "support/ScratchDrive.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDrive;

TColor At(const TBitmap& b, int x, int y) {
    return PixelToColor(b.Image().GetPixel(x, y));
}

// A 5 x 3 picture: red top-left, blue bottom-left, the rest green.
Surface Sample() {
    Surface s(5, 3, ColorToPixel(clGreen));
    s.SetPixel(0, 0, ColorToPixel(clRed));
    s.SetPixel(0, 2, ColorToPixel(clBlue));
    return s;
}

// Drive C: on a fresh temporary folder holding GOOD.BMP (the sample) and BROKEN.BMP.
class BitmapFiles : public ::testing::Test {
protected:
    // The files are written through the folder's host path, while the tests open them by DOS path
    // once the drive is mounted.
    void SetUp() override {
        SaveBmpFile(Sample(), FRoot + "/GOOD.BMP", 24);
        fs::copy_file(std::string(QX_TEST_DATA) + "/bmp/bad-pixels-short.bmp",
                      FRoot + "/BROKEN.BMP");
        Drive.Mount();
    }
    // Must stay above FRoot: members are initialised in declaration order, and FRoot asks this
    // drive for its folder.
    ScratchDrive Drive{"qx-bitmap"};
    const std::string FRoot = Drive.Folder().string();
};

TEST(TBitmap, EmptyIsZeroByZero) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    b.SetWidth(4);
    EXPECT_TRUE(b.Empty()) << "a width without a height is still empty";
    EXPECT_EQ(b.Width(), 4);
    // Unlike a bare TCanvas without a context, the canvas of an empty bitmap raises nothing here;
    // it reports an empty clip rectangle.
    EXPECT_EQ(b.Canvas()->ClipRect(), (TRect{})) << "nothing to draw on";
    b.Canvas()->FillRect({0, 0, 4, 4}); // draws nothing, raises nothing
}

TEST(TBitmap, SizeKeepsTheOverlapAndAddsWhite) {
    TBitmap b;
    b.SetSize(4, 3);
    EXPECT_EQ(At(b, 3, 2), clWhite) << "new pixels are white";
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect({0, 0, 4, 3});
    b.SetWidth(6);
    b.SetHeight(5);
    // (3, 2) was the last pixel of the old 4 x 3 picture; (4, 2) and (0, 3) lie in the first added
    // column and row.
    EXPECT_EQ(At(b, 3, 2), clRed) << "content kept";
    EXPECT_EQ(At(b, 4, 2), clWhite) << "added column";
    EXPECT_EQ(At(b, 0, 3), clWhite) << "added row";
    EXPECT_EQ(b.Canvas()->ClipRect(), (TRect{0, 0, 6, 5})) << "the canvas follows the size";
    // The brush is not set again, so this fill also shows that it stays red across the resize.
    b.Canvas()->FillRect({0, 0, 6, 5});
    EXPECT_EQ(At(b, 5, 4), clRed) << "draws on the new part";
    b.SetSize(-3, 2);
    EXPECT_EQ(b.Width(), 0) << "negative counts as 0";
    EXPECT_TRUE(b.Empty());
}

TEST(TBitmap, OnChangeAfterEffectiveChanges) {
    TBitmap b;
    int n = 0;
    // The running total goes 1 for the size, 2 for the fill, 3 for transparency and 4 for
    // emptying; calls that change nothing leave it alone.
    b.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &b);
        ++n;
    };
    b.SetSize(3, 3);
    EXPECT_EQ(n, 1) << "size";
    b.SetSize(3, 3);
    EXPECT_EQ(n, 1) << "same size";
    b.Canvas()->FillRect({0, 0, 1, 1});
    EXPECT_EQ(n, 2) << "drawing on its canvas";
    b.SetTransparent(true);
    b.SetTransparent(true);
    EXPECT_EQ(n, 3) << "transparency, once";
    b.Assign(nullptr);
    b.Assign(nullptr);
    EXPECT_EQ(n, 4) << "emptied, once";
}

TEST(TBitmap, AssignCopiesAndStaysIndependent) {
    TBitmap a, b;
    a.SetSize(3, 2);
    a.Canvas()->Brush()->SetColor(clRed);
    a.Canvas()->FillRect({0, 0, 3, 2});
    a.SetTransparent(true);
    // Choosing a colour also switches the mode to tmFixed, which the copy must take over.
    a.SetTransparentColor(clRed);
    b.Assign(&a);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(At(b, 2, 1), clRed);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    a.Canvas()->Brush()->SetColor(clBlue);
    a.Canvas()->FillRect({0, 0, 3, 2});
    EXPECT_EQ(At(b, 2, 1), clRed) << "not shared with the source";
    b.Canvas()->FillRect({0, 0, 1, 1});
    EXPECT_EQ(At(a, 0, 0), clBlue) << "and the source not with the copy";

    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    // A canvas is an object of the wrong kind to copy from, so Assign raises instead of emptying
    // the bitmap as it does for nullptr.
    TCanvas c;
    EXPECT_THROW(b.Assign(&c), EInvalidOperation);
}

TEST(TBitmap, TransparentColorIsTheBottomLeftPixel) {
    TBitmap b;
    b.SetSize(5, 3);
    // The size already matches the sample's 5 x 3, so this replaces pixels only.
    b.Image() = Sample();
    EXPECT_EQ(b.TransparentColor(), clBlue) << "auto: bottom-left";
    b.SetTransparentColor(clGreen);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clGreen);
    // Going back to tmAuto drops the fixed green and reads pixel (0, 2) again.
    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), clBlue);
}

TEST(TBitmap, LoadFromBytesWithAndWithoutFileHeader) {
    const std::vector<std::uint8_t> file = EncodeBmp(Sample(), 24);
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Data;
    };
    // Four length bytes, lowest first. Filling two is enough below 65536: a row of 5 pixels takes
    // 15 bytes, padded to 16, so the pixels need only 48 bytes plus headers.
    std::vector<std::uint8_t> prefixed(4, 0);
    prefixed[0] = std::uint8_t(file.size());
    prefixed[1] = std::uint8_t(file.size() >> 8);
    prefixed.insert(prefixed.end(), file.begin(), file.end());
    // The BMP file header is 14 bytes long; skipping it leaves data that starts with the info
    // header.
    const Case cases[] = {
        {"whole file", file},
        {"bare DIB", {file.begin() + 14, file.end()}},
        {"length and file", prefixed},
    };
    for (const Case& c : cases) {
        TBitmap b;
        b.LoadFromBytes(c.Data);
        ASSERT_EQ(b.Width(), 5) << c.What;
        ASSERT_EQ(b.Height(), 3) << c.What;
        EXPECT_EQ(At(b, 0, 0), clRed) << c.What;
        EXPECT_EQ(At(b, 0, 2), clBlue) << c.What;
        EXPECT_EQ(At(b, 4, 1), clGreen) << c.What;
    }
}

TEST(TBitmap, DataRoundTripsThroughTheFormEncoding) {
    TBitmap a, b;
    EXPECT_TRUE(a.Data().empty()) << "an empty bitmap stores nothing";
    a.SetSize(5, 3);
    a.Image() = Sample();
    const std::vector<std::uint8_t> data = a.Data();
    // More than the length field and file header together; as an ASSERT it also guards the index
    // in the next check.
    ASSERT_GT(data.size(), 4u + 14u);
    EXPECT_EQ(data[4], 'B') << "the file follows the length";
    b.SetData(data);
    EXPECT_TRUE(a.Image() == b.Image());
    b.SetData({});
    EXPECT_TRUE(b.Empty());
}

TEST(TBitmap, LoadFromResourceName) {
    // Static, so the bytes outlive this test; the registration is not undone here.
    static const std::vector<std::uint8_t> file = EncodeBmp(Sample(), 24);
    RegisterResource(TBitmap::ResourceType, "QXTESTPIC", file);
    TBitmap b;
    b.LoadFromResourceName("QxTestPic");
    ASSERT_EQ(b.Width(), 5) << "found without regard to case";
    EXPECT_EQ(At(b, 0, 2), clBlue);
    // The 5 x 3 picture loaded before is dropped, whereas a failed LoadFromFile raises and keeps
    // the old one.
    b.LoadFromResourceName("NOSUCHPIC");
    EXPECT_TRUE(b.Empty()) << "a missing resource gives an empty bitmap";
    EXPECT_EQ(b.Width(), 0);
}

TEST(TBitmap, LoadFromBytesRejectsGarbageAndKeepsThePicture) {
    TBitmap b;
    b.SetSize(2, 2);
    // The first entry shows that empty input is an error here, although SetData takes it as an
    // empty bitmap.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {1, 2, 3},
        {40, 0, 0, 0, 1}, // an info header cut short
        ReadBytes(std::string(QX_TEST_DATA) + "/bmp/bad-palette-beyond-file.bmp"),
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(b.LoadFromBytes(bad[i]), EInvalidGraphic) << "case " << i;
        EXPECT_EQ(b.Width(), 2) << "unchanged after case " << i;
    }
}

TEST_F(BitmapFiles, LoadFromFileReadsADosPath) {
    TBitmap b;
    // Lower case on purpose: the file on disk is GOOD.BMP.
    b.LoadFromFile("c:\\good.bmp");
    ASSERT_EQ(b.Width(), 5);
    EXPECT_EQ(At(b, 0, 0), clRed);
    EXPECT_EQ(At(b, 4, 2), clGreen);
    EXPECT_EQ(b.Canvas()->ClipRect(), (TRect{0, 0, 5, 3}));
}

TEST_F(BitmapFiles, FailedLoadLeavesTheBitmapUnchanged) {
    TBitmap b;
    b.SetSize(2, 2);
    b.Image().SetPixel(1, 1, ColorToPixel(clRed));
    // Written as try and catch because the error code matters too; ADD_FAILURE reports a load that
    // returns normally.
    try {
        b.LoadFromFile("C:\\MISSING.BMP");
        ADD_FAILURE() << "missing file loaded";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2) << "file not found";
    }
    try {
        b.LoadFromFile("C:\\NOWHERE\\GOOD.BMP");
        ADD_FAILURE() << "missing folder loaded";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 3) << "path not found";
    }
    // This file exists, so the load fails on its contents and raises a different exception type.
    EXPECT_THROW(b.LoadFromFile("C:\\BROKEN.BMP"), EInvalidGraphic);
    ASSERT_EQ(b.Width(), 2);
    EXPECT_EQ(At(b, 1, 1), clRed) << "the picture is still there";
}

TEST_F(BitmapFiles, SaveToFileRoundTrips) {
    TBitmap a, b;
    a.LoadFromFile("C:\\GOOD.BMP");
    // The yellow pixel makes the picture differ from GOOD.BMP, so the comparison below depends on
    // what was really saved.
    a.Canvas()->SetPixels(2, 1, clYellow);
    a.SaveToFile("C:\\COPY.BMP");
    b.LoadFromFile("C:\\copy.bmp");
    EXPECT_TRUE(a.Image() == b.Image());
    EXPECT_THROW(a.SaveToFile("C:\\NOWHERE\\X.BMP"), EInOutError);
}

TEST(TBitmap, LivePicturesCountAsGraphicsObjects) {
    WindowSystem& ws = WindowSystem::Start(std::make_unique<HeadlessBackend>());
    // Counts are compared with this baseline, so objects the window system holds itself do not
    // matter.
    const int base = ws.LiveGdiObjects();
    {
        // The inner block destroys both bitmaps before the final count and before Shutdown. The
        // checks are all EXPECT, so a failed one does not skip the Shutdown.
        TBitmap b;
        EXPECT_EQ(ws.LiveGdiObjects(), base) << "an empty bitmap holds nothing";
        b.SetSize(4, 4);
        EXPECT_EQ(ws.LiveGdiObjects(), base + 1);
        b.SetSize(8, 8);
        EXPECT_EQ(ws.LiveGdiObjects(), base + 1) << "resizing keeps one";
        TBitmap c;
        c.Assign(&b);
        EXPECT_EQ(ws.LiveGdiObjects(), base + 2) << "a copy is a picture of its own";
        c.Assign(nullptr);
        EXPECT_EQ(ws.LiveGdiObjects(), base + 1);
    }
    EXPECT_EQ(ws.LiveGdiObjects(), base) << "destroyed";
    WindowSystem::Shutdown();
}

} // namespace
} // namespace qx
