/*
 * Defines the integer types, message numbers and codes with which windows are sent events and
 * answer them, using the Win32 values. Two 16-bit halves share one LPARAM: MAKELPARAM packs them,
 * and the readers take them out again, one pair unsigned and one pair signed. Parameters and
 * results are as wide as a pointer, so the helpers shift in 32 bits to get the same halves on
 * 32-bit and 64-bit builds. The enums are unscoped with fixed underlying types, so their constants
 * convert to message parameters and results without casts.
 */
#pragma once

#include <cstdint>

namespace qx {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr LPARAM MAKELPARAM(int lo, int hi) {
    // Each half is cut to 16 bits first; otherwise the sign bits of a negative lo would overwrite
    // hi. For example, (-5, 300) packs as 0x012CFFFB. Values outside 16 bits wrap silently.
    return LPARAM(std::uint32_t(std::uint16_t(lo)) | (std::uint32_t(std::uint16_t(hi)) << 16));
}
constexpr int LOWORD(LPARAM l) {
    return std::uint16_t(l);
}
constexpr int HIWORD(LPARAM l) {
    // Narrowing to 32 bits before the shift keeps sign extension of a negative LPARAM out of the
    // result.
    return std::uint16_t(std::uint32_t(l) >> 16);
}
// Signed halves, for coordinates packed into a message.
constexpr int GET_X_LPARAM(LPARAM l) {
    // The step through int16_t restores the sign: 0xFFFB reads as -5 here, but as 65531 through
    // LOWORD. Coordinates left of or above the origin depend on this.
    return std::int16_t(std::uint16_t(l));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return std::int16_t(std::uint16_t(std::uint32_t(l) >> 16));
}

// Window messages, with the numbers of the original window system.
enum WindowMessage : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_ACTIVATEAPP = 0x001C,
    WM_CANCELMODE = 0x001F,
    WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082,
    WM_NCHITTEST = 0x0084,
    WM_NCPAINT = 0x0085,
    WM_NCACTIVATE = 0x0086,
    WM_GETDLGCODE = 0x0087,
    WM_NCMOUSEMOVE = 0x00A0,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_NCLBUTTONUP = 0x00A2,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    WM_NCRBUTTONDOWN = 0x00A4,
    WM_NCRBUTTONUP = 0x00A5,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    // The three WM_SYS key messages are their plain counterparts plus 4, in the same order.
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
    WM_CAPTURECHANGED = 0x0215,
    // Private message numbers start here, clear of the system's own.
    WM_USER = 0x0400,
};

// wParam of WM_SIZE.
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// wParam of WM_ACTIVATE.
enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// wParam of WM_SYSCOMMAND.
enum : WPARAM {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120,
};
// Results of WM_MOUSEACTIVATE.
enum : LRESULT { MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3 };

// Hit-test codes of WM_NCHITTEST.
enum HitTest : LRESULT {
    HTERROR = -2,
    // Negative codes need the signed LRESULT; held in an unsigned type, they would pass for huge
    // positive ones.
    HTTRANSPARENT = -1,
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTSYSMENU = 3,
    HTMENU = 5,
    HTHSCROLL = 6,
    HTVSCROLL = 7,
    HTMINBUTTON = 8,
    HTMAXBUTTON = 9,
    // The eight sizing codes run unbroken from here to HTBOTTOMRIGHT, so a range check can pick
    // them out; HTBORDER lies just outside.
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
    HTBORDER = 18,
};

// Key state flags in wParam of mouse messages.
enum : WPARAM {
    // Single bits that combine: left button with Shift gives 0x05, so test with & rather than ==.
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10
};

// Scroll bar codes of WM_HSCROLL / WM_VSCROLL.
enum : WPARAM {
    SB_LINEUP = 0,
    // Horizontal names share the vertical values, so one switch can serve both bars, but it can't
    // list both names as cases.
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Results of WM_GETDLGCODE.
enum : LRESULT {
    DLGC_WANTARROWS = 0x0001,
    DLGC_WANTTAB = 0x0002,
    DLGC_WANTALLKEYS = 0x0004,
    DLGC_WANTCHARS = 0x0080,
    DLGC_BUTTON = 0x2000,
};

// Virtual key codes.
enum VirtualKey : WPARAM {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, // Alt
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    // Page Up; VK_NEXT is Page Down.
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    // Function keys are consecutive: F10 is 0x70 + 9 = 0x79.
    VK_F1 = 0x70,
    VK_F4 = 0x73,
    VK_F10 = 0x79,
};

// Bit 29 of lParam of key messages: Alt was down.
inline constexpr LPARAM KF_ALTDOWN_LPARAM = LPARAM(1) << 29;

} // namespace qx
