#include "gfx/Color.h"

namespace qx {

namespace {

// Windows 3.1 "Windows Default" colour scheme.
constexpr TColor DefaultScheme[COLOR_COUNT] = {
    RGB(192, 192, 192), // scroll bar
    RGB(192, 192, 192), // desktop background
    RGB(0, 0, 128),     // active caption
    RGB(255, 255, 255), // inactive caption
    RGB(255, 255, 255), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(255, 255, 255), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // gray text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
};

} // namespace

TColor GetSysColor(int index) {
    if (index < 0 || index >= COLOR_COUNT) return clBlack;
    return DefaultScheme[index];
}

TColor ColorToRGB(TColor color) {
    if (color < 0) return GetSysColor(-color - 1);
    return color & 0xFFFFFF;
}

TColor PixelToColor(Pixel p) {
    return RGB(PixelRed(p), PixelGreen(p), PixelBlue(p));
}

} // namespace qx
