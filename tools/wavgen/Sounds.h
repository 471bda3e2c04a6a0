#pragma once

#include <cstdint>
#include <vector>

namespace qx::wavgen {

// The demo's footstep, WALK.WAV: two soft thuds, heel then sole, with a little grit;
// 8-bit unsigned PCM, mono, 11025 Hz, about a quarter of a second. Integer arithmetic only,
// so that every machine makes the same bytes.
inline constexpr int WalkRate = 11025;
std::vector<std::uint8_t> WalkWav();

} // namespace qx::wavgen
