#pragma once

#include "win/Backend.h"
#include "win/WinApi.h"

#include <memory>
#include <optional>

namespace qx {

struct Window;
class WindowSystem;

namespace Internal {
struct SystemState;
inline SystemState& StateOf(WindowSystem& ws);
} // namespace Internal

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
    const Surface& Screen() const;
    TRect ScreenRect() const;
    void Compose();
    void InvalidateScreen(const TRect& screenRect);
    // Outstanding screen changes, not yet presented, and since when (clock time) there are any.
    const Region& ScreenDirty() const;
    std::uint64_t ScreenDirtySince() const;

    // Input, in screen coordinates; turned into messages when the queue is read.
    void InjectMouseMove(TPoint p);
    void InjectMouseButton(MouseButton b, bool down, TPoint p);
    void InjectKey(WPARAM vk, bool down);
    void InjectChar(unsigned char ch);
    bool HasPendingInput() const;
    // True when a message, input, paint or due timer waits.
    bool HasWork();
    std::optional<std::uint64_t> NextTimerDue() const;

    void SetTimerLimit(int limit);
    int TimerLimit() const;
    int LiveTimers() const;
    int LiveWindows() const;
    int LiveHooks() const;
    int LiveGdiObjects() const;
    // Budgets behind the resource figures: the graphics figure is the free share of
    // GdiBudget live graphics objects, the user figure the free share of UserBudget windows,
    // timers and window-procedure hooks, the system figure the lower of the two.
    static constexpr int GdiBudget = 2000;
    static constexpr int UserBudget = 600;

    // The implementation's, used by the WinApi.h functions.
    Window* Find(HWND h) const;
    Window& Checked(HWND h) const; // throws EInvalidOperation for a stale handle
    HWND NewWindow(std::unique_ptr<Window> w);
    void FreeWindow(HWND h);

private:
    friend Internal::SystemState& Internal::StateOf(WindowSystem& ws);
    void ComposePieces();

    explicit WindowSystem(std::unique_ptr<Backend> backend, const Options& options);
    std::unique_ptr<Backend> FBackend;
    // Every window, the queues, capture, focus, timers, the screen and the menus' state: all
    // that a shutdown resets. Its type is known inside win/ only (WindowSystemInternal.h).
    std::unique_ptr<Internal::SystemState> FState;
};

} // namespace qx
