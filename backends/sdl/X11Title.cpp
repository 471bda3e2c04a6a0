#include "backends/sdl/X11Title.h"

#include "win/SdlLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace qx {

std::optional<std::string> TitleAsLatin1(std::string_view utf8Title) {
    std::string out;
    out.reserve(utf8Title.size());
    for (std::size_t i = 0; i < utf8Title.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8Title[i]);
        if ((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n') {
            out += char(c);
            continue;
        }
        // U+00A0 to U+00FF: C2 A0 to C3 BF. C2 80 to C2 9F are control characters.
        if ((c != 0xC2 && c != 0xC3) || i + 1 == utf8Title.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(utf8Title[++i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        const unsigned code = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
        if (code < 0xA0) return std::nullopt;
        out += char(code);
    }
    return out;
}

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
    Display* display = info.info.x11.display;
    const bool canSet = setProperty && flush;
    std::optional<std::string> latin1 = TitleAsLatin1(utf8Title);
    XTextProperty prop{};
    char* list[] = {const_cast<char*>(utf8Title.c_str())};
    const bool converted = canSet && !latin1 && toProperty && release &&
                           toProperty(display, list, 1, XStdICCTextStyle, &prop) == Success;
    if (latin1)
        prop = {reinterpret_cast<unsigned char*>(latin1->data()), XA_STRING, 8, latin1->size()};
    if (canSet && (latin1 || converted)) {
        setProperty(display, info.info.x11.window, &prop, XA_WM_NAME);
        setProperty(display, info.info.x11.window, &prop, XA_WM_ICON_NAME);
        flush(display);
    }
    if (converted) release(prop.value);
    dlclose(x11);
}

} // namespace qx
