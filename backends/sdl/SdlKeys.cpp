/*
 * Turns SDL key codes into virtual keys and decides which characters of a text event still have to
 * be injected. Both backends first map a key press with VirtualKeyOf and remember KeyMakesChar of
 * the result. They then pass that flag to CharsToInject with the text, so that a typed letter does
 * not arrive twice.
 */
#include "backends/sdl/SdlKeys.h"

#include "rtl/Strings.h"

namespace qx {

namespace {

// Keypad digits with Num Lock on (VK_NUMPAD0..VK_NUMPAD9 of the original).
constexpr WPARAM VkNumpad0 = 0x60;

struct KeyPair {
    SDL_Keycode Key;
    WPARAM Vk;
};

constexpr KeyPair Fixed[] = {
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_TAB, VK_TAB},       {SDLK_BACKSPACE, VK_BACK},  {SDLK_SPACE, VK_SPACE},
    {SDLK_LEFT, VK_LEFT},     {SDLK_RIGHT, VK_RIGHT},     {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},     {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
};

// The keypad without Num Lock: the cursor block printed on its keys.
constexpr KeyPair KeypadNavigation[] = {
    {SDLK_KP_0, VK_INSERT}, {SDLK_KP_1, VK_END},         {SDLK_KP_2, VK_DOWN}, {SDLK_KP_3, VK_NEXT},
    {SDLK_KP_4, VK_LEFT},   {SDLK_KP_6, VK_RIGHT},       {SDLK_KP_7, VK_HOME}, {SDLK_KP_8, VK_UP},
    {SDLK_KP_9, VK_PRIOR},  {SDLK_KP_PERIOD, VK_DELETE},
};

// Zero needs its own test because SDL numbers the keypad 1 to 9 and then 0, so it lies outside the
// range.
int KeypadDigit(SDL_Keycode key) {
    if (key == SDLK_KP_0) return 0;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return int(key - SDLK_KP_1) + 1;
    return -1;
}

} // namespace

WPARAM VirtualKeyOf(SDL_Keycode key, Uint16 mod) {
    if (key >= SDLK_a && key <= SDLK_z) return WPARAM('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return WPARAM('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return WPARAM(VK_F1 + (key - SDLK_F1));
    if (mod & KMOD_NUM) {
        if (int d = KeypadDigit(key); d >= 0) return VkNumpad0 + WPARAM(d);
    } else {
        // Keypad 5 has no entry here or in Fixed, so without Num Lock it yields 0 and the backends
        // inject no key for it.
        for (const KeyPair& k : KeypadNavigation)
            if (k.Key == key) return k.Vk;
    }
    for (const KeyPair& k : Fixed)
        if (k.Key == key) return k.Vk;
    return 0;
}

bool KeyMakesChar(WPARAM vk) {
    // Keypad digits (0x60 to 0x69) lie above 'Z' (0x5A) and give false, so their text event still
    // delivers the digit.
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_RETURN ||
           vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE;
}

String CharsToInject(const char* utf8, bool lastKeyMadeChar) {
    String out;
    if (!utf8) return out;
    for (char c : Utf8ToAnsi(utf8)) {
        auto b = static_cast<unsigned char>(c);
        bool typedByKey =
            (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ';
        // With the flag set, "a" is dropped but "ä" passes; with it clear, both pass.
        if (typedByKey && lastKeyMadeChar) continue;
        out += c;
    }
    return out;
}

} // namespace qx
