#include "win/SilentAudio.h"

#include "win/WindowSystem.h"

#include <chrono>
#include <thread>

namespace qx {

namespace {

const Backend* RunningBackend() {
    return WindowSystem::Running() ? &WindowSystem::Get().GetBackend() : nullptr;
}

} // namespace

void SilentAudio::Start(const SoundEvent&, std::shared_ptr<const SoundData> sound, bool loop) {
    FStart = Now();
    FEnd = FStart + (sound ? sound->LengthMs : 0);
    FLoop = loop;
    FActive = true;
    FBackend = RunningBackend();
}

void SilentAudio::Stop() {
    FActive = false;
}

bool SilentAudio::SameRun() {
    if (!FActive) return false;
    // A new run starts its clock again and has a backend of its own.
    if (RunningBackend() != FBackend || Now() < FStart) FActive = false;
    return FActive;
}

bool SilentAudio::Playing() {
    if (!SameRun()) return false;
    if (!FLoop && Now() >= FEnd) FActive = false;
    return FActive;
}

std::optional<std::uint64_t> SilentAudio::EndsAt() {
    if (!Playing() || FLoop) return std::nullopt;
    return FEnd;
}

void SilentAudio::WaitForEnd() {
    // A loop never ends by itself; the service only waits for sounds played once.
    if (FLoop) return;
    while (Playing())
        WaitUntil(FEnd);
}

std::uint64_t SilentAudio::Now() {
    if (WindowSystem::Running()) return WindowSystem::Get().Now();
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

void SilentAudio::WaitUntil(std::uint64_t ms) {
    if (WindowSystem::Running()) {
        // Input that arrives meanwhile is queued, not dispatched.
        WindowSystem::Get().GetBackend().WaitInput(ms);
        return;
    }
    const std::uint64_t now = Now();
    if (ms > now) std::this_thread::sleep_for(std::chrono::milliseconds(ms - now));
}

} // namespace qx
