#include "backends/sdl/SdlBackend.h"

#include "backends/sdl/SdlKeys.h"
#include "backends/sdl/X11Title.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include "win/SdlLibrary.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace qx {

namespace {

constexpr Uint32 Opaque = 0xFF000000;

// SDL's reason, in the library's code page, after the table's text.
[[noreturn]] void Fail(MsgId id) {
    throw Exception(LoadStr(id) + ": " + Utf8ToAnsi(QX_SDL(SDL_GetError)()));
}

SDL_SystemCursor SystemCursorOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::SizeNS:
    case CursorShape::VSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeWE:
    case CursorShape::HSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Where libdbus looks for the session bus before it falls back to starting one.
constexpr const char* SessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* RuntimeDirVariable = "XDG_RUNTIME_DIR";
// An address libdbus rejects at once, so that SDL gives up on the bus for good.
constexpr const char* NoSessionBus = "disabled:";

// Whether a session bus can be found without starting one.
bool SessionBusReachable() {
    if (std::getenv(SessionBusVariable)) return true;
    const char* runtime = std::getenv(RuntimeDirVariable);
    if (!runtime || !*runtime) return false;
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// SDL connects to the session bus on start (for an input method and the screen saver). With
// no bus about, libdbus forks a helper to launch one, which costs some 10 ms and finds
// nothing; such a machine has no bus-driven input method either, and keys still arrive as
// text through X. The variable is set for SDL's start only, where the user has not set it.
class SessionBusGuard {
public:
    SessionBusGuard() : FSet(!SessionBusReachable()) {
        if (FSet) setenv(SessionBusVariable, NoSessionBus, 0);
    }
    ~SessionBusGuard() {
        if (FSet) unsetenv(SessionBusVariable);
    }
    SessionBusGuard(const SessionBusGuard&) = delete;
    SessionBusGuard& operator=(const SessionBusGuard&) = delete;

private:
    bool FSet;
};

SDL_Rect ToSdl(const TRect& r) {
    return {r.Left, r.Top, r.Width(), r.Height()};
}

// Copies the screen pixels behind `win` (window pixels, inside the target) into the target,
// enlarged by the fit's factor. Our pixels are already in the layout of SDL's RGB888; other
// window formats are converted a row at a time.
void CopyScaled(const Surface& screen, const ScreenFit& fit, SDL_Surface* target, const TRect& win,
                std::vector<Pixel>& row) {
    const int f = fit.Factor;
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888 ||
                        target->format->format == SDL_PIXELFORMAT_ARGB8888;
    const int width = win.Width();
    row.resize(std::size_t(width));
    auto* base = static_cast<Uint8*>(target->pixels);
    int lastSource = -1;
    for (int y = win.Top; y < win.Bottom; ++y) {
        int sy = (y - fit.Offset.Y) / f;
        const Pixel* src = screen.Row(sy);
        const Pixel* line;
        if (f == 1) {
            line = src + (win.Left - fit.Offset.X);
        } else {
            if (sy != lastSource)
                for (int x = 0; x < width; ++x)
                    row[std::size_t(x)] = src[(win.Left + x - fit.Offset.X) / f];
            lastSource = sy;
            line = row.data();
        }
        Uint8* dst = base + std::size_t(y) * std::size_t(target->pitch) +
                     std::size_t(win.Left) * target->format->BytesPerPixel;
        if (direct)
            std::memcpy(dst, line, std::size_t(width) * sizeof(Pixel));
        else
            QX_SDL(SDL_ConvertPixels)
        (width, 1, SDL_PIXELFORMAT_RGB888, line, width * int(sizeof(Pixel)), target->format->format,
         dst, target->pitch);
    }
}

} // namespace

SdlBackend::SdlBackend(TSize screen) {
    if (!SdlAvailable())
        throw Exception(LoadStr(SNoDisplay) + ": the library libSDL2-2.0.so.0 cannot be loaded");
    // Without this even the window surface is drawn through (software) OpenGL.
    QX_SDL(SDL_SetHint)(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Alt+F4 belongs to the program, which closes its own window on it.
    QX_SDL(SDL_SetHint)(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "1");
    // The click that brings the window forward is a click of the program too.
    QX_SDL(SDL_SetHint)(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without a display SDL falls back to its offscreen driver, and a desktop program would run
    // unseen for ever; unless the user asked for a driver, that is no display.
    const bool driverAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        QX_SDL(SDL_SetError)("neither DISPLAY nor WAYLAND_DISPLAY is set");
        Fail(SNoDisplay);
    }
    {
        SessionBusGuard bus;
        if (QX_SDL(SDL_InitSubSystem)(SDL_INIT_VIDEO) != 0) Fail(SNoDisplay);
    }
    if (const char* driver = QX_SDL(SDL_GetCurrentVideoDriver)();
        !driverAsked && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        QX_SDL(SDL_QuitSubSystem)(SDL_INIT_VIDEO);
        QX_SDL(SDL_SetError)
        ("the display could not be opened (SDL fell back to its %s driver)", driver);
        Fail(SNoDisplay);
    }
    FFit = ScreenFit::Compute(screen, screen);
    FWindow =
        QX_SDL(SDL_CreateWindow)("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, screen.cx,
                                 screen.cy, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!FWindow) {
        std::string reason = QX_SDL(SDL_GetError)();
        QX_SDL(SDL_QuitSubSystem)(SDL_INIT_VIDEO);
        QX_SDL(SDL_SetError)("%s", reason.c_str());
        Fail(SNoDisplayWindow);
    }
    FDirect = X11Presenter::Create(FWindow);
    Refit();
    QX_SDL(SDL_StartTextInput)();
}

SdlBackend::~SdlBackend() {
    for (SDL_Cursor*& c : FCursors)
        if (c) QX_SDL(SDL_FreeCursor)(c);
    FDirect.reset(); // its drawing context belongs to the window
    QX_SDL(SDL_DestroyWindow)(FWindow);
    QX_SDL(SDL_QuitSubSystem)(SDL_INIT_VIDEO);
}

std::uint64_t SdlBackend::NowMs() {
    return QX_SDL(SDL_GetTicks64)();
}

TimeOfDay SdlBackend::LocalTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, int(now.tv_nsec / 1000000)};
}

