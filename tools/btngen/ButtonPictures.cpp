#include "tools/btngen/ButtonPictures.h"

#include "gfx/Bmp.h"
#include "tools/btngen/ButtonDrawings.h"
#include "tools/btngen/GlyphPad.h"

#include <filesystem>
#include <string_view>

namespace qx::btngen {
namespace {

using namespace ink;

constexpr int GlyphSide = 16;
constexpr int PlateSide = 50;

// The open folder of the "Verzeichnis" button, on its transparent purple: B is the body
// (yellow and white dithered), F the front flap (silver and yellow dithered).
constexpr std::string_view FolderArt[] = {
    "................", "................", "................", "................",
    "..kkkk..........", ".kBBBBkkkkkkk...", ".kBBBBBBBBBBk...", ".kBBBBBBBBBBk...",
    ".kBBBkkkkkkkkkkk", ".kBBkFFFFFFFFFk.", ".kBkFFFFFFFFFk..", ".kkFFFFFFFFFk...",
    ".kFFFFFFFFFk....", ".kkkkkkkkkk.....", "................", "................",
};

Surface FolderGlyph() {
    GlyphPad pad(2 * GlyphSide, GlyphSide, Purple);
    for (int y = 0; y < GlyphSide; ++y) {
        for (int x = 0; x < GlyphSide; ++x) {
            const char c = FolderArt[y][std::size_t(x)];
            const bool even = (x + y) % 2 == 0;
            if (c == 'k') pad.Dot(x, y, Black);
            if (c == 'B') pad.Dot(x, y, even ? Yellow : White);
            if (c == 'F') pad.Dot(x, y, even ? Silver : Yellow);
        }
    }
    // The disabled image: the outline embossed, its white light falling down and right.
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < GlyphSide; ++y)
            for (int x = 0; x < GlyphSide; ++x)
                if (FolderArt[y][std::size_t(x)] == 'k')
                    pass == 0 ? pad.Dot(GlyphSide + x + 1, y + 1, White)
                              : pad.Dot(GlyphSide + x, y, Gray);
    return pad.Image();
}

// Square of a corner ring: gray where it lies in shadow, white where it catches the light.
void Ring(GlyphPad& pad, int x0, int y0) {
    pad.Dot(x0 + 1, y0, Gray);
    pad.Dot(x0 + 2, y0, Gray);
    pad.Dot(x0, y0 + 1, Gray);
    pad.Dot(x0, y0 + 2, Gray);
    pad.Dot(x0 + 3, y0 + 1, White);
    pad.Dot(x0 + 3, y0 + 2, White);
    pad.Dot(x0 + 1, y0 + 3, White);
    pad.Dot(x0 + 2, y0 + 3, White);
}

Surface Plate() {
    constexpr int Last = PlateSide - 1;
    constexpr int FrameLeft = 6, FrameRight = 43, FrameTop = 6, FrameBottom = 42;
    GlyphPad pad(PlateSide, PlateSide, Silver);
    // Raised edge: the light sides first, so that the shadow wins the top-right corner and
    // the light one keeps the bottom-left.
    pad.HLine(0, Last, 0, White);
    pad.VLine(Last, 0, Last, Gray);
    pad.HLine(1, Last, Last, Gray);
    pad.VLine(0, 0, Last, White);
    // Sunken frame: the reverse.
    pad.HLine(FrameLeft, FrameRight, FrameTop, Gray);
    pad.VLine(FrameRight, FrameTop, FrameBottom, White);
    pad.HLine(FrameLeft + 1, FrameRight, FrameBottom, White);
    pad.VLine(FrameLeft, FrameTop, FrameBottom, Gray);
    for (int y0 : {2, 44})
        for (int x0 : {2, 44})
            Ring(pad, x0, y0);
    return pad.Image();
}

std::vector<std::string> Write(const std::vector<NamedPicture>& pictures,
                               const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> written;
    for (const NamedPicture& p : pictures) {
        std::error_code ec;
        fs::remove(fs::path(folder) / p.FileName, ec); // so that creation order is list order
    }
    for (const NamedPicture& p : pictures) {
        const std::string path = (fs::path(folder) / p.FileName).string();
        SaveBmpFile(p.Image, path, 4, Vga16Palette);
        written.push_back(path);
    }
    return written;
}

} // namespace

std::vector<NamedPicture> MakeButtonPictures() {
    std::vector<NamedPicture> pictures;
    for (const ButtonDrawing& d : ButtonDrawings()) {
        GlyphPad pad(ButtonSide, ButtonSide, Silver);
        d.Draw(pad);
        pictures.push_back({std::string(d.Name) + ".BMP", pad.Image()});
    }
    return pictures;
}

std::vector<NamedPicture> MakeFormPictures() {
    return {{"FOLDERGLYPH.bmp", FolderGlyph()}, {"PLATE.bmp", Plate()}};
}

std::vector<std::uint8_t> Encode(const Surface& image) {
    return EncodeBmp(image, 4, Vga16Palette);
}

std::vector<std::string> WriteButtonPictures(const std::string& folder) {
    return Write(MakeButtonPictures(), folder);
}

std::vector<std::string> WriteFormPictures(const std::string& folder) {
    return Write(MakeFormPictures(), folder);
}

} // namespace qx::btngen
