#pragma once

#include "backends/sdl/ScreenFit.h"
#include "backends/sdl/SdlAudio.h"
#include "win/Backend.h"
#include "win/Messages.h"

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

namespace qx {

struct XlibFunctions;

// The desktop window on X11 through Xlib alone: the same window, input and presenting as
// SdlBackend's on X11, without SDL. Debian's SDL brings the sound servers', ALSA's and
// Wayland's client libraries with it (3.5 MiB of the program's memory, and its start-up), and
// its window needs none of them; SDL is opened with the first sound instead. Xlib is opened at
// run time, so that the program still starts where only another desktop exists.
// The changed rectangles go straight from the windows' backing stores to the X server,
// enlarged by the fit's factor where the window is larger, without a screen of our own.
class X11Backend : public Backend {
public:
    // Null where it cannot serve: no Xlib, no display to open, or a screen whose pixels are
    // not ours (SdlBackend then shows the window).
    static std::unique_ptr<X11Backend> Open(TSize screen = {1024, 768});
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    std::uint64_t NowMs() override;
    TimeOfDay LocalTime() override;
    void PollInput() override;
    void WaitInput(std::optional<std::uint64_t> untilMs) override;
    void Present(const Surface& screen, const Region& dirty) override;
    bool TakesPieces() const override { return true; }
    void PresentPieces(const std::vector<ScreenPiece>& pieces, TSize screen) override;
    void SetCursorShape(CursorShape shape) override;
    void SetCursorClip(const std::optional<TRect>& clip) override;
    void WarpCursor(TPoint p) override;
    // As SdlBackend's: the original's timer granularity, a frame at 60 Hz.
    unsigned TimerSlackMs() const override { return 55; }
    unsigned FrameDelayMs() const override { return 16; }
    void SetTitle(const std::string& utf8Title) override;
    void SetIcon(const IconImage& icon) override;
    AudioSink* Audio() override { return &FAudio; }

    const ScreenFit& Fit() const { return FFit; }

private:
    X11Backend() = default;
    bool Create(TSize screen);
    void OpenInputMethod();
    void ReadEvents();
    void Drain();
    void HandleEvent(void* event);
    void Key(void* event, bool down);
    void Refit();
    void ApplyClip();
    void ReleaseKeys();
    void CloseRequested();
    // One rectangle of the screen (screen coordinates): `source` pixels with the rectangle's
    // top-left at `at` in it, or, without a source, `fill`.
    void Put(const TRect& screen, const Surface* source, TPoint at, Pixel fill);
    void ClearMargins();
    // A piece, or of a piece the window shows already only what changed.
    void PutPiece(const ScreenPiece& p);
    void SendFrame();

    std::unique_ptr<XlibFunctions> FX;
    void* FDisplay = nullptr;
    unsigned long FWindow = 0;
    void* FGc = nullptr;
    int FDepth = 0;
    void* FIm = nullptr;
    void* FIc = nullptr;
    bool FImTried = false;
    unsigned long FWmProtocols = 0;
    unsigned long FWmDelete = 0;
    unsigned long FWmPing = 0;
    unsigned long FNetWmName = 0;
    unsigned long FNetWmIcon = 0;
    unsigned long FUtf8String = 0;
    std::uint64_t FStartMs = 0;

    ScreenFit FFit;
    TSize FWindowSize;
    bool FNeedFull = false;
    bool FMargins = true;
    std::uint64_t FLastPump = 0;
    static constexpr std::uint64_t PollLookMs = 2;
    static constexpr std::uint64_t MaxQuietWaitMs = 1000;
    // Rows of an enlarged rectangle are made and sent in bands of about this many pixels.
    static constexpr std::size_t BandPixels = 64 * 1024;
    std::vector<Pixel> FBand;
    std::vector<const ScreenPiece*> FOrder;
    bool FSent = false; // requests went out since the last flush
    // What the window shows of the pieces last sent that were small (at scale 1): a clock's
    // panel repainted each second changes in a few digits, and only those go out again.
    struct Shown {
        TRect Rect;
        std::vector<Pixel> Pixels;
    };
    std::vector<Shown> FShown;
    static constexpr std::size_t ShownPieces = 8;
    static constexpr std::size_t ShownMaxPixels = 16 * 1024;

    std::optional<TRect> FClip;
    unsigned long FClipWindow = 0;
    bool FGrabbed = false;
    std::array<unsigned long, 17> FCursors{};
    CursorShape FShape = CursorShape::Arrow;
    std::unordered_set<WPARAM> FKeysDown;
    bool FLastKeyMadeChar = false;
    SdlAudio FAudio;
};

} // namespace qx