void SdlBackend::PollInput() {
    // The message loop asks before every message; asking the X server each time is a system
    // call apiece, so it is asked once in PollLookMs and SDL's queue read in between. A
    // wake-up's work (a timer, a paint, a frame) takes less than that, so it asks nothing
    // after the wait has looked.
    std::uint64_t now = NowMs();
    if (now - FLastPump >= PollLookMs) {
        FLastPump = now;
        // On X11 a look at the connection is one system call; the pump is several.
        if (!FDirect || FDirect->WaitForEvents(0) != X11Presenter::WaitResult::Timeout)
            QX_SDL(SDL_PumpEvents)();
    }
    Drain();
}

void SdlBackend::WaitInput(std::optional<std::uint64_t> untilMs) {
    if (FDirect &&
        QX_SDL(SDL_PeepEvents)(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
        // On X11 the program waits on the server's connection itself and pumps SDL's events
        // once: SDL's own wait asks the server many times a wake-up. A signal (the desktop's
        // close request) ends the wait early; the bound keeps anything else from waiting long.
        std::uint64_t now = NowMs();
        if (untilMs && *untilMs <= now) return PollInput();
        // One millisecond more: the clock counts whole milliseconds of another time base than
        // the wait's, and a wake-up a hair early would find the timer not yet due, present what
        // the timers before it drew and wake again for it.
        std::uint64_t wait = untilMs ? *untilMs - now + 1 : MaxQuietWaitMs;
        auto r = FDirect->WaitForEvents(int(std::min<std::uint64_t>(wait, MaxQuietWaitMs)));
        // A timer's time came and the server said nothing: there is nothing to pump, and the
        // connection need not be looked at again this millisecond. A signal interrupts the
        // wait and is turned into an event by the pump.
        if (r != X11Presenter::WaitResult::Timeout || !untilMs || NowMs() < *untilMs)
            QX_SDL(SDL_PumpEvents)();
        FLastPump = NowMs();
        Drain();
        return;
    }
    SDL_Event e;
    int got;
    if (!untilMs) {
        got = QX_SDL(SDL_WaitEvent)(&e);
    } else {
        std::uint64_t now = NowMs();
        if (*untilMs <= now) return PollInput();
        got =
            QX_SDL(SDL_WaitEventTimeout)(&e, int(std::min<std::uint64_t>(*untilMs - now, INT_MAX)));
    }
    FLastPump = NowMs(); // the wait has read the server
    if (got) HandleEvent(e);
    Drain();
}

void SdlBackend::Drain() {
    SDL_Event e;
    while (QX_SDL(SDL_PeepEvents)(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        HandleEvent(e);
    if (!FNeedFull) return;
    if (FLastScreen)
        PresentAll();
    else
        RequestWholeScreen(); // before the first frame the window system has it all dirty
}

void SdlBackend::RequestWholeScreen() {
    FNeedFull = false;
    FMargins = true;
    if (WindowSystem::Running()) {
        WindowSystem& ws = WindowSystem::Get();
        ws.InvalidateScreen(ws.ScreenRect());
    }
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    WindowSystem& ws = WindowSystem::Get();
    switch (e.type) {
    case SDL_QUIT:
        // The desktop's close box closes the program as its own close box would.
        for (HWND h : GetTopLevelWindows())
            PostMessage(h, WM_CLOSE);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: FNeedFull = true; break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Refit();
            FNeedFull = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseKeys(); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION: ws.InjectMouseMove(FFit.ToScreen({e.motion.x, e.motion.y})); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton b;
        if (e.button.button == SDL_BUTTON_LEFT)
            b = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            b = MouseButton::Right;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            b = MouseButton::Middle;
        else
            break;
        ws.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                             FFit.ToScreen({e.button.x, e.button.y}));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WPARAM vk = VirtualKeyOf(e.key.keysym.sym, e.key.keysym.mod);
        if (!vk) break;
        bool down = e.type == SDL_KEYDOWN;
        if (down) {
            FKeysDown.insert(vk);
            FLastKeyMadeChar = KeyMakesChar(vk);
        } else {
            FKeysDown.erase(vk);
        }
        ws.InjectKey(vk, down);
        break;
    }
    case SDL_TEXTINPUT:
        for (char c : CharsToInject(e.text.text, FLastKeyMadeChar))
            ws.InjectChar(static_cast<unsigned char>(c));
        break;
    default: break;
    }
}

void SdlBackend::ReleaseKeys() {
    // Keys let go while another desktop window had the keyboard would stay down forever.
    for (WPARAM vk : FKeysDown)
        WindowSystem::Get().InjectKey(vk, false);
    FKeysDown.clear();
}

void SdlBackend::Refit() {
    int w = 0, h = 0;
    QX_SDL(SDL_GetWindowSizeInPixels)(FWindow, &w, &h);
    FWindowSize = {w, h};
    FFit = ScreenFit::Compute(FFit.Screen, FWindowSize);
    ApplyClip();
}

void SdlBackend::Present(const Surface& screen, const Region& dirty) {
    const bool first = !FLastScreen;
    FLastScreen = &screen;
    if (screen.Width() != FFit.Screen.cx || screen.Height() != FFit.Screen.cy) {
        FFit.Screen = {screen.Width(), screen.Height()};
        Refit();
        PresentAll();
        return;
    }
    if (first || FNeedFull) {
        PresentAll();
        return;
    }
    if (Direct()) return PresentDirect(screen, dirty);
    SDL_Surface* target = QX_SDL(SDL_GetWindowSurface)(FWindow);
    if (!target) return;
    const TRect window{0, 0, target->w, target->h};
    std::vector<SDL_Rect> rects;
    std::vector<Pixel> row;
    if (SDL_MUSTLOCK(target)) QX_SDL(SDL_LockSurface)(target);
    for (const TRect& r : dirty.Rects()) {
        TRect s = Intersect(r, screen.BoundsRect());
        if (s.IsEmpty()) continue;
        TRect win = Intersect(FFit.ToWindow(s), window);
        if (win.IsEmpty()) continue;
        CopyScaled(screen, FFit, target, win, row);
        rects.push_back(ToSdl(win));
    }
    if (SDL_MUSTLOCK(target)) QX_SDL(SDL_UnlockSurface)(target);
    if (!rects.empty())
        QX_SDL(SDL_UpdateWindowSurfaceRects)(FWindow, rects.data(), int(rects.size()));
}

void SdlBackend::PresentPieces(const std::vector<ScreenPiece>& pieces, TSize screen) {
    if (screen.cx != FFit.Screen.cx || screen.cy != FFit.Screen.cy) {
        FFit.Screen = screen;
        Refit();
        FMargins = true;
    }
    if (Direct()) {
        FLastScreen = nullptr; // these pixels go past it
        PutPieces(pieces);
        return;
    }
    // Enlarged, or not on X11: SDL's window surface is filled from a screen of our own, which
    // is whole only when every frame since it was made went through it.
    const bool whole = FLastScreen == &FScreen;
    if (FScreen.Width() != screen.cx || FScreen.Height() != screen.cy)
        FScreen.Resize(screen.cx, screen.cy);
    Region dirty;
    for (const ScreenPiece& p : pieces) {
        const TRect r = Intersect(p.Rect, FScreen.BoundsRect());
        for (int y = r.Top; y < r.Bottom; ++y) {
            Pixel* dst = FScreen.Row(y) + r.Left;
            if (p.Source)
                std::memcpy(dst,
                            p.Source->Row(p.SourceAt.Y + y - p.Rect.Top) + p.SourceAt.X +
                                (r.Left - p.Rect.Left),
                            std::size_t(r.Width()) * sizeof(Pixel));
            else
                std::fill_n(dst, r.Width(), p.Fill);
        }
        dirty.Unite(r);
    }
    Present(FScreen, dirty);
    if (!whole) RequestWholeScreen();
}

void SdlBackend::PutPieces(const std::vector<ScreenPiece>& pieces) {
    const TRect window{0, 0, FWindowSize.cx, FWindowSize.cy};
    if (FMargins) {
        FMargins = false;
        Region margins(window);
        margins.Subtract(FFit.ToWindow({0, 0, FFit.Screen.cx, FFit.Screen.cy}));
        for (const TRect& m : margins.Rects())
            FDirect->Clear(m);
    }
    // Smallest first: Xlib buffers small requests and sends a large one at once, together
    // with what it buffered, so that a frame of a clock and a LED is one write. The pieces do
    // not overlap, so their order does not change the picture.
    std::vector<const ScreenPiece*> order;
    order.reserve(pieces.size());
    for (const ScreenPiece& p : pieces)
        order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const ScreenPiece* a, const ScreenPiece* b) {
        return std::int64_t(a->Rect.Width()) * a->Rect.Height() <
               std::int64_t(b->Rect.Width()) * b->Rect.Height();
    });
    for (const ScreenPiece* piece : order) {
        const ScreenPiece& p = *piece;
        const TRect win = Intersect(FFit.ToWindow(p.Rect), window);
        if (win.IsEmpty()) continue;
        if (!p.Source) {
            FDirect->Fill(win, p.Fill);
            continue;
        }
        // At scale 1 a window pixel is the screen pixel moved by the offset.
        const TPoint at{p.SourceAt.X + win.Left - FFit.Offset.X - p.Rect.Left,
                        p.SourceAt.Y + win.Top - FFit.Offset.Y - p.Rect.Top};
        FDirect->Put(*p.Source, Bounds(at.X, at.Y, win.Width(), win.Height()), {win.Left, win.Top});
    }
    FDirect->Flush();
}

