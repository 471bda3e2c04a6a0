#pragma once

#include "win/AudioSink.h"

namespace qx {

class Backend;

// A sink without a device: it plays nothing but keeps each sound's timing on the window
// system's clock, so that a program without sound behaves as one with it.
class SilentAudio : public AudioSink {
public:
    void Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound, bool loop) override;
    void Stop() override;
    bool Playing() override;
    std::optional<std::uint64_t> EndsAt() override;
    void WaitForEnd() override;

protected:
    // The window system's clock while it runs, else the steady clock.
    virtual std::uint64_t Now();
    // Lets time pass until `ms` (or less, when input arrives first).
    virtual void WaitUntil(std::uint64_t ms);

private:
    // A sound started under another run of the window system has nothing to do with this one.
    bool SameRun();

    bool FActive = false;
    bool FLoop = false;
    std::uint64_t FStart = 0;
    std::uint64_t FEnd = 0;
    const Backend* FBackend = nullptr;
};

} // namespace qx
