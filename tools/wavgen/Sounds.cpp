#include "tools/wavgen/Sounds.h"

#include <algorithm>
#include <string_view>

namespace qx::wavgen {

namespace {

constexpr int WalkFrames = WalkRate * 26 / 100; // 0.26 s
constexpr int PcmHeaderBytes = 44;

// One impact: filtered noise under a fast attack and an exponential fade.
struct Thud {
    int StartFrame;
    int Peak;         // amplitude in 1/256 of full scale
    int AttackFrames; // rise to the peak
    int DecayQ15;     // envelope factor per frame, of 32768
    int Grit;         // share of unfiltered noise, of 256
};

// 32-bit linear congruential noise: the same sequence everywhere.
struct Noise {
    std::uint32_t State = 0x2468ACE1u;
    int Next() {
        State = State * 1664525u + 1013904223u;
        return int(State >> 16) - 32768; // -32768..32767
    }
};

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

} // namespace

std::vector<std::uint8_t> WalkWav() {
    static constexpr Thud thuds[] = {
        {0, 200, 40, 32620, 40},                  // heel: deeper and louder
        {WalkRate * 9 / 100, 130, 30, 32560, 70}, // sole, 90 ms later: lighter and grittier
    };
    std::vector<int> mix(WalkFrames, 0);
    for (const Thud& t : thuds) {
        Noise noise;
        int low1 = 0, low2 = 0;
        std::int64_t envelope = std::int64_t(t.Peak) << 16;
        for (int i = t.StartFrame; i < WalkFrames; ++i) {
            const int n = noise.Next();
            // Two one-pole low passes make the thump; the grit stays brighter.
            low1 += (n - low1) >> 3;
            low2 += (low1 - low2) >> 3;
            const int k = i - t.StartFrame;
            const std::int64_t env = k < t.AttackFrames ? envelope * k / t.AttackFrames : envelope;
            if (k >= t.AttackFrames) envelope = envelope * t.DecayQ15 >> 15;
            const std::int64_t sample =
                (std::int64_t(low2) * 4 * (256 - t.Grit) + std::int64_t(n) * t.Grit / 2) / 256;
            // sample is about -32768..32767; env up to Peak << 16.
            mix[std::size_t(i)] += int(sample * (env >> 16) / (256 * 128));
        }
    }

    std::vector<std::uint8_t> out;
    out.reserve(PcmHeaderBytes + WalkFrames);
    PutTag(out, "RIFF");
    PutLE(out, std::uint32_t(PcmHeaderBytes - 8 + WalkFrames), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4);       // format chunk size
    PutLE(out, 1, 2);        // PCM
    PutLE(out, 1, 2);        // mono
    PutLE(out, WalkRate, 4); // frames per second
    PutLE(out, WalkRate, 4); // bytes per second
    PutLE(out, 1, 2);        // bytes per frame
    PutLE(out, 8, 2);        // bits per sample
    PutTag(out, "data");
    PutLE(out, WalkFrames, 4);
    for (int v : mix)
        out.push_back(std::uint8_t(std::clamp(128 + v, 0, 255)));
    return out;
}

} // namespace qx::wavgen
