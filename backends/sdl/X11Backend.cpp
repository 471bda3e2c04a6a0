// Kept apart from the rest of the backend: the X11 headers define macros (None, Bool, Status)
// that collide with our own names.
#include "backends/sdl/X11Backend.h"

#include "backends/sdl/SdlKeys.h"
#include "backends/sdl/X11Keys.h"
#include "backends/sdl/X11Title.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#undef Data        // Xlibint.h's request macro, not Surface::Data
#undef CursorShape // X.h's query class, not ours
#undef None        // X.h's 0, not CursorShape::None
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>
#undef min // Xlibint.h's
#undef max

namespace qx {

// The Xlib calls the window needs, looked up in the library opened at run time.
// clang-format off
#define QX_XLIB_FUNCTIONS(X) \
    X(XOpenDisplay) X(XCloseDisplay) X(XCreateWindow) X(XDestroyWindow) X(XMapWindow) \
    X(XInternAtoms) X(XSetWMProtocols) X(XChangeProperty) X(XSetClassHint) X(XFlush) \
    X(XEventsQueued) X(XNextEvent) X(XFilterEvent) X(XLookupString) X(Xutf8LookupString) \
    X(XLookupKeysym) X(XOpenIM) X(XCloseIM) X(XCreateIC) X(XDestroyIC) X(XSetICFocus) \
    X(XUnsetICFocus) X(XSetLocaleModifiers) X(XSupportsLocale) X(XkbSetDetectableAutoRepeat) \
    X(XRefreshKeyboardMapping) X(XCreateFontCursor) X(XCreateBitmapFromData) \
    X(XCreatePixmapCursor) X(XFreePixmap) X(XFreeCursor) X(XDefineCursor) X(XWarpPointer) \
    X(XGrabPointer) X(XUngrabPointer) X(XCreateGC) X(XFreeGC) X(XPutImage) X(XInitImage) \
    X(XSetForeground) X(XFillRectangle) X(XSendEvent) X(XListPixmapFormats) X(XFree) \
    X(Xutf8TextListToTextProperty) X(XSetTextProperty) X(XMoveResizeWindow) X(XMapRaised) \
    X(XUnmapWindow)
// clang-format on

struct XlibFunctions {
// A declaration names its member: the argument cannot be parenthesised.
#define QX_XLIB_MEMBER(name) decltype(&::name) name = nullptr; // NOLINT(bugprone-macro-parentheses)
    QX_XLIB_FUNCTIONS(QX_XLIB_MEMBER)
#undef QX_XLIB_MEMBER

    // The library stays loaded for the process's life, as SDL leaves it: it keeps process-wide
    // caches (locales, input methods) that would dangle once it was unloaded. Its own calls are
    // bound as they are first made: binding them all at once took a tenth of the start-up.
    static std::unique_ptr<XlibFunctions> Load() {
        void* handle = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!handle) return nullptr;
        auto x = std::make_unique<XlibFunctions>();
        bool ok = true;
#define QX_XLIB_BIND(name)                                                                         \
    x->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                           \
    ok = ok && x->name;
        QX_XLIB_FUNCTIONS(QX_XLIB_BIND)
#undef QX_XLIB_BIND
        if (!ok) return nullptr;
        return x;
    }
};

