// qx-wavgen: makes the demo's sound into its drive folder.
//
//   cmake --build build --target regenerate-sounds
//   build/bin/qx-wavgen resources/drive
//
// The generated file is committed; running this again gives the same bytes.
#include "tools/wavgen/Sounds.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qx-wavgen FOLDER\n";
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/WALK.WAV";
    const std::vector<std::uint8_t> bytes = qx::wavgen::WalkWav();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "qx-wavgen: cannot write " << path << '\n';
        return 1;
    }
    return 0;
}