void SdlBackend::PresentDirect(const Surface& screen, const Region& dirty) {
    const TRect window{0, 0, FWindowSize.cx, FWindowSize.cy};
    for (const TRect& r : dirty.Rects()) {
        TRect win = Intersect(FFit.ToWindow(Intersect(r, screen.BoundsRect())), window);
        if (win.IsEmpty()) continue;
        FDirect->Put(screen, Offset(win, -FFit.Offset.X, -FFit.Offset.Y), {win.Left, win.Top});
    }
    FDirect->Flush();
}

void SdlBackend::PresentAll() {
    FNeedFull = false;
    if (Direct()) {
        const TRect window{0, 0, FWindowSize.cx, FWindowSize.cy};
        TRect win =
            FLastScreen ? Intersect(FFit.ToWindow(FLastScreen->BoundsRect()), window) : TRect{};
        Region margins(window);
        margins.Subtract(win);
        for (const TRect& m : margins.Rects())
            FDirect->Clear(m);
        if (FLastScreen) {
            Region all(FLastScreen->BoundsRect());
            PresentDirect(*FLastScreen, all);
        } else {
            FDirect->Flush();
        }
        return;
    }
    SDL_Surface* target = QX_SDL(SDL_GetWindowSurface)(FWindow);
    if (!target) return;
    const TRect window{0, 0, target->w, target->h};
    TRect win = FLastScreen ? Intersect(FFit.ToWindow(FLastScreen->BoundsRect()), window) : TRect{};
    // Black only around the screen: filling under it too would write every pixel twice.
    const Uint32 black = QX_SDL(SDL_MapRGB)(target->format, 0, 0, 0);
    if (win.IsEmpty()) {
        QX_SDL(SDL_FillRect)(target, nullptr, black);
    } else {
        const TRect margins[] = {{0, 0, window.Right, win.Top},
                                 {0, win.Bottom, window.Right, window.Bottom},
                                 {0, win.Top, win.Left, win.Bottom},
                                 {win.Right, win.Top, window.Right, win.Bottom}};
        for (const TRect& m : margins)
            if (!m.IsEmpty()) {
                SDL_Rect r = ToSdl(m);
                QX_SDL(SDL_FillRect)(target, &r, black);
            }
        std::vector<Pixel> row;
        if (SDL_MUSTLOCK(target)) QX_SDL(SDL_LockSurface)(target);
        CopyScaled(*FLastScreen, FFit, target, win, row);
        if (SDL_MUSTLOCK(target)) QX_SDL(SDL_UnlockSurface)(target);
    }
    QX_SDL(SDL_UpdateWindowSurface)(FWindow);
}