namespace {

// Our pixels: XRGB8888 in host order, 32 bits each.
constexpr unsigned long RedMask = 0xFF0000;
constexpr unsigned long GreenMask = 0x00FF00;
constexpr unsigned long BlueMask = 0x0000FF;
constexpr int PixelBits = 32;
constexpr int TrueColorDepth = 24;
constexpr long WindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                              ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                              FocusChangeMask;
constexpr unsigned PointerGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// A key's text: a composed character or a few of an input method.
constexpr int TextBytes = 64;

Display* AsDisplay(void* d) {
    return static_cast<Display*>(d);
}

// The desktop's close request and SIGTERM/SIGINT end the program as its close box would; the
// signal only notes itself, the message loop does the rest.
volatile std::sig_atomic_t CloseSignalled = 0;

void NoteCloseSignal(int) {
    CloseSignalled = 1;
}

// As SDL does: only where the program has no handler of its own.
void CatchCloseSignals() {
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = &NoteCloseSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

bool ThirtyTwoBitPixels(XlibFunctions& x, Display* dpy, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = x.XListPixmapFormats(dpy, &count);
    if (!formats) return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth && formats[i].bits_per_pixel == PixelBits)
            found = formats[i].scanline_pad <= PixelBits; // our rows are whole pixels
    x.XFree(formats);
    return found;
}

// The font cursors X has for our shapes (the same SDL picks without a cursor theme).
unsigned FontCursorOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::IBeam: return XC_xterm;
    case CursorShape::Wait: return XC_watch;
    case CursorShape::Cross: return XC_tcross;
    case CursorShape::SizeNS:
    case CursorShape::VSplit: return XC_sb_v_double_arrow;
    case CursorShape::SizeWE:
    case CursorShape::HSplit: return XC_sb_h_double_arrow;
    case CursorShape::SizeNWSE: return XC_top_left_corner;
    case CursorShape::SizeNESW: return XC_top_right_corner;
    case CursorShape::SizeAll: return XC_fleur;
    case CursorShape::No: return XC_pirate;
    case CursorShape::Hand: return XC_hand2;
    default: return XC_left_ptr;
    }
}

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return std::uint64_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ISO 8859-1 (what XLookupString gives without an input method) as UTF-8.
std::string Latin1ToUtf8(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::unique_ptr<X11Backend> X11Backend::Open(TSize screen) {
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    std::unique_ptr<XlibFunctions> x = XlibFunctions::Load();
    if (!x) return nullptr;
    std::unique_ptr<X11Backend> b(new X11Backend);
    b->FX = std::move(x);
    if (!b->Create(screen)) return nullptr;
    return b;
}

bool X11Backend::Create(TSize screen) {
    XlibFunctions& x = *FX;
    Display* dpy = x.XOpenDisplay(nullptr);
    if (!dpy) return false;
    FDisplay = dpy;
    const int scr = DefaultScreen(dpy);
    Visual* v = DefaultVisual(dpy, scr);
    const int depth = DefaultDepth(dpy, scr);
    // Direct colour too: the very same pixel values show the same colours there.
    if (!v || (v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != RedMask ||
        v->green_mask != GreenMask || v->blue_mask != BlueMask ||
        (depth != TrueColorDepth && depth != PixelBits) || !ThirtyTwoBitPixels(x, dpy, depth))
        return false; // the destructor closes the display
    FDepth = depth;
    FStartMs = SteadyMs();
    FFit = ScreenFit::Compute(screen, screen);
    FWindowSize = screen;

    XSetWindowAttributes attr{};
    attr.background_pixel = BlackPixel(dpy, scr);
    attr.event_mask = WindowEvents;
    FWindow =
        x.XCreateWindow(dpy, RootWindow(dpy, scr), 0, 0, unsigned(screen.cx), unsigned(screen.cy),
                        0, depth, InputOutput, v, CWBackPixel | CWEventMask, &attr);
    if (!FWindow) return false;
    // All in one round trip to the server.
    char* names[] = {const_cast<char*>("WM_PROTOCOLS"), const_cast<char*>("WM_DELETE_WINDOW"),
                     const_cast<char*>("_NET_WM_PING"), const_cast<char*>("_NET_WM_NAME"),
                     const_cast<char*>("_NET_WM_ICON"), const_cast<char*>("UTF8_STRING"),
                     const_cast<char*>("_NET_WM_PID")};
    Atom atoms[std::size(names)] = {};
    if (!x.XInternAtoms(dpy, names, int(std::size(names)), False, atoms)) return false;
    FWmProtocols = atoms[0];
    FWmDelete = atoms[1];
    FWmPing = atoms[2];
    FNetWmName = atoms[3];
    FNetWmIcon = atoms[4];
    FUtf8String = atoms[5];
    Atom protocols[] = {FWmDelete, FWmPing};
    x.XSetWMProtocols(dpy, FWindow, protocols, 2);
    const long pid = long(getpid());
    x.XChangeProperty(dpy, FWindow, atoms[6], XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
    char name[] = "qxtools";
    XClassHint hint{name, name};
    x.XSetClassHint(dpy, FWindow, &hint);
    FGc = x.XCreateGC(dpy, FWindow, 0, nullptr);
    if (!FGc) return false;

    // Held keys repeat as key presses alone, as the original's keyboard did.
    Bool detectable = False;
    x.XkbSetDetectableAutoRepeat(dpy, True, &detectable);
    CatchCloseSignals();
    x.XMapWindow(dpy, FWindow);
    x.XFlush(dpy);
    return true;
}

void X11Backend::OpenInputMethod() {
    FImTried = true;
    XlibFunctions& x = *FX;
    // Text through the user's input method (compose and dead keys with it), in the user's
    // locale for the time it is opened.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    std::setlocale(LC_CTYPE, "");
    if (x.XSupportsLocale()) {
        x.XSetLocaleModifiers("");
        XIM im = x.XOpenIM(AsDisplay(FDisplay), nullptr, nullptr, nullptr);
        if (im) {
            FIm = im;
            FIc = x.XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, FWindow, XNFocusWindow, FWindow, nullptr);
            // The key that brought it here went to the focused window.
            if (FIc) x.XSetICFocus(static_cast<XIC>(FIc));
        }
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

X11Backend::~X11Backend() {
    if (!FDisplay) return;
    XlibFunctions& x = *FX;
    Display* dpy = AsDisplay(FDisplay);
    if (FGrabbed) x.XUngrabPointer(dpy, CurrentTime);
    for (unsigned long c : FCursors)
        if (c) x.XFreeCursor(dpy, c);
    if (FIc) x.XDestroyIC(static_cast<XIC>(FIc));
    if (FIm) x.XCloseIM(static_cast<XIM>(FIm));
    if (FGc) x.XFreeGC(dpy, static_cast<GC>(FGc));
    if (FWindow) x.XDestroyWindow(dpy, FWindow);
    x.XCloseDisplay(dpy);
}

std::uint64_t X11Backend::NowMs() {
    return SteadyMs() - FStartMs;
}

TimeOfDay X11Backend::LocalTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, int(now.tv_nsec / 1000000)};
}

void X11Backend::ReadEvents() {
    // One read of what the server sent; the queue is then taken from Xlib's buffer.
    FX->XEventsQueued(AsDisplay(FDisplay), QueuedAfterReading);
}

void X11Backend::PollInput() {
    // Asked before every message: the connection is looked at once in PollLookMs, and what
    // Xlib holds already is taken in between (as SdlBackend does).
    std::uint64_t now = NowMs();
    if (now - FLastPump >= PollLookMs) {
        FLastPump = now;
        pollfd p{ConnectionNumber(AsDisplay(FDisplay)), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) ReadEvents();
    }
    Drain();
}

void X11Backend::WaitInput(std::optional<std::uint64_t> untilMs) {
    Display* dpy = AsDisplay(FDisplay);
    // Xlib's queue read as its QLength does: asked before every message, and the event loop
    // is the display's one user, so it needs no lock.
    if (dpy->qlen == 0 && !CloseSignalled) {
        std::uint64_t now = NowMs();
        if (untilMs && *untilMs <= now) return PollInput();
        // Before sleeping, what is still in Xlib's buffer goes out (every frame is flushed
        // already, so mostly nothing). One millisecond more: see SdlBackend::WaitInput.
        if (dpy->bufptr != dpy->buffer) FX->XFlush(dpy);
        std::uint64_t wait = untilMs ? *untilMs - now + 1 : MaxQuietWaitMs;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        // A signal ends the wait early; the bound keeps one that came just before from
        // waiting long.
        if (::poll(&p, 1, int(std::min<std::uint64_t>(wait, MaxQuietWaitMs))) > 0) ReadEvents();
    }
    FLastPump = NowMs();
    Drain();
}

void X11Backend::Drain() {
    Display* dpy = AsDisplay(FDisplay);
    XEvent e;
    while (dpy->qlen > 0) {
        FX->XNextEvent(dpy, &e);
        HandleEvent(&e);
    }
    if (CloseSignalled) {
        CloseSignalled = 0;
        CloseRequested();
    }
    if (!FNeedFull) return;
    // The window system composes the whole screen again, and it goes out with the margins.
    FNeedFull = false;
    FMargins = true;
    if (WindowSystem::Running()) {
        WindowSystem& ws = WindowSystem::Get();
        ws.InvalidateScreen(ws.ScreenRect());
    }
}

void X11Backend::CloseRequested() {
    for (HWND h : GetTopLevelWindows())
        PostMessage(h, WM_CLOSE);
}

void X11Backend::HandleEvent(void* event) {
    XEvent& e = *static_cast<XEvent*>(event);
    XlibFunctions& x = *FX;
    Display* dpy = AsDisplay(FDisplay);
    // The input method is opened with the first key: it reads the locale's compose table,
    // half a MiB and some milliseconds that a program nobody types into does without.
    if (e.type == KeyPress && !FImTried) OpenInputMethod();
    // The input method takes what it composes (dead keys, compose sequences).
    if (x.XFilterEvent(&e, 0)) return;
    if (!WindowSystem::Running()) return;
    WindowSystem& ws = WindowSystem::Get();
    switch (e.type) {
    case Expose:
        if (e.xexpose.count == 0) FNeedFull = true;
        break;
    case ConfigureNotify:
        if (e.xconfigure.width != FWindowSize.cx || e.xconfigure.height != FWindowSize.cy) {
            FWindowSize = {e.xconfigure.width, e.xconfigure.height};
            Refit();
            FNeedFull = true;
        }
        break;
    case FocusIn:
        if (FIc) x.XSetICFocus(static_cast<XIC>(FIc));
        break;
    case FocusOut:
        if (FIc) x.XUnsetICFocus(static_cast<XIC>(FIc));
        ReleaseKeys();
        break;
    case MappingNotify: x.XRefreshKeyboardMapping(&e.xmapping); break;
    case ClientMessage:
        if (e.xclient.message_type != FWmProtocols || e.xclient.format != 32) break;
        if (Atom(e.xclient.data.l[0]) == FWmDelete) {
            CloseRequested();
        } else if (Atom(e.xclient.data.l[0]) == FWmPing) {
            // The desktop asks whether the program still answers: it does, to the root.
            XEvent reply = e;
            reply.xclient.window = RootWindow(dpy, DefaultScreen(dpy));
            x.XSendEvent(dpy, reply.xclient.window, False,
                         SubstructureNotifyMask | SubstructureRedirectMask, &reply);
        }
        break;
    case MotionNotify: ws.InjectMouseMove(FFit.ToScreen({e.xmotion.x, e.xmotion.y})); break;
    case ButtonPress:
    case ButtonRelease: {
        MouseButton b;
        if (e.xbutton.button == Button1)
            b = MouseButton::Left;
        else if (e.xbutton.button == Button2)
            b = MouseButton::Middle;
        else if (e.xbutton.button == Button3)
            b = MouseButton::Right;
        else
            break; // the wheel
        ws.InjectMouseButton(b, e.type == ButtonPress, FFit.ToScreen({e.xbutton.x, e.xbutton.y}));
        break;
    }
    case KeyPress: Key(&e, true); break;
    case KeyRelease: Key(&e, false); break;
    default: break;
    }
}

void X11Backend::Key(void* event, bool down) {
    XKeyEvent& k = static_cast<XEvent*>(event)->xkey;
    XlibFunctions& x = *FX;
    WindowSystem& ws = WindowSystem::Get();
    // The key by its symbol without modifiers (the layout's, as SDL names keys); Num Lock is
    // the modifier X gives it on every common map.
    const WPARAM vk =
        k.keycode ? VirtualKeyOfX(x.XLookupKeysym(&k, 0), (k.state & Mod2Mask) != 0) : 0;
    if (!down) {
        if (!vk) return;
        FKeysDown.erase(vk);
        ws.InjectKey(vk, false);
        return;
    }
    char buf[TextBytes];
    KeySym sym = 0;
    std::string text;
    if (FIc) {
        Status status = 0;
        int n = x.Xutf8LookupString(static_cast<XIC>(FIc), &k, buf, TextBytes, &sym, &status);
        if (status == XLookupChars || status == XLookupBoth) text.assign(buf, std::size_t(n));
    } else {
        int n = x.XLookupString(&k, buf, TextBytes, &sym, nullptr);
        text = Latin1ToUtf8(buf, n);
    }
    if (vk) {
        FKeysDown.insert(vk);
        FLastKeyMadeChar = KeyMakesChar(vk);
        ws.InjectKey(vk, true);
    }
    // Control characters (Return, Tab, Ctrl+letter) are the keys' own business, as in SDL's
    // text events.
    const auto first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    if (text.empty() || first < 0x20 || first == 0x7F) return;
    for (char c : CharsToInject(text.c_str(), vk && FLastKeyMadeChar))
        ws.InjectChar(static_cast<unsigned char>(c));
}

void X11Backend::ReleaseKeys() {
    // Keys let go while another desktop window had the keyboard would stay down forever.
    if (!WindowSystem::Running()) return;
    for (WPARAM vk : FKeysDown)
        WindowSystem::Get().InjectKey(vk, false);
    FKeysDown.clear();
}

void X11Backend::Refit() {
    FFit = ScreenFit::Compute(FFit.Screen, FWindowSize);
    FShown.clear();
    ApplyClip();
}

void X11Backend::Put(const TRect& screen, const Surface* source, TPoint at, Pixel fill) {
    XlibFunctions& x = *FX;
    Display* dpy = AsDisplay(FDisplay);
    const TRect window{0, 0, FWindowSize.cx, FWindowSize.cy};
    const TRect win = Intersect(FFit.ToWindow(screen), window);
    if (win.IsEmpty()) return;
    FSent = true;
    if (!source) {
        x.XSetForeground(dpy, static_cast<GC>(FGc), fill & 0xFFFFFF);
        x.XFillRectangle(dpy, FWindow, static_cast<GC>(FGc), win.Left, win.Top,
                         unsigned(win.Width()), unsigned(win.Height()));
        return;
    }
    if (source->IsEmpty()) return;
    const int f = FFit.Factor;
    XImage img{};
    img.format = ZPixmap;
    img.byte_order = LSBFirst;
    img.bitmap_unit = PixelBits;
    img.bitmap_bit_order = LSBFirst;
    img.bitmap_pad = PixelBits;
    img.depth = FDepth;
    img.bits_per_pixel = PixelBits;
    img.red_mask = RedMask;
    img.green_mask = GreenMask;
    img.blue_mask = BlueMask;
    if (f == 1) {
        // Straight from the backing store: Xlib copies the rows into its request.
        img.width = source->Width();
        img.height = source->Height();
        img.data = reinterpret_cast<char*>(const_cast<Pixel*>(source->Data()));
        img.bytes_per_line = int(source->PitchBytes());
        if (!x.XInitImage(&img)) return;
        const TPoint src{at.X + win.Left - FFit.Offset.X - screen.Left,
                         at.Y + win.Top - FFit.Offset.Y - screen.Top};
        x.XPutImage(dpy, FWindow, static_cast<GC>(FGc), &img, src.X, src.Y, win.Left, win.Top,
                    unsigned(win.Width()), unsigned(win.Height()));
        return;
    }
    // Enlarged: the window's pixels of the rectangle are made a band of rows at a time.
    const int width = win.Width();
    const int bandRows = std::max(1, int(BandPixels / std::size_t(width)));
    FBand.resize(std::size_t(width) * std::size_t(std::min(bandRows, win.Height())));
    for (int top = win.Top; top < win.Bottom; top += bandRows) {
        const int rows = std::min(bandRows, win.Bottom - top);
        for (int r = 0; r < rows; ++r) {
            const int sy = at.Y + (top + r - FFit.Offset.Y) / f - screen.Top;
            const Pixel* src = source->Row(sy);
            Pixel* dst = FBand.data() + std::size_t(r) * std::size_t(width);
            for (int c = 0; c < width; ++c)
                dst[c] = src[at.X + (win.Left + c - FFit.Offset.X) / f - screen.Left];
        }
        img.width = width;
        img.height = rows;
        img.data = reinterpret_cast<char*>(FBand.data());
        img.bytes_per_line = width * int(sizeof(Pixel));
        if (!x.XInitImage(&img)) return;
        x.XPutImage(dpy, FWindow, static_cast<GC>(FGc), &img, 0, 0, win.Left, top, unsigned(width),
                    unsigned(rows));
    }
}

void X11Backend::ClearMargins() {
    if (!FMargins) return;
    FMargins = false;
    FSent = true;
    // Set when the window lost its pixels or changed its size: nothing shown is remembered.
    FShown.clear();
    const TRect window{0, 0, FWindowSize.cx, FWindowSize.cy};
    Region margins(window);
    margins.Subtract(FFit.ToWindow({0, 0, FFit.Screen.cx, FFit.Screen.cy}));
    for (const TRect& m : margins.Rects()) {
        FX->XSetForeground(AsDisplay(FDisplay), static_cast<GC>(FGc), 0);
        FX->XFillRectangle(AsDisplay(FDisplay), FWindow, static_cast<GC>(FGc), m.Left, m.Top,
                           unsigned(m.Width()), unsigned(m.Height()));
    }
}

void X11Backend::Present(const Surface& screen, const Region& dirty) {
    if (screen.Width() != FFit.Screen.cx || screen.Height() != FFit.Screen.cy) {
        FFit.Screen = {screen.Width(), screen.Height()};
        Refit();
        FMargins = true;
    }
    ClearMargins();
    FShown.clear(); // a screen of someone else's, not the pieces
    for (const TRect& r : dirty.Rects()) {
        const TRect s = Intersect(r, screen.BoundsRect());
        if (!s.IsEmpty()) Put(s, &screen, s.TopLeft(), 0);
    }
    SendFrame();
}

void X11Backend::PresentPieces(const std::vector<ScreenPiece>& pieces, TSize screen) {
    if (screen.cx != FFit.Screen.cx || screen.cy != FFit.Screen.cy) {
        FFit.Screen = screen;
        Refit();
        FMargins = true;
    }
    ClearMargins();
    // Smallest first: Xlib buffers small requests and sends a large one at once, together
    // with what it buffered, so that a frame of a clock and a LED is one write. The pieces do
    // not overlap, so their order does not change the picture.
    // Kept between frames, and sorted in place: a frame allocates nothing.
    FOrder.clear();
    for (const ScreenPiece& p : pieces)
        FOrder.push_back(&p);
    std::sort(FOrder.begin(), FOrder.end(), [](const ScreenPiece* a, const ScreenPiece* b) {
        const std::int64_t areaA = std::int64_t(a->Rect.Width()) * a->Rect.Height();
        const std::int64_t areaB = std::int64_t(b->Rect.Width()) * b->Rect.Height();
        return areaA != areaB ? areaA < areaB : a < b; // ties in the given order
    });
    for (const ScreenPiece* p : FOrder)
        PutPiece(*p);
    SendFrame();
}

void X11Backend::PutPiece(const ScreenPiece& p) {
    // Remembered pieces this one paints over no longer show what they remember.
    std::erase_if(FShown, [&](const Shown& s) {
        return s.Rect != p.Rect && !Intersect(s.Rect, p.Rect).IsEmpty();
    });
    const int w = p.Rect.Width();
    const int h = p.Rect.Height();
    const std::size_t area = std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0));
    auto same = std::find_if(FShown.begin(), FShown.end(),
                             [&](const Shown& s) { return s.Rect == p.Rect; });
    if (!p.Source || FFit.Factor != 1 || area == 0 || area > ShownMaxPixels) {
        if (same != FShown.end()) FShown.erase(same);
        Put(p.Rect, p.Source, p.SourceAt, p.Fill);
        return;
    }
    const auto rowOf = [&](int y) { return p.Source->Row(p.SourceAt.Y + y) + p.SourceAt.X; };
    if (same == FShown.end()) {
        if (FShown.size() >= ShownPieces) FShown.erase(FShown.begin()); // the oldest
        Shown shown{p.Rect, std::vector<Pixel>(area)};
        for (int y = 0; y < h; ++y)
            std::memcpy(shown.Pixels.data() + std::size_t(y) * std::size_t(w), rowOf(y),
                        std::size_t(w) * sizeof(Pixel));
        FShown.push_back(std::move(shown));
        Put(p.Rect, p.Source, p.SourceAt, 0);
        return;
    }
    // The same rectangle again (a clock's panel, a blinking light): only the pixels that
    // differ from what the window shows, as the rectangle around them.
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const Pixel* now = rowOf(y);
        Pixel* shown = same->Pixels.data() + std::size_t(y) * std::size_t(w);
        if (std::memcmp(now, shown, std::size_t(w) * sizeof(Pixel)) == 0) continue;
        // Only what would widen the rectangle is looked for, in the columns left and right of
        // it, compared at once before pixel by pixel.
        const auto differ = [&](int from, int to) {
            return from < to && std::memcmp(now + from, shown + from,
                                            std::size_t(to - from) * sizeof(Pixel)) != 0;
        };
        int first = left;
        if (differ(0, left))
            for (first = 0; now[first] == shown[first];)
                ++first;
        int last = right;
        if (differ(right + 1, w))
            for (last = w - 1; now[last] == shown[last];)
                --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
        std::memcpy(shown, now, std::size_t(w) * sizeof(Pixel));
    }
    if (bottom < 0) return; // the window shows it already
    const TRect changed{p.Rect.Left + left, p.Rect.Top + top, p.Rect.Left + right + 1,
                        p.Rect.Top + bottom + 1};
    Put(changed, p.Source, {p.SourceAt.X + left, p.SourceAt.Y + top}, 0);
}

