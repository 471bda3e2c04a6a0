#pragma once

#include "win/ChildIndex.h"
#include "win/Menu.h"
#include "win/WinApi.h"

#include <array>
#include <memory>
#include <vector>

namespace qx {

// One window, as the window system keeps it. Internal to win/.
struct Window {
    HWND Self;
    HWND Parent;                // null for a top-level window
    HWND Owner;                 // top-level windows: the window it stays above
    std::vector<HWND> Children; // z-order, topmost first
    // Sort key in the sibling list: rising from the topmost sibling to the bottom one, so that
    // a place in the list is found by halving and "above" is one comparison.
    std::int64_t ZKey = 0;
    TRect Indexed;                     // the bounds the parent's Index holds
    std::unique_ptr<ChildIndex> Index; // of the children, once there are many
    const WNDCLASS* Class = nullptr;
    WNDPROC Proc;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    String Text;
    void* UserData = nullptr;
    std::shared_ptr<const IconImage> Icon;
    HMENU Menu; // top-level windows: the menu bar in the frame

    TRect Bounds;        // relative to the parent's client area (screen for top-level)
    TRect RestoreBounds; // before minimize or maximize
    bool Minimized = false;
    bool Maximized = false;

    Region Update; // client coordinates
    bool ErasePending = false;
    bool FramePending = false; // the non-client area needs painting
    bool Destroying = false;
    bool InPaintSet = false; // in the system's list of windows with something to paint

    Surface Backing; // top-level windows only: the whole window, frame included

    // The visible regions last asked for, each valid while the system's layout count is the
    // one it was made at (Internal::LayoutChanged): a control that draws on its own context
    // for every tick finds its clip made already.
    struct VisibleCache {
        std::uint64_t Layout = 0; // 0: empty
        unsigned Key = 0;
        Region Rgn;
    };
    std::array<VisibleCache, 2> VisibleCaches;
    std::uint8_t NextVisibleCache = 0;
    // The window's origin in its top-level window's backing, valid at the same count.
    std::uint64_t OriginLayout = 0;
    TPoint Origin;

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    bool Visible() const { return (Style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (Style & WS_DISABLED) == 0; }
    int Width() const { return Bounds.Width(); }
    int Height() const { return Bounds.Height(); }
};

// Frame insets of a window with these styles: left, top, right, bottom (in the TRect fields).
TRect NonClientInsets(DWORD style, DWORD exStyle);
// The client area in the window's own coordinates (0, 0 = the window's top-left corner).
TRect ClientAreaInWindow(const Window& w);

} // namespace qx
