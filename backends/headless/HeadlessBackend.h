#pragma once

#include "backends/headless/RecordingAudio.h"
#include "win/Backend.h"

#include <functional>
#include <optional>
#include <vector>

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
    std::optional<std::uint16_t> FreeResources(int which) override;

    // The time of day at virtual time 0.
    void SetTimeOfDay(int hour, int minute, int second);
    void SetNow(std::uint64_t ms) { FNow = ms; }

    // The free resources the program sees in place of the window system's count: the system,
    // graphics and user figures; none gives the count back. While figures are set, the
    // resources asked for are recorded in order.
    struct ResourceFigures {
        std::uint16_t System = 100;
        std::uint16_t Gdi = 100;
        std::uint16_t User = 100;
    };
    void SetFreeResources(const std::optional<ResourceFigures>& figures);
    const std::vector<int>& ResourceQueries() const { return FResourceQueries; }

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
    std::optional<ResourceFigures> FResources;
    std::vector<int> FResourceQueries;
    long long FPresents = 0;
    long long FPixels = 0;
    RecordingAudio FAudio{*this};
};

} // namespace qx
