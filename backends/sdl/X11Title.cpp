#include "backends/sdl/X11Title.h"

#include "win/SdlLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace qx {

// SDL gives X the title as UTF-8 in _NET_WM_NAME, right, but also as the bytes of that UTF-8
// in WM_NAME typed STRING, which X defines as ISO 8859-1: desktops that read WM_NAME (title
// bars, task lists, minimized windows) show "GrÃ¼ÃŸe" for "Grüße". WM_NAME and WM_ICON_NAME get
// the title again, as Xlib encodes it: STRING where ISO 8859-1 holds it, COMPOUND_TEXT beyond.
void SetX11WindowName(SDL_Window* window, const std::string& utf8Title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!QX_SDL(SDL_GetWindowWMInfo)(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL has loaded Xlib already (linked or opened); the names are looked up there.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    auto toProperty = reinterpret_cast<decltype(&Xutf8TextListToTextProperty)>(
        dlsym(x11, "Xutf8TextListToTextProperty"));
    auto setProperty =
        reinterpret_cast<decltype(&XSetTextProperty)>(dlsym(x11, "XSetTextProperty"));
    auto release = reinterpret_cast<decltype(&XFree)>(dlsym(x11, "XFree"));
    auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(x11, "XFlush"));
    XTextProperty prop{};
    char* list[] = {const_cast<char*>(utf8Title.c_str())};
    if (toProperty && setProperty && release && flush &&
        toProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &prop) == Success) {
        setProperty(info.info.x11.display, info.info.x11.window, &prop, XA_WM_NAME);
        setProperty(info.info.x11.display, info.info.x11.window, &prop, XA_WM_ICON_NAME);
        release(prop.value);
        flush(info.info.x11.display);
    }
    dlclose(x11);
}

} // namespace qx
