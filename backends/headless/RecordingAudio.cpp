/*
 * Records sound starts and stops on the backend's virtual clock before passing each call on to
 * SilentAudio.
 */
#include "backends/headless/RecordingAudio.h"

#include "backends/headless/HeadlessBackend.h"

namespace qx {

void RecordingAudio::Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound,
                           bool loop) {
    FRecords.push_back(event);
    FLast = sound;
    SilentAudio::Start(event, std::move(sound), loop);
}

void RecordingAudio::Stop() {
    // Asked before the base class stops, so a Stop with nothing playing leaves no record.
    if (Playing()) {
        SoundEvent e;
        e.Source = SoundSource::Stop;
        e.StartMs = Now();
        FRecords.push_back(e);
    }
    SilentAudio::Stop();
}

std::uint64_t RecordingAudio::Now() {
    return FClock.NowMs();
}

void RecordingAudio::WaitUntil(std::uint64_t ms) {
    if (ms > FClock.NowMs()) FClock.SetNow(ms);
}

} // namespace qx
