// qx-spritegen: draws the sprite sheets of the animation window into resources/sprites.
//
//   cmake --build build --target regenerate-sprites
//   build/tools/spritegen/qx-spritegen resources/sprites [--preview DIR]
//
// The generated files are committed; running this again gives the same bytes (the test
// tools_TestSprites checks that). --preview also writes each sheet as a PNG scaled up into
// DIR, for looking at the frames.
#include "gfx/Png.h"
#include "rtl/Exceptions.h"
#include "tools/spritegen/Sprites.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Small sheets are scaled more, so that every frame can be judged by eye.
int PreviewScale(const qx::Surface& s) {
    return s.Width() > 1000 ? 2 : s.Width() > 210 ? 4 : 6;
}

qx::Surface Scaled(const qx::Surface& s, int factor) {
    qx::Surface out(s.Width() * factor, s.Height() * factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, s.GetPixel(x / factor, y / factor));
    return out;
}

// A long strip of frames is laid out five to a row.
qx::Surface Grid(const qx::Surface& s) {
    constexpr int perRow = 5;
    const int side = s.Height();
    const int frames = s.Width() / side;
    if (frames <= perRow) return s;
    const int rows = (frames + perRow - 1) / perRow;
    qx::Surface out(perRow * side, rows * side);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                out.SetPixel((f % perRow) * side + x, (f / perRow) * side + y,
                             s.GetPixel(f * side + x, y));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string preview;
    if (argc == 4 && std::string(argv[2]) == "--preview") {
        preview = argv[3];
    } else if (argc != 2) {
        std::cerr << "usage: qx-spritegen FOLDER [--preview PNGFOLDER]\n";
        return 2;
    }
    try {
        for (const std::string& name : qx::spritegen::WriteSheets(argv[1]))
            std::cout << name << "\n";
        if (!preview.empty()) {
            for (const qx::spritegen::Sheet& s : qx::spritegen::MakeSheets()) {
                const std::filesystem::path png =
                    std::filesystem::path(preview) /
                    std::filesystem::path(s.FileName).replace_extension(".png");
                qx::WritePng(Scaled(Grid(s.Image), PreviewScale(s.Image)), png.string());
            }
        }
    } catch (const qx::Exception& e) {
        std::cerr << "qx-spritegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