void X11Backend::SendFrame() {
    // A frame that changed nothing the window shows sends nothing. XFlush also reads the
    // connection once: what xcb took in while it wrote would otherwise wait unseen in its
    // buffer, where neither Xlib's queue nor a wait on the socket sees it.
    if (!FSent) return;
    FSent = false;
    FX->XFlush(AsDisplay(FDisplay));
}

void X11Backend::SetCursorShape(CursorShape shape) {
    if (shape == FShape) return;
    FShape = shape;
    XlibFunctions& x = *FX;
    Display* dpy = AsDisplay(FDisplay);
    unsigned long& cursor = FCursors[std::size_t(shape)];
    if (!cursor) {
        if (shape == CursorShape::None) {
            // An empty picture: no cursor over the window.
            const char empty = 0;
            Pixmap blank = x.XCreateBitmapFromData(dpy, FWindow, &empty, 1, 1);
            if (!blank) return;
            XColor black{};
            cursor = x.XCreatePixmapCursor(dpy, blank, blank, &black, &black, 0, 0);
            x.XFreePixmap(dpy, blank);
        } else {
            cursor = x.XCreateFontCursor(dpy, FontCursorOf(shape));
        }
    }
    if (cursor) x.XDefineCursor(dpy, FWindow, cursor);
    x.XFlush(dpy);
}

