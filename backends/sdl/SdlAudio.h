#pragma once

#include "win/SilentAudio.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qx {

// The audio device through SDL: opened on the first sound, closed again after a second
// without one (so that an idle program has no audio thread waking it), and each sound
// converted to the device's format. Where no device can be opened (no sound card, CI) the
// sounds go to a silent sink with the same timing. SDL_AUDIODRIVER=disk with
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
    // Converts samples to the device's format (what the device gets); empty when SDL cannot.
    static std::vector<std::uint8_t> Convert(const SoundData& sound, const DeviceFormat& to);

private:
    static void Callback(void* self, std::uint8_t* stream, int len);
    void Fill(std::uint8_t* stream, int len);
    bool OpenDevice(); // with FDeviceLock held
    void CloseDeviceLocked();
    void CloserLoop();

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
    std::vector<std::uint8_t> FPcm;
    std::size_t FPos = 0;
    bool FLoop = false;
    bool FActive = false;
    bool FDrained = false; // the last samples went to the device; one more callback ends it
    std::uint64_t FIdleSince = 0;

    SilentAudio FSilent; // where sounds go without a device
};

} // namespace qx
