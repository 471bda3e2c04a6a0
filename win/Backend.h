#pragma once

#include "gfx/Geometry.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class AudioSink;

struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// Cursor shapes the window system can show.
enum class CursorShape {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeNS,
    SizeWE,
    SizeNWSE,
    SizeNESW,
    SizeAll,
    No,
    Hand,
    VSplit,
    HSplit,
    None,
    Drag, // an arrow with a page below it, while a control is dragged
};

// A part of the composed screen (screen coordinates): pixels of a window's backing store, with
// Rect's top-left at SourceAt in it, or, without a source, the colour Fill (the desktop).
struct ScreenPiece {
    TRect Rect;
    const Surface* Source = nullptr;
    TPoint SourceAt;
    Pixel Fill = 0;
};

// A picture with a transparency mask (1 = transparent), for window icons.
struct IconImage {
    Surface Image;
    std::vector<std::uint8_t> Mask;
};

// What the window system needs from the machine: time, input, a place to show the screen.
// Implemented once per backend (backends/sdl, backends/headless).
class Backend {
public:
    virtual ~Backend() = default;

    // Monotonic milliseconds since start; the one clock of the system.
    virtual std::uint64_t NowMs() = 0;
    virtual TimeOfDay LocalTime() = 0;

    // Feeds pending input to the window system (InjectMouse..., InjectKey...) without waiting.
    virtual void PollInput() = 0;
    // Waits until input arrives or the clock reaches `untilMs` (forever when empty), feeding
    // what arrives. Must not spin.
    virtual void WaitInput(std::optional<std::uint64_t> untilMs) = 0;

    // The screen changed inside `dirty` (screen coordinates): show it.
    virtual void Present(const Surface& screen, const Region& dirty) = 0;
    // A backend that can show the screen from the windows' own pixels says so here; the window
    // system then keeps no composed screen of its own (Screen() stays empty) and hands it the
    // changed parts as pieces that tile the change, instead of calling Present.
    virtual bool TakesPieces() const { return false; }
    virtual void PresentPieces(const std::vector<ScreenPiece>& /*pieces*/, TSize /*screen*/) {}
    virtual void SetCursorShape(CursorShape shape) = 0;
    // Confine the pointer (screen coordinates) or free it (nullopt).
    virtual void SetCursorClip(const std::optional<TRect>& clip) = 0;
    // Moves the pointer (screen coordinates), where the machine allows it.
    virtual void WarpCursor(TPoint) {}
    // How late a timer may come so that timers due close together share one wake-up (the
    // original's timers had a granularity of 55 ms). 0 keeps every tick exact.
    virtual unsigned TimerSlackMs() const { return 0; }
    // How long a change of the screen may wait for more of the same wake-up before a reading
    // of the queue that finds it empty shows it (the wait for input always shows it first).
    // 0: every such reading shows it.
    virtual unsigned FrameDelayMs() const { return 0; }
    // Title and icon of the desktop window, from the main window.
    virtual void SetTitle(const std::string& utf8Title) = 0;
    virtual void SetIcon(const IconImage& icon) = 0;
    // Where sounds go; none: the sound service keeps their timing silently.
    virtual AudioSink* Audio() { return nullptr; }
    // The free share (percent) of one resource (GFSR_SYSTEMRESOURCES, GFSR_GDIRESOURCES,
    // GFSR_USERRESOURCES) where the machine has figures of its own; none: the window system's
    // count of its objects against its budgets.
    virtual std::optional<std::uint16_t> FreeResources(int /*which*/) { return std::nullopt; }
};

} // namespace qx
