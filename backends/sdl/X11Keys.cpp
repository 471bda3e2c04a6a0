#include "backends/sdl/X11Keys.h"

#include <X11/keysym.h>

#include <iterator>

namespace qx {

namespace {

// Keypad digits with Num Lock on (VK_NUMPAD0..VK_NUMPAD9 of the original).
constexpr WPARAM VkNumpad0 = 0x60;

struct KeyPair {
    unsigned long Sym;
    WPARAM Vk;
};

constexpr KeyPair Fixed[] = {
    {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
    {XK_Tab, VK_TAB},       {XK_ISO_Left_Tab, VK_TAB},  {XK_BackSpace, VK_BACK},
    {XK_space, VK_SPACE},   {XK_Left, VK_LEFT},         {XK_Right, VK_RIGHT},
    {XK_Up, VK_UP},         {XK_Down, VK_DOWN},         {XK_Home, VK_HOME},
    {XK_End, VK_END},       {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_Insert, VK_INSERT}, {XK_Delete, VK_DELETE},     {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},    {XK_Alt_R, VK_MENU},        {XK_ISO_Level3_Shift, VK_MENU},
};

// The keypad's keys by their first symbol (the one without Num Lock), in digit order, and the
// cursor key printed on each.
constexpr KeyPair KeypadNavigation[] = {
    {XK_KP_Insert, VK_INSERT}, {XK_KP_End, VK_END},   {XK_KP_Down, VK_DOWN},
    {XK_KP_Next, VK_NEXT},     {XK_KP_Left, VK_LEFT}, {XK_KP_Begin, 0},
    {XK_KP_Right, VK_RIGHT},   {XK_KP_Home, VK_HOME}, {XK_KP_Up, VK_UP},
    {XK_KP_Prior, VK_PRIOR},
};

} // namespace

WPARAM VirtualKeyOfX(unsigned long keysym, bool numLock) {
    if (keysym >= XK_a && keysym <= XK_z) return WPARAM('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return WPARAM('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return WPARAM('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F12) return WPARAM(VK_F1 + (keysym - XK_F1));
    // Some maps give the keypad's digits as the first symbol.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return numLock ? VkNumpad0 + WPARAM(keysym - XK_KP_0)
                       : KeypadNavigation[keysym - XK_KP_0].Vk;
    for (std::size_t d = 0; d < std::size(KeypadNavigation); ++d)
        if (KeypadNavigation[d].Sym == keysym)
            return numLock ? VkNumpad0 + WPARAM(d) : KeypadNavigation[d].Vk;
    if (keysym == XK_KP_Delete || keysym == XK_KP_Decimal) return numLock ? 0 : WPARAM(VK_DELETE);
    for (const KeyPair& k : Fixed)
        if (k.Sym == keysym) return k.Vk;
    return 0;
}

} // namespace qx