void SdlBackend::SetCursorShape(CursorShape shape) {
    if (shape == FShape) return;
    FShape = shape;
    if (shape == CursorShape::None) {
        QX_SDL(SDL_ShowCursor)(SDL_DISABLE);
        FCursorHidden = true;
        return;
    }
    SDL_SystemCursor id = SystemCursorOf(shape);
    SDL_Cursor*& cursor = FCursors[std::size_t(id)];
    if (!cursor) cursor = QX_SDL(SDL_CreateSystemCursor)(id);
    if (cursor) QX_SDL(SDL_SetCursor)(cursor);
    if (FCursorHidden) {
        QX_SDL(SDL_ShowCursor)(SDL_ENABLE);
        FCursorHidden = false;
    }
}

void SdlBackend::SetCursorClip(const std::optional<TRect>& clip) {
    FClip = clip;
    ApplyClip();
}

void SdlBackend::ApplyClip() {
    if (!FClip || FClip->IsEmpty()) {
        QX_SDL(SDL_SetWindowMouseRect)(FWindow, nullptr);
        return;
    }
    SDL_Rect r = ToSdl(FFit.ToWindow(*FClip));
    QX_SDL(SDL_SetWindowMouseRect)(FWindow, &r);
}

void SdlBackend::WarpCursor(TPoint p) {
    TRect r = FFit.ToWindow(Bounds(p.X, p.Y, 1, 1));
    QX_SDL(SDL_WarpMouseInWindow)(FWindow, r.Left + FFit.Factor / 2, r.Top + FFit.Factor / 2);
}

