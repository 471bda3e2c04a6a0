/*
 * Turns style bits into the space the frame takes on each side, then subtracts that and the menu
 * bar from the window's size to get its client rectangle.
 */
#include "win/MenuInternal.h"
#include "win/NonClient.h"

namespace qx {

TRect NonClientInsets(DWORD style, DWORD exStyle) {
    TRect in;
    auto all = [&](int n) {
        in.Left += n;
        in.Top += n;
        in.Right += n;
        in.Bottom += n;
    };
    bool child = style & WS_CHILD;
    // The first match wins, so widths don't add up; a child skips to the WS_BORDER test.
    if (!child && (style & WS_THICKFRAME))
        all(NonClient::FrameWidth);
    else if (!child && (exStyle & WS_EX_DLGMODALFRAME))
        all(NonClient::FrameWidth);
    else if (!child && (style & WS_CAPTION) == WS_DLGFRAME)
        all(NonClient::FrameWidth);
    else if (style & WS_BORDER)
        all(NonClient::BorderWidth);
    if (child && (exStyle & WS_EX_CLIENTEDGE)) all(NonClient::ClientEdgeWidth);
    // WS_CAPTION includes the WS_BORDER bit, so both bits must be set; with a plain border the top
    // is 1 + 19 = 20.
    if ((style & WS_CAPTION) == WS_CAPTION) in.Top += NonClient::CaptionHeight;
    if (style & WS_VSCROLL) in.Right += NonClient::ScrollBarSize;
    if (style & WS_HSCROLL) in.Bottom += NonClient::ScrollBarSize;
    return in;
}

TRect ClientAreaInWindow(const Window& w) {
    if (w.Minimized) return {};
    TRect in = NonClientInsets(w.Style, w.ExStyle);
    in.Top += Internal::MenuBarInset(w);
    TRect r{in.Left, in.Top, w.Width() - in.Right, w.Height() - in.Bottom};
    // A window smaller than its frame gets an empty client area, never a negative size.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

} // namespace qx
