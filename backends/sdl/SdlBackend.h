#pragma once

#include "backends/sdl/ScreenFit.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/X11Presenter.h"
#include "win/Backend.h"
#include "win/Messages.h"

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace qx {

// The screen in one resizable window on the user's desktop, with real time, mouse and keyboard.
// Pixels go straight to the X window where it can take ours (X11Presenter), else through
// SDL's window surface, and only the changed rectangles: on machines without a GPU anything
// else runs through a software OpenGL and costs many times the CPU and memory.
// Waiting blocks in SDL until an event or the next timer; the backend never polls.
class SdlBackend : public Backend {
public:
    // Opens the desktop window for a screen of this size. Throws Exception (one line naming
    // SDL's reason) when there is no display.
    explicit SdlBackend(TSize screen = {1024, 768});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::uint64_t NowMs() override;
    TimeOfDay LocalTime() override;
    void PollInput() override;
    void WaitInput(std::optional<std::uint64_t> untilMs) override;
    void Present(const Surface& screen, const Region& dirty) override;
    // The screen is never kept whole here: on X11 the pieces go from the windows' backing
    // stores straight to the X server, elsewhere into a screen of the backend's own.
    bool TakesPieces() const override { return true; }
    void PresentPieces(const std::vector<ScreenPiece>& pieces, TSize screen) override;
    void SetCursorShape(CursorShape shape) override;
    void SetCursorClip(const std::optional<TRect>& clip) override;
    void WarpCursor(TPoint p) override;
    // Timers due within this of each other share one wake-up of the desktop program: the
    // granularity of the original's timers (its clock ticked 18.2 times a second).
    unsigned TimerSlackMs() const override { return 55; }
    // A frame at 60 Hz: what a busy program changes is shown at that rate at least.
    unsigned FrameDelayMs() const override { return 16; }
    void SetTitle(const std::string& utf8Title) override;
    void SetIcon(const IconImage& icon) override;
    AudioSink* Audio() override { return &FAudio; }

    const ScreenFit& Fit() const { return FFit; }

private:
    void HandleEvent(const SDL_Event& e);
    void Drain();
    void Refit();
    void PresentAll();
    // The X window takes our pixels as they are (not enlarged).
    bool Direct() const { return FDirect && FFit.Factor == 1; }
    void PresentDirect(const Surface& screen, const Region& dirty);
    void PutPieces(const std::vector<ScreenPiece>& pieces);
    // Has the window system compose the whole screen again (the desktop lost our pixels).
    void RequestWholeScreen();
    void ApplyClip();
    void ReleaseKeys();

    SDL_Window* FWindow = nullptr;
    ScreenFit FFit;
    TSize FWindowSize;
    std::unique_ptr<X11Presenter> FDirect;
    // The screen last presented, shown again whole when the desktop lost the window's pixels;
    // null when the last pieces went straight to the X server.
    const Surface* FLastScreen = nullptr;
    // The composed screen, only where the pieces cannot go straight to the X window.
    Surface FScreen;
    bool FNeedFull = false;
    // The window's area around the screen is to be cleared (first frame, new size).
    bool FMargins = true;
    std::uint64_t FLastPump = 0;
    // Shortest time between two looks at the X connection while the program runs.
    static constexpr std::uint64_t PollLookMs = 2;
    // Longest single wait on the X connection before the event pump runs again.
    static constexpr std::uint64_t MaxQuietWaitMs = 1000;
    std::optional<TRect> FClip;
    std::array<SDL_Cursor*, 16> FCursors{};
    CursorShape FShape = CursorShape::Arrow;
    bool FCursorHidden = false;
    std::unordered_set<WPARAM> FKeysDown;
    bool FLastKeyMadeChar = false;
    // Opens the device only with the first sound.
    SdlAudio FAudio;
};

} // namespace qx