void X11Backend::SetCursorClip(const std::optional<TRect>& clip) {
    FClip = clip;
    ApplyClip();
}

void X11Backend::ApplyClip() {
    XlibFunctions& x = *FX;
    Display* dpy = AsDisplay(FDisplay);
    if (!FClip || FClip->IsEmpty()) {
        if (FGrabbed) x.XUngrabPointer(dpy, CurrentTime);
        FGrabbed = false;
        if (FClipWindow) x.XUnmapWindow(dpy, FClipWindow);
        x.XFlush(dpy);
        return;
    }
    // The pointer is held inside an input-only window over the rectangle while the clip lasts.
    const TRect r = FFit.ToWindow(*FClip);
    if (!FClipWindow) {
        XSetWindowAttributes attr{};
        FClipWindow =
            x.XCreateWindow(dpy, FWindow, r.Left, r.Top, unsigned(std::max(1, r.Width())),
                            unsigned(std::max(1, r.Height())), 0, 0, InputOnly, nullptr, 0, &attr);
    } else {
        x.XMoveResizeWindow(dpy, FClipWindow, r.Left, r.Top, unsigned(std::max(1, r.Width())),
                            unsigned(std::max(1, r.Height())));
    }
    // Confining needs it viewable; the grab sends the pointer's events to the main window.
    x.XMapRaised(dpy, FClipWindow);
    FGrabbed = x.XGrabPointer(dpy, FWindow, False, PointerGrabEvents, GrabModeAsync, GrabModeAsync,
                              FClipWindow, 0, CurrentTime) == GrabSuccess;
    x.XFlush(dpy);
}

