#pragma once

#include "gfx/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Largest PNG file ReadPng reads.
inline constexpr std::uint64_t MaxPngFileBytes = std::uint64_t(256) * 1024 * 1024;

// 8-bit RGB, no time stamp or text chunks: the same surface always gives the same bytes.
// An empty surface raises EInvalidGraphic (PNG has no 0 x 0 picture).
std::vector<std::uint8_t> EncodePng(const Surface& surface);
// Writes EncodePng's bytes; EInOutError when the file cannot be written.
void WritePng(const Surface& surface, const std::string& hostPath);
// Any PNG expanded to RGB (palette, grey and 16-bit inputs converted, alpha dropped).
// EInOutError when the file cannot be read, EInvalidGraphic when it is no valid PNG.
Surface ReadPng(const std::string& hostPath);

} // namespace qx
