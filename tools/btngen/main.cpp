// qx-btngen: draws the button pictures of the demo's folder DEVKIT\IMAGES\BUTTONS and the two
// pictures of the picture demo window.
//
//   cmake --build build --target regenerate-button-pictures
//   build/bin/qx-btngen BUTTONFOLDER PICTUREFOLDER [--sheet PNG THUMBNAILPNG]
//
// The generated files are committed; running this again gives the same bytes (the test
// tools_TestButtonPictures checks that). --sheet also writes every button picture scaled x3 in
// a grid, in list order, and a second sheet of them stretched as the picture boxes show them,
// for looking at them.
#include "gfx/Png.h"
#include "rtl/Exceptions.h"
#include "tools/btngen/ButtonPictures.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int SheetScale = 3;
constexpr int SheetColumns = 18;
constexpr int SheetGap = 6;
constexpr qx::Pixel SheetColor = 0x305070;

void Put(qx::Surface& sheet, const qx::Surface& s, int x0, int y0) {
    for (int y = 0; y < s.Height() * SheetScale; ++y)
        for (int x = 0; x < s.Width() * SheetScale; ++x)
            sheet.SetPixel(x0 + x, y0 + y, s.GetPixel(x / SheetScale, y / SheetScale));
}

// The button pictures in a grid in list order, the form's two pictures below them.
void WriteSheet(const std::string& png) {
    const std::vector<qx::btngen::NamedPicture> buttons = qx::btngen::MakeButtonPictures();
    const std::vector<qx::btngen::NamedPicture> form = qx::btngen::MakeFormPictures();
    constexpr int cell = qx::btngen::ButtonSide * SheetScale + SheetGap;
    const int rows = (int(buttons.size()) + SheetColumns - 1) / SheetColumns;
    int formHeight = 0;
    for (const qx::btngen::NamedPicture& p : form)
        formHeight = std::max(formHeight, p.Image.Height() * SheetScale);
    qx::Surface sheet(SheetColumns * cell + SheetGap, rows * cell + formHeight + 2 * SheetGap,
                      SheetColor);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        Put(sheet, buttons[i].Image, SheetGap + int(i) % SheetColumns * cell,
            SheetGap + int(i) / SheetColumns * cell);
    int x = SheetGap;
    for (const qx::btngen::NamedPicture& p : form) {
        Put(sheet, p.Image, x, SheetGap + rows * cell);
        x += p.Image.Width() * SheetScale + SheetGap;
    }
    qx::WritePng(sheet, png);
}

// Every button picture as the picture demo window's three boxes stretch it (30 x 24, 64 x 32,
// 32 x 16, nearest pixel), to see what still reads at those sizes.
void WriteThumbnails(const std::string& png) {
    constexpr qx::TSize sizes[] = {{30, 24}, {64, 32}, {32, 16}};
    constexpr int Columns = 6, Gap = 4;
    int cellWidth = Gap, cellHeight = 0;
    for (const qx::TSize& t : sizes) {
        cellWidth += t.cx * 2 + Gap;
        cellHeight = std::max(cellHeight, t.cy * 2);
    }
    cellHeight += Gap;
    const std::vector<qx::btngen::NamedPicture> buttons = qx::btngen::MakeButtonPictures();
    const int rows = (int(buttons.size()) + Columns - 1) / Columns;
    qx::Surface sheet(Columns * cellWidth + Gap, rows * cellHeight + Gap, SheetColor);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const qx::Surface& s = buttons[i].Image;
        int x0 = Gap + int(i) % Columns * cellWidth;
        const int y0 = Gap + int(i) / Columns * cellHeight;
        for (const qx::TSize& t : sizes) {
            for (int y = 0; y < t.cy * 2; ++y)
                for (int x = 0; x < t.cx * 2; ++x)
                    sheet.SetPixel(x0 + x, y0 + y,
                                   s.GetPixel(x / 2 * s.Width() / t.cx, y / 2 * s.Height() / t.cy));
            x0 += t.cx * 2 + Gap;
        }
    }
    qx::WritePng(sheet, png);
}

} // namespace

int main(int argc, char** argv) {
    std::string sheet, thumbnails;
    if (argc == 6 && std::string(argv[3]) == "--sheet") {
        sheet = argv[4];
        thumbnails = argv[5];
    } else if (argc != 3) {
        std::cerr << "usage: qx-btngen BUTTONFOLDER PICTUREFOLDER [--sheet PNG THUMBNAILPNG]\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const std::string& name : qx::btngen::WriteButtonPictures(argv[1]))
            std::cout << name << "\n";
        for (const std::string& name : qx::btngen::WriteFormPictures(argv[2]))
            std::cout << name << "\n";
        if (!sheet.empty()) {
            WriteSheet(sheet);
            WriteThumbnails(thumbnails);
        }
    } catch (const qx::Exception& e) {
        std::cerr << "qx-btngen: " << e.what() << "\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "qx-btngen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
