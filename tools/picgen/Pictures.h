#pragma once

#include "gfx/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::picgen {

// One generated picture: the file it goes to and how it is encoded.
struct Picture {
    std::string FileName;
    Surface Image;
    int BitsPerPixel = 4; // 4: the standard 16 colours, 24: true colour, 1: a mask
};

// Every picture of the pack and the demo, drawn afresh; the same every time.
std::vector<Picture> MakePictures();
std::vector<std::uint8_t> Encode(const Picture& picture);
// Writes every picture into the folder (which must exist); returns the names written.
std::vector<std::string> WritePictures(const std::string& folder);

} // namespace qx::picgen
