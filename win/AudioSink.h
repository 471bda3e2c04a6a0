#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// The samples of one sound as SDL's WAV loader hands them over: Format is an SDL_AudioFormat
// value (AUDIO_U8, AUDIO_S16LSB, ...), so that a sink can convert them to its device.
struct SoundData {
    std::uint16_t Format = 0;
    int Rate = 0;
    int Channels = 0;
    std::vector<std::uint8_t> Samples;
    std::uint32_t LengthMs = 0;
};

// What one call of the sound service did.
enum class SoundSource {
    File,    // a WAV file found on a drive
    System,  // one of the system sounds, by its name
    Default, // the default sound, for a name that is neither
    Memory,  // a WAV image in memory (SND_MEMORY)
    Stop,    // the sound that played was stopped
    None,    // nothing found and SND_NODEFAULT: nothing played
    Refused, // SND_NOSTOP while a sound played: nothing played, nothing stopped
};

struct SoundEvent {
    std::string Name; // as the caller gave it (code page 1252)
    unsigned Flags = 0;
    SoundSource Source = SoundSource::None;
    std::string What;          // the file's full DOS name, or the system sound's name
    std::uint64_t StartMs = 0; // on the window system's clock
    std::uint32_t LengthMs = 0;
    std::string Problem; // why the sound found was not played (too long), else empty
};

// Where the sound service sends its samples, one sound at a time. A backend provides one
// (Backend::Audio); every call comes from the GUI thread.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Starts the sound at once, cutting off the one that plays. With `loop` it repeats until
    // stopped or replaced.
    virtual void Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound,
                       bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool Playing() = 0;
    // When the sound that plays will have ended, on the window system's clock; none for a
    // loop or when nothing plays.
    virtual std::optional<std::uint64_t> EndsAt() = 0;
    // Returns when the sound that plays has ended, letting time pass. Messages are not
    // dispatched meanwhile: they wait in the queue, as on the original.
    virtual void WaitForEnd() = 0;
};

} // namespace qx
