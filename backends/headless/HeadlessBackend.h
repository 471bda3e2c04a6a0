#pragma once

#include "backends/headless/RecordingAudio.h"
#include "win/Backend.h"

#include <functional>

namespace qx {

// The screen in memory and a virtual clock: time passes only when a test or script says so,
// so everything that depends on time is exact and repeatable.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    std::uint64_t NowMs() override { return FNow; }
    TimeOfDay LocalTime() override;
    void PollInput() override {}
    void WaitInput(std::optional<std::uint64_t> untilMs) override;
    void Present(const Surface& screen, const Region& dirty) override;
    void SetCursorShape(CursorShape shape) override { FCursor = shape; }
    void SetCursorClip(const std::optional<TRect>& clip) override { FClip = clip; }
    void SetTitle(const std::string& utf8Title) override { FTitle = utf8Title; }
    void SetIcon(const IconImage& icon) override { FIcon = icon; }
    AudioSink* Audio() override { return &FAudio; }

    // The time of day at virtual time 0.
    void SetTimeOfDay(int hour, int minute, int second);
    void SetNow(std::uint64_t ms) { FNow = ms; }

    // Called when the program waits with nothing to do: the driver of the program (a script, a
    // test) injects input or lets time pass here. Returns false when it has nothing more to
    // say; then the wait lets virtual time run to the next timer, or fails when there is none.
    std::function<bool()> OnIdle;

    // Runs the messages that are due without letting time pass.
    static void Pump();
    // Lets `ms` of virtual time pass, running every message and timer on the way.
    void RunFor(std::uint64_t ms);

    CursorShape Cursor() const { return FCursor; }
    const std::optional<TRect>& CursorClip() const { return FClip; }
    const std::string& Title() const { return FTitle; }
    const IconImage& Icon() const { return FIcon; }
    long long PresentCount() const { return FPresents; }
    long long PixelsPresented() const { return FPixels; }
    // Every sound played, on the virtual clock.
    RecordingAudio& Recorder() { return FAudio; }

private:
    std::uint64_t FNow = 0;
    // Virtual time that passed in waits with no driver (no OnIdle) to give input.
    std::uint64_t FUndrivenMs = 0;
    static constexpr std::uint64_t UndrivenLimitMs = 10 * 60 * 1000;
    int FBaseSeconds = 19 * 3600 + 52 * 60 + 32;
    CursorShape FCursor = CursorShape::Arrow;
    std::optional<TRect> FClip;
    std::string FTitle;
    IconImage FIcon;
    long long FPresents = 0;
    long long FPixels = 0;
    RecordingAudio FAudio{*this};
};

} // namespace qx
