// qx-wavgen: makes the demo's sound into its drive folder, or the sound board example's.
//
//   cmake --build build --target regenerate-sounds
//   build/bin/qx-wavgen resources/drive                       # WALK.WAV
//   build/bin/qx-wavgen --soundboard examples/soundboard/drive  # KLICK, GONG, SCHRITT.WAV
//
// The generated files are committed; running this again gives the same bytes.
#include "tools/wavgen/Sounds.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) std::cerr << "qx-wavgen: cannot write " << path << '\n';
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    using namespace qx::wavgen;
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files;
    std::string folder;
    if (argc == 2) {
        folder = argv[1];
        files.emplace_back("WALK.WAV", WalkWav());
    } else if (argc == 3 && std::string(argv[1]) == "--soundboard") {
        folder = argv[2];
        files.emplace_back("KLICK.WAV", ClickWav());
        files.emplace_back("GONG.WAV", GongWav());
        files.emplace_back("SCHRITT.WAV", WalkWav());
    } else {
        std::cerr << "usage: qx-wavgen FOLDER | qx-wavgen --soundboard FOLDER\n";
        return 2;
    }
    for (const auto& [name, bytes] : files)
        if (!Write(folder + "/" + name, bytes)) return 1;
    return 0;
}
