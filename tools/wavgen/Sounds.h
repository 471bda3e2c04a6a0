#pragma once

#include <cstdint>
#include <vector>

namespace qx::wavgen {

// The demo's footstep, WALK.WAV: two soft thuds, heel then sole, with a little grit;
// 8-bit unsigned PCM, mono, 11025 Hz, about a quarter of a second. Integer arithmetic only,
// so that every machine makes the same bytes.
inline constexpr int WalkRate = 11025;
std::vector<std::uint8_t> WalkWav();

// The sound board example's sounds, in the same format: a short click (KLICK.WAV, 40 ms) and
// a beating gong (GONG.WAV, 1.2 s).
std::vector<std::uint8_t> ClickWav();
std::vector<std::uint8_t> GongWav();

} // namespace qx::wavgen
