#pragma once

#include "win/Window.h"

namespace qx {

// The look of window frames: the insets, hit testing and drawing of the non-client area
// (caption bar with system-menu box and buttons, sizing frame, dialog frame, borders).
namespace NonClient {

inline constexpr int FrameWidth = 4;  // sizing frame and dialog frame
inline constexpr int BorderWidth = 1; // WS_BORDER
inline constexpr int ClientEdgeWidth = 2;
inline constexpr int CaptionHeight = 19; // caption bar (18) and the line below it
inline constexpr int ScrollBarSize = 16;
// The menu bar for the system font; a one-pixel line below it parts it from the client area.
inline constexpr int MenuBarHeight = 18;
inline constexpr int IconSize = 32;

// Point in the window's own coordinates (0, 0 = its top-left corner).
LRESULT HitTest(const Window& w, TPoint windowPt);
// Draws the frame on a context whose origin is the window's top-left corner.
void Paint(const Window& w, DeviceContext& dc, bool active);
// Rectangle of a caption part (HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCAPTION) in window
// coordinates; empty when the window has none.
TRect PartRect(const Window& w, LRESULT part);
// Draws a minimized window's icon with its title below, centred in `cell` (screen).
void PaintIconic(const Window& w, DeviceContext& screenDc, const TRect& cell, bool active);

} // namespace NonClient
} // namespace qx
