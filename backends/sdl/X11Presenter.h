#pragma once

#include "gfx/Geometry.h"
#include "gfx/Surface.h"

#include <memory>

struct SDL_Window;

namespace qx {

class X11Library;

// Puts screen rectangles straight from our surface into the window of an X11 desktop. SDL's
// window surface would be a second full copy of the screen (3 MiB of shared memory for
// 1024x768) and waits for the server after every update; here the pixels go out with the
// request and the connection is only flushed. Only for windows the screen fills at its own size
// or less; anything else (other desktops, other pixel layouts) stays with SDL's surface.
class X11Presenter {
public:
    // Null when the window is not on X11 or its pixels are not our layout.
    static std::unique_ptr<X11Presenter> Create(SDL_Window* window);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Shows the part `src` of the screen at window position `dst` (both clipped by the caller).
    void Put(const Surface& screen, const TRect& src, TPoint dst);
    // Black where the window shows no screen.
    void Clear(const TRect& window) { Fill(window, 0); }
    // One colour (our pixel value) over a window rectangle, without sending its pixels.
    void Fill(const TRect& window, Pixel color);
    // Sends what was put; does not wait for the server.
    void Flush();
    // Waits up to `timeoutMs` (0: just looks) for events from the server, without reading
    // them: one wait on the connection instead of the event pump's repeated polling.
    enum class WaitResult { Events, Timeout, Interrupted };
    WaitResult WaitForEvents(int timeoutMs);

private:
    X11Presenter() = default;

    std::unique_ptr<X11Library> FX;
    void* FDisplay = nullptr;
    unsigned long FWindow = 0;
    void* FGc = nullptr;
    int FDepth = 0;
};

} // namespace qx
