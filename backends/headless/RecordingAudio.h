#pragma once

#include "win/SilentAudio.h"

#include <vector>

namespace qx {

class HeadlessBackend;

// The headless backend's sink: silent, on the virtual clock, and it keeps a record of every
// sound started and stopped. A synchronous sound lets its length pass on the clock.
class RecordingAudio : public SilentAudio {
public:
    explicit RecordingAudio(HeadlessBackend& clock) : FClock(clock) {}

    void Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound, bool loop) override;
    void Stop() override;

    // Oldest first: each sound started (as the service described it) and each stop of one
    // that played (Source Stop, at its time).
    const std::vector<SoundEvent>& Records() const { return FRecords; }
    void ClearRecords() { FRecords.clear(); }
    // The samples of the last sound started, as the service handed them over.
    const std::shared_ptr<const SoundData>& LastSound() const { return FLast; }

protected:
    std::uint64_t Now() override;
    void WaitUntil(std::uint64_t ms) override;

private:
    HeadlessBackend& FClock;
    std::vector<SoundEvent> FRecords;
    std::shared_ptr<const SoundData> FLast;
};

} // namespace qx
