/*
 * Defines two 32-bit colour encodings and the conversions between them. A TColor holds red in its
 * lowest byte and a Pixel holds blue there, so passing one as the other swaps those channels. A
 * negative TColor is a reference to a system colour rather than a colour itself; ColorToPixel
 * sends it through ColorToRGB, which reads the scheme table, before splitting it into channels.
 */
#pragma once

#include <cstdint>

namespace qx {

// 0x00BBGGRR for a fixed colour, -(n + 1) for system colour n.
using TColor = std::int32_t;

// A pixel of a surface: 0x00RRGGBB (XRGB8888, the layout of SDL's and pixman's 32-bit formats).
using Pixel = std::uint32_t;

// The digits read blue, green, red: clMaroon, 0x000080, is dark red and clNavy, 0x800000, dark
// blue.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;

// System colour indices (COLOR_*), in the order of the original window system.
enum SysColorIndex : int {
    // The values are positions in the scheme table of Color.cpp, so both must keep the same order.
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    // Sizes the scheme table and bounds GetSysColor's index check. A new index without its own
    // table row would read as zero, which is black.
    COLOR_COUNT = 21
};

// The extra 1 keeps index 0 apart from clBlack, which is 0. COLOR_BTNFACE, 15, becomes -16, and
// ColorToRGB gets 15 back as -(-16) - 1.
constexpr TColor SysColor(int index) {
    return -(index + 1);
}

// These compare as references, not as colours: clWindow is -6 and differs from clWhite, although
// the scheme makes it white.
inline constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
inline constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
inline constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
inline constexpr TColor clMenu = SysColor(COLOR_MENU);
inline constexpr TColor clWindow = SysColor(COLOR_WINDOW);
inline constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
inline constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
inline constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
inline constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
inline constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
inline constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
inline constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
inline constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);

// The Windows 3.1 default scheme, as 0x00BBGGRR.
TColor GetSysColor(int index);
// Fixed colour for any TColor (system colours looked up); unknown system colours give black.
TColor ColorToRGB(TColor color);
// Swaps the red and blue ends, so 0x112233 becomes 0x332211. The top byte is dropped, so the
// result is never negative.
TColor PixelToColor(Pixel p);

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
// Inline, because nearly every fill converts a plain RGB colour; system colours are looked up.
inline Pixel ColorToPixel(TColor color) {
    const TColor c = color < 0 ? ColorToRGB(color) : color;
    // Each cast keeps one byte, so bits above the 24 colour bits are ignored without a mask.
    // clNavy, 0x800000, gives the pixel 0x000080.
    return MakePixel(std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16));
}
constexpr std::uint8_t PixelRed(Pixel p) {
    return std::uint8_t(p >> 16);
}
constexpr std::uint8_t PixelGreen(Pixel p) {
    return std::uint8_t(p >> 8);
}
constexpr std::uint8_t PixelBlue(Pixel p) {
    return std::uint8_t(p);
}
// Blue ends at bit 23, so the result can't turn negative and be taken for a system colour.
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

} // namespace qx
