#pragma once

#include "win/SilentAudio.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qx {

// The audio device through SDL: opened on the first sound, closed again after a second
// without one (so that an idle program has no audio thread waking it), and each sound
// converted to the device's format once (the service hands over the same samples for the
// same file, so a sound played again is not converted again). Where no device can be opened (no
// sound card, CI) the sounds go to a silent sink with the same timing. SDL_AUDIODRIVER=disk with
// SDL_DISKAUDIOFILE writes the samples to a file.
class SdlAudio : public AudioSink {
public:
    // The device's format; Format an SDL_AudioFormat value.
    struct DeviceFormat {
        std::uint16_t Format = 0;
        int Rate = 0;
        int Channels = 0;
    };
    static constexpr int DeviceRate = 44100;
    static constexpr int DeviceChannels = 2;
    static constexpr int DeviceBufferFrames = 1024;
    static constexpr std::uint64_t IdleCloseMs = 1000;
    // The most one converted sound may take: the service's longest sound at the device's
    // usual format with room to spare. A sound beyond it plays silently with its timing.
    static constexpr std::size_t MaxConvertedBytes = 160u << 20;
    // The rates a sound or device may have for conversion, well around those of recordings:
    // SDL's resampler sizes its buffers from the rates in int, which a header's 1.6 GHz
    // overflows, and by their ratio, which from 3 Hz is 60 MB for every piece put in.
    static constexpr int MinConvertRate = 1000;
    static constexpr int MaxConvertRate = 384000;
    // Converted sounds kept for the next play of the same samples.
    static constexpr std::size_t CachedConversions = 4;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound, bool loop) override;
    void Stop() override;
    bool Playing() override;
    std::optional<std::uint64_t> EndsAt() override;
    void WaitForEnd() override;

    // True from the first sound on while a device is open; false when none could be opened.
    bool DeviceOpen();
    DeviceFormat Format();
    // Closes the device now (it opens again with the next sound).
    void CloseDevice();
    // Converts samples to the device's format (what the device gets); empty when SDL cannot
    // or the result would be larger than `limit`. Never takes more than the result and a
    // small working buffer.
    static std::vector<std::uint8_t> Convert(const SoundData& sound, const DeviceFormat& to,
                                             std::size_t limit = MaxConvertedBytes);
    // Sounds converted so far (a sound played again from the cache is not counted).
    std::size_t Conversions();

private:
    static void Callback(void* self, std::uint8_t* stream, int len);
    void Fill(std::uint8_t* stream, int len);
    bool OpenDevice(); // with FDeviceLock held
    void CloseDeviceLocked();
    void CloserLoop();
    // The samples for the device, converted now or taken from the cache; null when they cannot
    // be converted. With FDeviceLock held.
    std::shared_ptr<const std::vector<std::uint8_t>>
    DeviceSamples(const std::shared_ptr<const SoundData>& sound);

    struct Conversion {
        std::shared_ptr<const SoundData> Source; // held, so that its address names it
        DeviceFormat Format;
        std::shared_ptr<const std::vector<std::uint8_t>> Pcm; // null: cannot be converted
    };
    std::vector<Conversion> FConversions; // newest first; with FDeviceLock held
    std::size_t FConversionCount = 0;

    // Open and close: the GUI thread and the closer thread.
    std::mutex FDeviceLock;
    std::condition_variable FDeviceChanged;
    std::uint32_t FDevice = 0;
    bool FTried = false;    // an open was tried and failed: silent from now on
    bool FInitDone = false; // SDL's audio subsystem started by us
    DeviceFormat FFormat;
    std::uint8_t FSilenceByte = 0;
    bool FQuit = false;
    std::thread FCloser;

    // The sound: the GUI thread and the audio thread.
    std::mutex FLock;
    std::condition_variable FEnded;
    std::shared_ptr<const std::vector<std::uint8_t>> FPcm;
    std::size_t FPos = 0;
    bool FLoop = false;
    bool FActive = false;
    bool FDrained = false; // the last samples went to the device; one more callback ends it
    std::uint64_t FIdleSince = 0;

    SilentAudio FSilent; // where sounds go without a device
};

} // namespace qx
