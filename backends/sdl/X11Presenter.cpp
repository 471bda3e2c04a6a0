// Kept apart from the rest of the backend: the X11 headers define macros (None, Bool, Status)
// that collide with our own names.
#include "backends/sdl/X11Presenter.h"

#include "win/SdlLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#undef Data // Xlibint.h's request macro, not Surface::Data
#include <dlfcn.h>
#include <poll.h>

#include <bit>

namespace qx {

// The few Xlib calls needed, taken from the library SDL has loaded already, so that the
// program does not link X11 itself and still runs where only another desktop exists.
class X11Library {
public:
    static std::unique_ptr<X11Library> Load() {
        // SDL either links it or has opened it: both leave it loaded under this name.
        void* handle = dlopen(LibraryName, RTLD_LAZY | RTLD_NOLOAD);
        if (!handle) return nullptr;
        std::unique_ptr<X11Library> x(new X11Library(handle));
        bool ok = x->Bind(x->GetWindowAttributes, "XGetWindowAttributes") &&
                  x->Bind(x->ListPixmapFormats, "XListPixmapFormats") &&
                  x->Bind(x->Free, "XFree") && x->Bind(x->CreateGC, "XCreateGC") &&
                  x->Bind(x->FreeGC, "XFreeGC") && x->Bind(x->InitImage, "XInitImage") &&
                  x->Bind(x->PutImage, "XPutImage") &&
                  x->Bind(x->SetForeground, "XSetForeground") &&
                  x->Bind(x->FillRectangle, "XFillRectangle") &&
                  x->Bind(x->FlushDisplay, "XFlush") && x->Bind(x->EventsQueued, "XEventsQueued");
        return ok ? std::move(x) : nullptr;
    }
    ~X11Library() { dlclose(FHandle); }
    X11Library(const X11Library&) = delete;
    X11Library& operator=(const X11Library&) = delete;

    decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
    decltype(&XListPixmapFormats) ListPixmapFormats = nullptr;
    decltype(&XFree) Free = nullptr;
    decltype(&XCreateGC) CreateGC = nullptr;
    decltype(&XFreeGC) FreeGC = nullptr;
    decltype(&XInitImage) InitImage = nullptr;
    decltype(&XPutImage) PutImage = nullptr;
    decltype(&XSetForeground) SetForeground = nullptr;
    decltype(&XFillRectangle) FillRectangle = nullptr;
    decltype(&XFlush) FlushDisplay = nullptr;
    decltype(&XEventsQueued) EventsQueued = nullptr;

private:
    static constexpr const char* LibraryName = "libX11.so.6";

    explicit X11Library(void* handle) : FHandle(handle) {}
    template <typename F> bool Bind(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(FHandle, name));
        return f != nullptr;
    }

    void* FHandle;
};

namespace {

// Our pixels: XRGB8888 in host order, 32 bits each.
constexpr unsigned long RedMask = 0xFF0000;
constexpr unsigned long GreenMask = 0x00FF00;
constexpr unsigned long BlueMask = 0x0000FF;
constexpr int PixelBits = 32;
constexpr int TrueColorDepth = 24;

Display* AsDisplay(void* d) {
    return static_cast<Display*>(d);
}

// Whether the server stores pixels of this depth in 32 bits, as we do.
bool ThirtyTwoBitPixels(X11Library& x, Display* dpy, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = x.ListPixmapFormats(dpy, &count);
    if (!formats) return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth && formats[i].bits_per_pixel == PixelBits)
            found = formats[i].scanline_pad <= PixelBits; // our rows are whole pixels
    x.Free(formats);
    return found;
}

} // namespace

std::unique_ptr<X11Presenter> X11Presenter::Create(SDL_Window* window) {
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!QX_SDL(SDL_GetWindowWMInfo)(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    std::unique_ptr<X11Library> x = X11Library::Load();
    if (!x) return nullptr;
    Display* dpy = info.info.x11.display;
    XWindowAttributes attr{};
    if (!x->GetWindowAttributes(dpy, info.info.x11.window, &attr) || !attr.visual) return nullptr;
    const Visual* v = attr.visual;
    // Direct colour too: SDL's own surface puts the very same pixel values into such a window.
    if ((v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != RedMask ||
        v->green_mask != GreenMask || v->blue_mask != BlueMask ||
        (attr.depth != TrueColorDepth && attr.depth != PixelBits) ||
        !ThirtyTwoBitPixels(*x, dpy, attr.depth))
        return nullptr;
    GC gc = x->CreateGC(dpy, info.info.x11.window, 0, nullptr);
    if (!gc) return nullptr;
    std::unique_ptr<X11Presenter> p(new X11Presenter);
    p->FX = std::move(x);
    p->FDisplay = dpy;
    p->FWindow = info.info.x11.window;
    p->FGc = gc;
    p->FDepth = attr.depth;
    return p;
}

X11Presenter::~X11Presenter() {
    if (FGc) FX->FreeGC(AsDisplay(FDisplay), static_cast<GC>(FGc));
}

void X11Presenter::Put(const Surface& screen, const TRect& src, TPoint dst) {
    if (src.IsEmpty() || screen.IsEmpty()) return;
    XImage img{};
    img.width = screen.Width();
    img.height = screen.Height();
    img.format = ZPixmap;
    // Only read: Xlib copies the rows into its request (or into a buffer of its own when it
    // has to reorder bytes for the server).
    img.data = reinterpret_cast<char*>(const_cast<Pixel*>(screen.Data()));
    img.byte_order = LSBFirst;
    img.bitmap_unit = PixelBits;
    img.bitmap_bit_order = LSBFirst;
    img.bitmap_pad = PixelBits;
    img.depth = FDepth;
    img.bytes_per_line = int(screen.PitchBytes());
    img.bits_per_pixel = PixelBits;
    img.red_mask = RedMask;
    img.green_mask = GreenMask;
    img.blue_mask = BlueMask;
    if (!FX->InitImage(&img)) return;
    FX->PutImage(AsDisplay(FDisplay), FWindow, static_cast<GC>(FGc), &img, src.Left, src.Top, dst.X,
                 dst.Y, unsigned(src.Width()), unsigned(src.Height()));
}

void X11Presenter::Fill(const TRect& window, Pixel color) {
    if (window.IsEmpty()) return;
    FX->SetForeground(AsDisplay(FDisplay), static_cast<GC>(FGc), color & 0xFFFFFF);
    FX->FillRectangle(AsDisplay(FDisplay), FWindow, static_cast<GC>(FGc), window.Left, window.Top,
                      unsigned(window.Width()), unsigned(window.Height()));
}

void X11Presenter::Flush() {
    FX->FlushDisplay(AsDisplay(FDisplay));
}

X11Presenter::WaitResult X11Presenter::WaitForEvents(int timeoutMs) {
    Display* dpy = AsDisplay(FDisplay);
    // Before sleeping, what is still in Xlib's buffer goes out; a mere look needs no flush,
    // and neither does an empty buffer (every frame is flushed already): a flush also reads
    // the connection, two system calls for nothing.
    if (timeoutMs != 0 && dpy->bufptr != dpy->buffer) FX->FlushDisplay(dpy);
    // Events Xlib has read already would not wake a wait on the connection.
    if (FX->EventsQueued(dpy, QueuedAlready) > 0) return WaitResult::Events;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    int n = ::poll(&p, 1, timeoutMs);
    return n > 0 ? WaitResult::Events : n == 0 ? WaitResult::Timeout : WaitResult::Interrupted;
}

} // namespace qx
