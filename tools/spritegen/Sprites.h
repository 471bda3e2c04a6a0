#pragma once

#include "gfx/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::spritegen {

// The grids of the three sheets of the animation window.
inline constexpr int TrafficFrames = 4, TrafficFrameWidth = 54, TrafficFrameHeight = 62;
inline constexpr int DogCols = 6, DogRows = 4, DogFrameSide = 34;
inline constexpr int WalkerFrames = 10, WalkerFrameSide = 172;

// One generated sheet and the file it goes to.
struct Sheet {
    std::string FileName;
    Surface Image;
};

// The traffic light, the dog and the walking bear, drawn afresh; the same every time.
std::vector<Sheet> MakeSheets();
// A 4-bit BMP with the standard 16 colours.
std::vector<std::uint8_t> Encode(const Sheet& sheet);
// Writes every sheet into the folder (which must exist); returns the paths written.
std::vector<std::string> WriteSheets(const std::string& folder);

} // namespace qx::spritegen
