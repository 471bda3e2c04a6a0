#pragma once

#include "rtl/RingLog.h"
#include "win/SilentAudio.h"

namespace qx {

class HeadlessBackend;

// The headless backend's sink: silent, on the virtual clock, and it keeps a record of the
// latest sounds started and stopped (a ring: a virtual day of the walker's steps would
// otherwise fill memory). A synchronous sound lets its length pass on the clock. Every event
// as it happens goes to the sound service's observer (SetSoundObserver).
class RecordingAudio : public SilentAudio {
public:
    static constexpr std::size_t RecordCapacity = 4096;

    explicit RecordingAudio(HeadlessBackend& clock) : FClock(clock) {}

    void Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound, bool loop) override;
    void Stop() override;

    // Oldest first, the latest RecordCapacity: each sound started (as the service described
    // it) and each stop of one that played (Source Stop, at its time).
    const TRingLog<SoundEvent>& Records() const { return FRecords; }
    void ClearRecords() { FRecords.clear(); }
    // The samples of the last sound started, as the service handed them over.
    const std::shared_ptr<const SoundData>& LastSound() const { return FLast; }

protected:
    std::uint64_t Now() override;
    void WaitUntil(std::uint64_t ms) override;

private:
    HeadlessBackend& FClock;
    TRingLog<SoundEvent> FRecords{RecordCapacity};
    std::shared_ptr<const SoundData> FLast;
};

} // namespace qx
