#pragma once

#include "gfx/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::btngen {

// Every button picture is this square, in the 16 standard colours on silver.
inline constexpr int ButtonSide = 20;

struct NamedPicture {
    std::string FileName;
    Surface Image;
};

// The button pictures of the demo's folder, one per name, in the order of the picture demo
// window's stored list (the order in which they are written).
std::vector<NamedPicture> MakeButtonPictures();
// The two pictures of the picture demo window: the folder glyph of its "Verzeichnis" button
// and the plate behind the thumbnails of its second box.
std::vector<NamedPicture> MakeFormPictures();

// The bytes of a picture's file: 4 bits, standard palette.
std::vector<std::uint8_t> Encode(const Surface& image);
// Write the pictures into an existing folder; return the paths written, in order. The button
// pictures are removed first and then created one by one, so that a file system that lists
// in order of creation lists them in the stored order.
std::vector<std::string> WriteButtonPictures(const std::string& folder);
std::vector<std::string> WriteFormPictures(const std::string& folder);

} // namespace qx::btngen