void X11Backend::WarpCursor(TPoint p) {
    TRect r = FFit.ToWindow(Bounds(p.X, p.Y, 1, 1));
    FX->XWarpPointer(AsDisplay(FDisplay), 0, FWindow, 0, 0, 0, 0, r.Left + FFit.Factor / 2,
                     r.Top + FFit.Factor / 2);
    FX->XFlush(AsDisplay(FDisplay));
}

void X11Backend::SetTitle(const std::string& utf8Title) {
    XlibFunctions& x = *FX;
    Display* dpy = AsDisplay(FDisplay);
    // _NET_WM_NAME in UTF-8; WM_NAME and WM_ICON_NAME as Xlib encodes them: STRING where
    // ISO 8859-1 holds the title, COMPOUND_TEXT beyond.
    x.XChangeProperty(dpy, FWindow, FNetWmName, FUtf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8Title.data()),
                      int(utf8Title.size()));
    std::optional<std::string> latin1 = TitleAsLatin1(utf8Title);
    XTextProperty prop{};
    char* list[] = {const_cast<char*>(utf8Title.c_str())};
    const bool converted =
        !latin1 && x.Xutf8TextListToTextProperty(dpy, list, 1, XStdICCTextStyle, &prop) == Success;
    if (latin1)
        prop = {reinterpret_cast<unsigned char*>(latin1->data()), XA_STRING, 8, latin1->size()};
    if (latin1 || converted) {
        x.XSetTextProperty(dpy, FWindow, &prop, XA_WM_NAME);
        x.XSetTextProperty(dpy, FWindow, &prop, XA_WM_ICON_NAME);
    }
    if (converted) x.XFree(prop.value);
    x.XFlush(dpy);
}

void X11Backend::SetIcon(const IconImage& icon) {
    const Surface& img = icon.Image;
    if (img.IsEmpty()) return;
    const std::size_t count = std::size_t(img.Width()) * std::size_t(img.Height());
    // A mask of another size than the picture is ignored rather than read out of bounds.
    const bool masked = icon.Mask.size() == count;
    // _NET_WM_ICON: width, height, then ARGB pixels, each in a long (format 32 is long-sized).
    std::vector<unsigned long> data;
    data.reserve(2 + count);
    data.push_back(unsigned(img.Width()));
    data.push_back(unsigned(img.Height()));
    for (int y = 0; y < img.Height(); ++y) {
        const Pixel* src = img.Row(y);
        for (int xp = 0; xp < img.Width(); ++xp) {
            const bool clear =
                masked && icon.Mask[std::size_t(y) * std::size_t(img.Width()) + std::size_t(xp)];
            data.push_back(clear ? 0 : (src[xp] & 0x00FFFFFF) | 0xFF000000u);
        }
    }
    FX->XChangeProperty(AsDisplay(FDisplay), FWindow, FNetWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    FX->XFlush(AsDisplay(FDisplay));
}

} // namespace qx
