// qx-picgen: draws every picture of the pack and the demo into resources/pictures.
//
//   cmake --build build --target regenerate-pictures
//   build/bin/qx-picgen resources/pictures [--preview DIR]
//
// The generated files are committed; running this again gives the same bytes (the test
// tools_TestPictures checks that). --preview also writes each picture as a PNG scaled x8 into
// DIR, for looking at them.
#include "gfx/Png.h"
#include "rtl/Exceptions.h"
#include "tools/picgen/Pictures.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int PreviewScale = 8;
constexpr int PreviewGap = 16;
constexpr qx::Pixel SheetColor = 0x305070;

qx::Surface Scaled(const qx::Surface& s, int factor) {
    qx::Surface out(s.Width() * factor, s.Height() * factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, s.GetPixel(x / factor, y / factor));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string preview;
    if (argc == 4 && std::string(argv[2]) == "--preview") {
        preview = argv[3];
    } else if (argc != 2) {
        std::cerr << "usage: qx-picgen FOLDER [--preview PNGFOLDER]\n";
        return 2;
    }
    try {
        for (const std::string& name : qx::picgen::WritePictures(argv[1]))
            std::cout << name << "\n";
        if (!preview.empty()) {
            const std::vector<qx::picgen::Picture> pictures = qx::picgen::MakePictures();
            int sheetWidth = PreviewGap, sheetHeight = 0;
            for (const qx::picgen::Picture& p : pictures) {
                sheetWidth += p.Image.Width() * PreviewScale + PreviewGap;
                sheetHeight = std::max(sheetHeight, p.Image.Height() * PreviewScale);
            }
            // All of them side by side too, to compare them at a glance.
            qx::Surface sheet(sheetWidth, sheetHeight + 2 * PreviewGap, SheetColor);
            int x = PreviewGap;
            for (const qx::picgen::Picture& p : pictures) {
                const qx::Surface big = Scaled(p.Image, PreviewScale);
                std::filesystem::path png =
                    std::filesystem::path(preview) /
                    std::filesystem::path(p.FileName).replace_extension(".png");
                qx::WritePng(big, png.string());
                for (int y = 0; y < big.Height(); ++y)
                    for (int i = 0; i < big.Width(); ++i)
                        sheet.SetPixel(x + i, PreviewGap + y, big.GetPixel(i, y));
                x += big.Width() + PreviewGap;
            }
            qx::WritePng(sheet, (std::filesystem::path(preview) / "all.png").string());
        }
    } catch (const qx::Exception& e) {
        std::cerr << "qx-picgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
