#include "backends/sdl/SdlAudio.h"
#include "rtl/Exceptions.h"
#include "win/Sound.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The path of a WAV image into the speaker: sndPlaySound with SND_MEMORY (its RIFF header
// sizes the image), SDL's loader behind DecodeWav, then the conversion to the formats a device
// may give the SDL sink. No window system runs, so the sound service plays to its silent sink
// and no audio device is opened. Any input must end in a sound or in a refusal; ASan, UBSan
// and LeakSanitizer catch the rest.

namespace {

// A header may claim a larger image than the input: up to this size the rest is zeros, beyond
// it the memory call is left out, since its caller promises the whole image is there.
constexpr std::size_t MaxPaddedImageBytes = 1u << 20;
constexpr std::size_t RiffHeaderBytes = 8;

// What SdlAudio asks for, and what a device may give instead (rate and channels may change).
constexpr qx::SdlAudio::DeviceFormat DeviceFormats[] = {
    {AUDIO_S16SYS, qx::SdlAudio::DeviceRate, qx::SdlAudio::DeviceChannels},
    {AUDIO_S16SYS, 48000, 1},
};

std::uint32_t ReadLE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void PlayFromMemory(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image(data, data + size);
    if (image.size() < RiffHeaderBytes) image.resize(RiffHeaderBytes);
    if (std::memcmp(image.data(), "RIFF", 4) == 0) {
        const std::size_t claimed = std::size_t(ReadLE32(image.data() + 4)) + RiffHeaderBytes;
        if (claimed > image.size()) {
            if (claimed > MaxPaddedImageBytes) return;
            image.resize(claimed);
        }
    }
    qx::sndPlaySound(reinterpret_cast<const char*>(image.data()),
                     qx::SND_MEMORY | qx::SND_ASYNC | qx::SND_NODEFAULT);
    qx::sndPlaySound(nullptr, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        PlayFromMemory(data, size);
        const auto sound = qx::DecodeWav({data, size});
        // For looking at a corpus: what each input decodes to.
        if (std::getenv("QX_FUZZ_VERBOSE"))
            std::fprintf(
                stderr, sound ? "format %#x, %d Hz, %d channels, %zu bytes, %u ms\n" : "refused\n",
                sound ? sound->Format : 0, sound ? sound->Rate : 0, sound ? sound->Channels : 0,
                sound ? sound->Samples.size() : 0, sound ? sound->LengthMs : 0);
        if (!sound) return 0;
        QX_ASSERT(sound->Channels > 0 && sound->Rate > 0);
        for (const auto& format : DeviceFormats) {
            const std::vector<std::uint8_t> pcm = qx::SdlAudio::Convert(*sound, format);
            const std::size_t frameBytes =
                std::size_t(SDL_AUDIO_BITSIZE(format.Format) / 8) * std::size_t(format.Channels);
            QX_ASSERT(pcm.size() % frameBytes == 0);
        }
    } catch (const qx::Exception&) {
    }
    return 0;
}
