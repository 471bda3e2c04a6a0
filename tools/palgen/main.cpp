// qx-palgen: draws the designer's palette pictures, one per placeable class.
//
//   cmake --build build --target regenerate-palette-pictures
//   build/bin/qx-palgen FOLDER
//
// The generated files are committed; running this again gives the same bytes (the test
// designer_TestPalettePictures checks that).
#include "rtl/Exceptions.h"
#include "tools/palgen/PalettePictures.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qx-palgen FOLDER\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const std::string& name : qx::palgen::WritePalettePictures(argv[1]))
            std::cout << name << "\n";
    } catch (const qx::Exception& e) {
        std::cerr << "qx-palgen: " << e.what() << "\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "qx-palgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
