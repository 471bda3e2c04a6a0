#pragma once

#include "win/Backend.h"
#include "win/WinApi.h"

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qx {

struct Window;

enum class MouseButton { Left, Right, Middle };

// The state of the window system: every window, the queues, capture, focus, timers and the
// screen. One instance runs at a time; the free functions of WinApi.h work on it. Tests and the
// headless driver also use it directly to inject input and look at the screen.
class WindowSystem {
public:
    struct Options {
        int ScreenWidth = 1024;
        int ScreenHeight = 768;
        int TimerLimit = 32;
    };

    static WindowSystem& Start(std::unique_ptr<Backend> backend, const Options& options);
    static WindowSystem& Start(std::unique_ptr<Backend> backend) {
        return Start(std::move(backend), Options{});
    }
    // Destroys every window and stops the system.
    static void Shutdown();
    static bool Running();
    static WindowSystem& Get();

    ~WindowSystem();

    Backend& GetBackend() { return *FBackend; }
    std::uint64_t Now() { return FBackend->NowMs(); }

    // The screen as last composed; Compose brings it up to date and presents what changed.
    // Empty where the backend takes the composition as pieces (Backend::TakesPieces).
    const Surface& Screen() const { return FScreen; }
    TRect ScreenRect() const { return {0, 0, FScreenSize.cx, FScreenSize.cy}; }
    void Compose();
    void InvalidateScreen(const TRect& screenRect);
    // Outstanding screen changes, not yet presented, and since when (clock time) there are any.
    const Region& ScreenDirty() const { return FScreenDirty; }
    std::uint64_t ScreenDirtySince() const { return FScreenDirtySince; }

    // Input, in screen coordinates; turned into messages when the queue is read.
    void InjectMouseMove(TPoint p);
    void InjectMouseButton(MouseButton b, bool down, TPoint p);
    void InjectKey(WPARAM vk, bool down);
    void InjectChar(unsigned char ch);
    bool HasPendingInput() const { return !FInput.empty(); }
    // True when a message, input, paint or due timer waits.
    bool HasWork();
    std::optional<std::uint64_t> NextTimerDue() const;

    void SetTimerLimit(int limit) { FTimerLimit = limit; }
    int TimerLimit() const { return FTimerLimit; }
    int LiveTimers() const { return int(FTimers.size()); }
    int LiveWindows() const { return FLiveWindows; }
    int LiveHooks() const { return FHooks; }
    int LiveGdiObjects() const { return FGdiObjects; }
    // Budgets behind the resource figures: the graphics figure is the free share of
    // GdiBudget live graphics objects, the user figure the free share of UserBudget windows,
    // timers and window-procedure hooks, the system figure the lower of the two.
    static constexpr int GdiBudget = 2000;
    static constexpr int UserBudget = 600;

    // Everything below is the implementation's, used by the WinApi.h functions.
    struct Timer {
        HWND Hwnd;
        UINT Id;
        std::uint16_t Elapse;
        TIMERPROC Proc;
        std::uint64_t Due;
        bool Pending; // a WM_TIMER for it is in the making (at most one)
    };
    struct InputEvent {
        enum Kind { Move, Button, Key, Char } Type;
        TPoint Pt;
        MouseButton Btn = MouseButton::Left;
        bool Down = false;
        WPARAM Vk = 0;
        unsigned char Ch = 0;
    };

    Window* Find(HWND h) const;
    Window& Checked(HWND h) const; // throws EInvalidOperation for a stale handle
    HWND NewWindow(std::unique_ptr<Window> w);
    void FreeWindow(HWND h);

    std::map<String, WNDCLASS> FClasses;
    std::vector<std::unique_ptr<Window>> FSlots;
    std::vector<std::uint32_t> FGenerations;
    // Free slots as a min-heap: the lowest is reused first, found without a scan.
    std::vector<std::uint32_t> FFreeSlots;
    int FLiveWindows = 0;
    std::vector<HWND> FTopLevel; // z-order, topmost first
    std::deque<MSG> FPosted;
    std::deque<InputEvent> FInput;
    bool FQuitPosted = false;
    int FQuitCode = 0;
    std::vector<Timer> FTimers;
    UINT FNextTimerId = 1;
    int FTimerLimit = 32;
    int FHooks = 0;
    int FGdiObjects = 0;
    HWND FCapture;
    HWND FFocus;
    HWND FActive;
    TPoint FCursorPos;
    std::optional<TRect> FCursorClip;
    CursorShape FCursor = CursorShape::Arrow;
    unsigned FButtons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    std::unordered_set<WPARAM> FKeysDown;
    // Double clicks: the last press, to pair it with the next one.
    HWND FLastClickWnd;
    UINT FLastClickMsg = 0;
    std::uint64_t FLastClickTime = 0;
    TPoint FLastClickPos;
    HWND FMouseWnd; // window under the mouse at the last move
    std::unordered_map<HDC, HWND> FDCs;
    // The system's own tracking of a window being moved or sized by its frame.
    struct FrameTrack {
        HWND Hwnd;
        LRESULT Hit = 0;
        TPoint Start;
        TRect StartRect;
        TRect Outline; // where the window would go now, on the screen
    };
    std::optional<FrameTrack> FTrack;

    Surface FScreen;
    TSize FScreenSize;
    Region FScreenDirty;
    std::uint64_t FScreenDirtySince = 0;

    // Counts changes that may have given a window something to paint; while it stands still,
    // the search for the next window to paint goes on where it stopped (Painting.cpp).
    std::uint64_t FPaintEpoch = 0;
    struct PaintCursor {
        bool Valid = false;
        std::uint64_t Epoch = 0;
        std::size_t TopNext = 0;                         // next top-level window
        std::vector<std::pair<HWND, std::size_t>> Stack; // windows entered, next child of each
        HWND Last;                                       // the window found last
    };
    PaintCursor FPaintCursor;

private:
    void ComposePieces();

    explicit WindowSystem(std::unique_ptr<Backend> backend, const Options& options);
    std::unique_ptr<Backend> FBackend;
};

} // namespace qx
