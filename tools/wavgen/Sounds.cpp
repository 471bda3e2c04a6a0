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

namespace {

// 8-bit mono PCM at WalkRate around samples of -128..127.
std::vector<std::uint8_t> Wav8(const std::vector<int>& samples) {
    std::vector<std::uint8_t> out;
    const auto frames = std::uint32_t(samples.size());
    PutTag(out, "RIFF");
    PutLE(out, std::uint32_t(PcmHeaderBytes - 8) + frames, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, WalkRate, 4);
    PutLE(out, WalkRate, 4);
    PutLE(out, 1, 2);
    PutLE(out, 8, 2);
    PutTag(out, "data");
    PutLE(out, frames, 4);
    for (int v : samples)
        out.push_back(std::uint8_t(std::clamp(128 + v, 0, 255)));
    return out;
}

// A triangle wave of `periodQ8` frames (in 1/256 frame) at phase `frame`, -32768..32767.
int Triangle(std::int64_t frame, std::int64_t periodQ8) {
    const std::int64_t phase = (frame * 256 * 65536 / periodQ8) & 0xFFFF; // 0..65535
    return int(phase < 32768 ? phase * 2 - 32768 : 32767 - (phase - 32768) * 2);
}

} // namespace

std::vector<std::uint8_t> ClickWav() {
    constexpr int frames = WalkRate * 4 / 100; // 40 ms
    Noise noise;
    std::vector<int> s(frames);
    std::int64_t env = 120 << 16;
    for (int i = 0; i < frames; ++i) {
        s[std::size_t(i)] = int(std::int64_t(noise.Next()) * (env >> 16) / 32768);
        env = env * 31900 >> 15;
    }
    return Wav8(s);
}

std::vector<std::uint8_t> GongWav() {
    constexpr int frames = WalkRate * 12 / 10; // 1.2 s
    // Two partials a little out of tune with each other beat as a gong does.
    constexpr std::int64_t periodsQ8[] = {WalkRate * 256 / 180, WalkRate * 256 / 271};
    std::vector<int> s(frames);
    std::int64_t env = 100 << 16;
    for (int i = 0; i < frames; ++i) {
        const int attack = i < 200 ? i : 200;
        const std::int64_t a = (env >> 16) * attack / 200;
        const std::int64_t mix = Triangle(i, periodsQ8[0]) * 2 / 3 + Triangle(i, periodsQ8[1]) / 3;
        s[std::size_t(i)] = int(mix * a / 32768);
        if (i >= 200) env = env * 32756 >> 15;
    }
    return Wav8(s);
}

} // namespace qx::wavgen
