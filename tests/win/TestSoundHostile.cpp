#include "backends/sdl/SdlAudio.h"
#include "win/Sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// WAV images the fuzzer found (tests/data/wav/crash-*.wav) and what they taught: no header field
// may make the loader allocate more than the image can fill, and the conversion to the device
// takes an empty sound.

namespace qx {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SDL's allocations pass through these while a test watches, so the largest single request
// is known. They forward to SDL's own functions, so memory may change hands either way.
struct SdlAllocations {
    static inline SDL_malloc_func Malloc = nullptr;
    static inline SDL_calloc_func Calloc = nullptr;
    static inline SDL_realloc_func Realloc = nullptr;
    static inline SDL_free_func Free = nullptr;
    static inline std::size_t Largest = 0;

    static void* CountedMalloc(std::size_t n) {
        Largest = std::max(Largest, n);
        return Malloc(n);
    }
    static void* CountedCalloc(std::size_t count, std::size_t n) {
        Largest = std::max(Largest, count * n);
        return Calloc(count, n);
    }
    static void* CountedRealloc(void* p, std::size_t n) {
        Largest = std::max(Largest, n);
        return Realloc(p, n);
    }

    SdlAllocations() {
        SDL_GetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free);
        SDL_SetMemoryFunctions(&CountedMalloc, &CountedCalloc, &CountedRealloc, Free);
        Largest = 0;
    }
    ~SdlAllocations() { SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free); }
};

// Whatever a decoder keeps beside the samples (SDL's chunk list, its RWops) stays below this.
constexpr std::size_t LoaderOverheadBytes = 64 << 10;
// IMA ADPCM, the densest format SDL reads: 4 bits a sample become 16.
constexpr std::size_t MaxExpansion = 4;

TEST(SoundHostileTest, ChunkSizesBeyondTheImageAllocateNoMoreThanTheImageHolds) {
    struct Case {
        const char* File;
        const char* What;
    };
    const Case cases[] = {
        {"crash-data-chunk-4gb.wav", "a data chunk claiming 3.8 GB after a valid RIFF header"},
        {"crash-bare-wave-data-3gb.wav", "a data chunk claiming 2.9 GB after a bare WAVE tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto image = ReadBytes(fs::path(QX_TEST_DATA) / "wav" / c.File);
        ASSERT_FALSE(image.empty());
        std::size_t largest = 0;
        std::shared_ptr<const SoundData> sound;
        {
            SdlAllocations watch;
            sound = DecodeWav(image);
            largest = SdlAllocations::Largest;
        }
        EXPECT_LE(largest, image.size() * MaxExpansion + LoaderOverheadBytes)
            << "SDL was asked for what the header claims";
        if (sound) {
            EXPECT_LE(sound->Samples.size(), image.size() * MaxExpansion)
                << "no more samples than the image holds";
        }
    }
}

TEST(SoundHostileTest, ADataChunkCutShortPlaysTheWholeFramesThatAreThere) {
    // 16-bit stereo (4-byte frames) whose data chunk says 1000 bytes and holds 10.
    std::vector<std::uint8_t> image = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W',  'A', 'V',
                                       'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,    1,   0,
                                       2,   0,   0x40, 0x1F, 0,   0,   0x00, 0x7D, 0,    0,   4,
                                       0,   16,  0,    'd',  'a', 't', 'a',  0xE8, 0x03, 0,   0};
    for (std::uint8_t i = 1; i <= 10; ++i)
        image.push_back(i);
    const std::uint32_t riff = std::uint32_t(image.size() - 8);
    for (int i = 0; i < 4; ++i)
        image[4 + std::size_t(i)] = std::uint8_t(riff >> (8 * i));

    const auto sound = DecodeWav(image);
    ASSERT_TRUE(sound) << "a cut-off recording still plays";
    EXPECT_EQ(sound->Channels, 2);
    EXPECT_EQ(sound->Rate, 8000);
    EXPECT_EQ(sound->Samples, std::vector<std::uint8_t>({1, 2, 3, 4, 5, 6, 7, 8}))
        << "the two whole frames, not the half one";
}

TEST(SoundHostileTest, AnEmptySoundConvertsToNothing) {
    SoundData empty;
    empty.Format = AUDIO_U8;
    empty.Rate = 8000;
    empty.Channels = 1;
    const SdlAudio::DeviceFormat device{AUDIO_S16SYS, SdlAudio::DeviceRate,
                                        SdlAudio::DeviceChannels};
    EXPECT_TRUE(SdlAudio::Convert(empty, device).empty());
}

TEST(SoundHostileTest, RatesFarFromAnyRecordingAreRefusedBeforeTheResampler) {
    struct Case {
        const char* File;
        const char* What;
    } const cases[] = {
        // The fmt chunk's rate field holds the bytes "data": SDL's sizes overflow int.
        {"crash-rate-1.6ghz.wav", "1,635,017,060 Hz"},
        // Every frame becomes 14,700: SDL asks for 60 MB for each piece put in, 2 GB in all.
        {"oom-rate-3hz.wav", "3 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto sound = DecodeWav(ReadBytes(fs::path(QX_TEST_DATA) / "wav" / c.File));
        ASSERT_TRUE(sound) << "SDL's loader takes it";
        EXPECT_TRUE(sound->Rate < SdlAudio::MinConvertRate ||
                    sound->Rate > SdlAudio::MaxConvertRate);
        std::size_t largest = 0;
        for (const SdlAudio::DeviceFormat device :
             {SdlAudio::DeviceFormat{AUDIO_S16SYS, SdlAudio::DeviceRate, SdlAudio::DeviceChannels},
              SdlAudio::DeviceFormat{AUDIO_S16SYS, 48000, 1}}) {
            SdlAllocations watch;
            EXPECT_TRUE(SdlAudio::Convert(*sound, device).empty()) << "refused, not resampled";
            largest = std::max(largest, SdlAllocations::Largest);
        }
        EXPECT_LE(largest, LoaderOverheadBytes) << "SDL was not asked for its buffers";
    }
}

TEST(SoundHostileTest, ConversionTakesTheResultAndNoMoreAndRefusesPastItsLimit) {
    // A minute of 8-bit mono at 11025 Hz: four times the rate, two channels, two bytes each.
    SoundData minute;
    minute.Format = AUDIO_U8;
    minute.Rate = 11025;
    minute.Channels = 1;
    minute.Samples.assign(std::size_t(minute.Rate) * 60, 128);
    const SdlAudio::DeviceFormat device{AUDIO_S16SYS, 44100, 2};
    const std::size_t expected = minute.Samples.size() * 4 * 2 * 2;
    std::vector<std::uint8_t> pcm;
    std::size_t largest = 0;
    {
        SdlAllocations watch;
        pcm = SdlAudio::Convert(minute, device);
        largest = SdlAllocations::Largest;
    }
    EXPECT_NEAR(double(pcm.size()), double(expected), 64.0) << "the whole minute";
    EXPECT_LE(largest, expected / 16) << "SDL works in pieces, not on an expanded copy";
    EXPECT_EQ(pcm.size() % 4, 0u) << "whole frames";
    EXPECT_TRUE(SdlAudio::Convert(minute, device, expected / 2).empty()) << "past the limit";
    EXPECT_GT(SdlAudio::MaxConvertedBytes, std::size_t(MaxSoundMs) / 1000 * 44100 * 2 * 2)
        << "the longest sound fits";
}

} // namespace
} // namespace qx