void SdlBackend::SetTitle(const std::string& utf8Title) {
    QX_SDL(SDL_SetWindowTitle)(FWindow, utf8Title.c_str());
    SetX11WindowName(FWindow, utf8Title);
}

void SdlBackend::SetIcon(const IconImage& icon) {
    const Surface& img = icon.Image;
    if (img.IsEmpty()) return;
    const std::size_t count = std::size_t(img.Width()) * std::size_t(img.Height());
    // A mask of another size than the picture is ignored rather than read out of bounds.
    const bool masked = icon.Mask.size() == count;
    SDL_Surface* s = QX_SDL(SDL_CreateRGBSurfaceWithFormat)(0, img.Width(), img.Height(), 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    for (int y = 0; y < img.Height(); ++y) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              std::size_t(y) * std::size_t(s->pitch));
        const Pixel* src = img.Row(y);
        for (int x = 0; x < img.Width(); ++x) {
            bool clear =
                masked && icon.Mask[std::size_t(y) * std::size_t(img.Width()) + std::size_t(x)];
            dst[x] = clear ? 0 : (src[x] & 0x00FFFFFF) | Opaque;
        }
    }
    QX_SDL(SDL_SetWindowIcon)(FWindow, s);
    QX_SDL(SDL_FreeSurface)(s);
}

} // namespace qx
