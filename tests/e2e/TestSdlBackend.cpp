#include "backends/sdl/ScreenFit.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/SdlKeys.h"
#include "backends/sdl/X11Backend.h"
#include "backends/sdl/X11Keys.h"
#include "backends/sdl/X11Title.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <X11/keysym.h>
#include <unistd.h>

namespace qx {
namespace {

TEST(ScreenFit, TakesTheLargestWholeFactorAndCentresTheRest) {
    struct Case {
        TSize Window;
        int Factor;
        TPoint Offset;
    } cases[] = {
        {{1024, 768}, 1, {0, 0}},      // exactly the screen
        {{1100, 800}, 1, {38, 16}},    // a bit larger: black border around
        {{2047, 1535}, 1, {511, 383}}, // one pixel short of twice
        {{2048, 1536}, 2, {0, 0}},     {{3100, 1600}, 2, {526, 32}}, // the narrower side decides
        {{800, 600}, 1, {0, 0}}, // too small: top-left part, never a negative offset
    };
    for (const Case& c : cases) {
        ScreenFit fit = ScreenFit::Compute({1024, 768}, c.Window);
        EXPECT_EQ(fit.Factor, c.Factor) << "window " << c.Window.cx << "x" << c.Window.cy;
        EXPECT_EQ(fit.Offset, c.Offset) << "window " << c.Window.cx << "x" << c.Window.cy;
    }
}

TEST(ScreenFit, EmptyScreenKeepsFactorOne) {
    ScreenFit fit = ScreenFit::Compute({0, 0}, {640, 480});
    EXPECT_EQ(fit.Factor, 1) << "no division by a zero side";
}

TEST(ScreenFit, WindowPointsMapBackToTheScreenPixelUnderThem) {
    ScreenFit fit = ScreenFit::Compute({1024, 768}, {2148, 1636}); // factor 2, border 50 x 50
    ASSERT_EQ(fit.Factor, 2);
    ASSERT_EQ(fit.Offset, (TPoint{50, 50}));
    struct Case {
        TPoint Window, Screen;
    } cases[] = {
        {{50, 50}, {0, 0}},          {{51, 51}, {0, 0}},
        {{52, 53}, {1, 1}},          {{50 + 2047, 50 + 1535}, {1023, 767}},
        {{10, 10}, {0, 0}},          // left and top border: the nearest edge
        {{2140, 1630}, {1023, 767}}, // right and bottom border
        {{49, 700}, {0, 325}},       // one pixel left of the picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit.ToScreen(c.Window), c.Screen) << "window " << c.Window.X << "," << c.Window.Y;
}

TEST(ScreenFit, ScreenRectanglesCoverTheirEnlargedPixels) {
    ScreenFit fit = ScreenFit::Compute({1024, 768}, {3072 + 10, 2304 + 4}); // factor 3
    ASSERT_EQ(fit.Factor, 3);
    EXPECT_EQ(fit.ToWindow(Bounds(1, 2, 137, 25)), (TRect{5 + 3, 2 + 6, 5 + 3 + 411, 2 + 6 + 75}));
    // Round trip: every window pixel of the rectangle maps back inside it.
    TRect r = fit.ToWindow(Bounds(10, 20, 1, 1));
    EXPECT_EQ(fit.ToScreen({r.Left, r.Top}), (TPoint{10, 20}));
    EXPECT_EQ(fit.ToScreen({r.Right - 1, r.Bottom - 1}), (TPoint{10, 20}));
    EXPECT_EQ(fit.ToScreen({r.Right, r.Bottom}), (TPoint{11, 21})) << "the next pixel";
}

TEST(SdlKeys, MapsToTheClassicVirtualKeys) {
    struct Case {
        SDL_Keycode Key;
        Uint16 Mod;
        WPARAM Vk;
    } cases[] = {
        {SDLK_a, KMOD_NONE, 'A'},
        {SDLK_z, KMOD_SHIFT, 'Z'},
        {SDLK_0, KMOD_NONE, '0'},
        {SDLK_9, KMOD_NONE, '9'},
        {SDLK_RETURN, KMOD_NONE, VK_RETURN},
        {SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
        {SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE},
        {SDLK_TAB, KMOD_NONE, VK_TAB},
        {SDLK_BACKSPACE, KMOD_NONE, VK_BACK},
        {SDLK_SPACE, KMOD_NONE, VK_SPACE},
        {SDLK_LEFT, KMOD_NONE, VK_LEFT},
        {SDLK_DOWN, KMOD_NONE, VK_DOWN},
        {SDLK_HOME, KMOD_NONE, VK_HOME},
        {SDLK_END, KMOD_NONE, VK_END},
        {SDLK_PAGEUP, KMOD_NONE, VK_PRIOR},
        {SDLK_PAGEDOWN, KMOD_NONE, VK_NEXT},
        {SDLK_INSERT, KMOD_NONE, VK_INSERT},
        {SDLK_DELETE, KMOD_NONE, VK_DELETE},
        {SDLK_F1, KMOD_NONE, VK_F1},
        {SDLK_F4, KMOD_NONE, VK_F4},
        {SDLK_F10, KMOD_NONE, VK_F10},
        {SDLK_F12, KMOD_NONE, 0x7B},
        {SDLK_LSHIFT, KMOD_NONE, VK_SHIFT},
        {SDLK_RSHIFT, KMOD_NONE, VK_SHIFT},
        {SDLK_LCTRL, KMOD_NONE, VK_CONTROL},
        {SDLK_RCTRL, KMOD_NONE, VK_CONTROL},
        {SDLK_LALT, KMOD_NONE, VK_MENU},
        {SDLK_RALT, KMOD_NONE, VK_MENU},
        {SDLK_KP_7, KMOD_NUM, 0x67},
        {SDLK_KP_0, KMOD_NUM, 0x60},
        {SDLK_KP_7, KMOD_NONE, VK_HOME},
        {SDLK_KP_PERIOD, KMOD_NONE, VK_DELETE},
        {SDLK_KP_5, KMOD_NONE, 0},
        {SDLK_CAPSLOCK, KMOD_NONE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.Key, c.Mod), c.Vk) << SDL_GetKeyName(c.Key) << " mod " << c.Mod;
}

// The window through Xlib gives the keys SDL's gives: by the key's first symbol, the keypad by
// Num Lock (its first symbols are the cursor keys; some maps give the digits first).
TEST(X11Keys, MapsToTheVirtualKeysSdlGives) {
    struct Case {
        unsigned long Sym;
        bool NumLock;
        WPARAM Vk;
    } cases[] = {
        {XK_a, false, 'A'},
        {XK_z, false, 'Z'},
        {XK_Z, false, 'Z'},
        {XK_0, false, '0'},
        {XK_9, true, '9'},
        {XK_Return, false, VK_RETURN},
        {XK_KP_Enter, true, VK_RETURN},
        {XK_Escape, false, VK_ESCAPE},
        {XK_Tab, false, VK_TAB},
        {XK_ISO_Left_Tab, false, VK_TAB}, // Shift+Tab
        {XK_BackSpace, false, VK_BACK},
        {XK_space, false, VK_SPACE},
        {XK_Left, false, VK_LEFT},
        {XK_Down, false, VK_DOWN},
        {XK_Home, false, VK_HOME},
        {XK_End, false, VK_END},
        {XK_Prior, false, VK_PRIOR},
        {XK_Next, false, VK_NEXT},
        {XK_Insert, false, VK_INSERT},
        {XK_Delete, false, VK_DELETE},
        {XK_F1, false, VK_F1},
        {XK_F4, false, VK_F4},
        {XK_F10, false, VK_F10},
        {XK_F12, false, 0x7B},
        {XK_Shift_L, false, VK_SHIFT},
        {XK_Shift_R, false, VK_SHIFT},
        {XK_Control_L, false, VK_CONTROL},
        {XK_Control_R, false, VK_CONTROL},
        {XK_Alt_L, false, VK_MENU},
        {XK_Alt_R, false, VK_MENU},
        {XK_ISO_Level3_Shift, false, VK_MENU}, // AltGr, SDL's right Alt
        {XK_KP_Home, true, 0x67},
        {XK_KP_Insert, true, 0x60},
        {XK_KP_Prior, true, 0x69},
        {XK_KP_7, true, 0x67},
        {XK_KP_Home, false, VK_HOME},
        {XK_KP_7, false, VK_HOME},
        {XK_KP_Up, false, VK_UP},
        {XK_KP_Delete, false, VK_DELETE},
        {XK_KP_Delete, true, 0},
        {XK_KP_Begin, false, 0},
        {XK_KP_Begin, true, 0x65},
        {XK_Caps_Lock, false, 0},
        {XK_adiaeresis, false, 0}, // typed as text only
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOfX(c.Sym, c.NumLock), c.Vk)
            << "keysym 0x" << std::hex << c.Sym << (c.NumLock ? " with" : " without")
            << " Num Lock";
}

TEST(SdlKeys, TextLeavesOutWhatTheKeyAlreadyTyped) {
    struct Case {
        const char* Utf8;
        bool AfterCharKey;
        String Injected;
    } cases[] = {
        {"a", true, ""}, // TranslateMessage made it from the key
        {"Z", true, ""},
        {"7", true, ""},
        {" ", true, ""},
        {"!", true, "!"},                // Shift+1: the digit key types nothing itself
        {"\xC3\xA4", true, "\xE4"},      // ä, code page 1252
        {"\xC3\x9F", false, "\xDF"},     // ß
        {"\xE2\x82\xAC", false, "\x80"}, // the euro sign
        {"5", false, "5"},               // keypad digit: its key makes no character
        {"a\xC3\xA9", true, "\xE9"},     // composed text: only what the key did not type
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharsToInject(c.Utf8, c.AfterCharKey), c.Injected) << "text \"" << c.Utf8 << "\"";
    EXPECT_EQ(CharsToInject(nullptr, false), "");
}

TEST(SdlKeys, CharacterKeysAreThoseTranslateMessageTypes) {
    for (WPARAM vk : {WPARAM('A'), WPARAM('Q'), WPARAM('0'), WPARAM(VK_RETURN), WPARAM(VK_ESCAPE),
                      WPARAM(VK_BACK), WPARAM(VK_TAB), WPARAM(VK_SPACE)})
        EXPECT_TRUE(KeyMakesChar(vk)) << "vk " << vk;
    for (WPARAM vk :
         {WPARAM(VK_SHIFT), WPARAM(VK_MENU), WPARAM(VK_F1), WPARAM(0x60), WPARAM(VK_LEFT)})
        EXPECT_FALSE(KeyMakesChar(vk)) << "vk " << vk;
}

TEST(SdlBackend, WithoutDisplaySaysSoInOneLine) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        SdlBackend backend;
        FAIL() << "a window opened without a display";
    } catch (const Exception& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("Keine Anzeige gefunden: ", 0), 0u) << what;
        EXPECT_GT(what.size(), std::string("Keine Anzeige gefunden: ").size())
            << "SDL's reason follows";
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

// SDL's own fallback is an invisible offscreen window: without a driver asked for, that is no
// display; a driver asked for by name is the user's choice.
TEST(SdlBackend, WithoutDisplayAndWithoutDriverAskedForFails) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        SdlBackend backend;
        FAIL() << "a program started without a display would run unseen";
    } catch (const Exception& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("Keine Anzeige gefunden: ", 0), 0u) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_NO_THROW({ SdlBackend backend; }) << "the offscreen driver asked for by name";
    unsetenv("SDL_VIDEODRIVER");
}

// Runs a command and gives what it printed.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// What goes out as STRING without Xlib's help must be what Xlib makes of it; the rest is
// left to Xlib.
TEST(X11Title, Latin1OnlyWhereStringHoldsTheTitle) {
    struct Case {
        const char* Utf8;
        std::optional<std::string> Latin1;
    } cases[] = {
        {"", ""},
        {"Rauchtest", "Rauchtest"},
        {"Gr\u00fc\u00dfe \u00a0\u00ff", "Gr\xfc\xdf"
                                         "e \xa0\xff"},
        {"Tab\tund\nZeile", "Tab\tund\nZeile"},
        {"5 \u20ac", std::nullopt},       // beyond ISO 8859-1
        {"\u201eQx\u201c", std::nullopt}, // likewise
        {"a\u0085b", std::nullopt},       // a C1 control character
        {"a\x01b", std::nullopt},         // a C0 one
        {"a\x7f", std::nullopt},          // DEL
        {"\xc3", std::nullopt},           // cut short
        {"\xc3(", std::nullopt},          // no continuation byte
        {"\xc1\x81", std::nullopt},       // an overlong "A"
        {"\xfc", std::nullopt},           // ISO 8859-1 itself is no UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleAsLatin1(c.Utf8), c.Latin1) << c.Utf8;
}

// The title in both of X's window names, each in the encoding it is defined with.
void ExpectTitlesInXEncodings(Backend& backend) {
    backend.SetTitle("QxTitleProbe");
    std::string wid;
    for (int i = 0; i < 50 && wid.empty(); ++i) {
        wid = Output("xdotool search --name '^QxTitleProbe$' 2>/dev/null | head -n1");
        while (!wid.empty() && wid.back() == '\n')
            wid.pop_back();
        if (wid.empty()) usleep(20000);
    }
    ASSERT_FALSE(wid.empty()) << "the window was not found";
    struct Case {
        const char* Title; // UTF-8
        const char* Type;  // of WM_NAME
    } cases[] = {
        {"Gr\u00fc\u00dfe aus QxTools", "STRING"},                  // all in ISO 8859-1
        {"\u201eQxTools\u201c f\u00fcr 5 \u20ac", "COMPOUND_TEXT"}, // beyond it
        {"Rauchtest", "STRING"},
    };
    for (const Case& c : cases) {
        backend.SetTitle(c.Title);
        const std::string wmName = std::string("WM_NAME(") + c.Type + ") = \"" + c.Title + "\"";
        const std::string netName = std::string("_NET_WM_NAME(UTF8_STRING) = \"") + c.Title + "\"";
        std::string props;
        for (int i = 0; i < 50; ++i) {
            props =
                Output("LC_ALL=C.UTF-8 xprop -id " + wid + " WM_NAME _NET_WM_NAME WM_ICON_NAME");
            if (props.find(wmName) != std::string::npos) break;
            usleep(20000);
        }
        EXPECT_NE(props.find(wmName), std::string::npos) << props;
        EXPECT_NE(props.find(netName), std::string::npos) << props;
        EXPECT_NE(props.find(std::string("WM_ICON_NAME(") + c.Type + ")"), std::string::npos)
            << props;
    }
}

// On a real X server (e2e.SdlTitle gives it one), through SDL's window and through Xlib's.
TEST(SdlBackend, TitleReachesTheDesktopInTheEncodingsXDefines) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    SdlBackend backend({320, 240});
    ExpectTitlesInXEncodings(backend);
}

TEST(X11Backend, TitleReachesTheDesktopInTheEncodingsXDefines) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::unique_ptr<X11Backend> backend = X11Backend::Open({320, 240});
    ASSERT_TRUE(backend) << "Xlib cannot show the window on this display";
    ExpectTitlesInXEncodings(*backend);
}

} // namespace
} // namespace qx
