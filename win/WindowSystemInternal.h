#pragma once

// Helpers shared by the files of the window system; not for use outside win/.

#include "win/Window.h"
#include "win/WindowSystem.h"

namespace qx::Internal {

HWND TopLevelOf(HWND h);
// Origins inside the top-level window's backing surface, and on the screen.
TPoint WindowOriginInBacking(HWND h);
TPoint ClientOriginInBacking(HWND h);
TPoint WindowOriginOnScreen(HWND h);
TPoint ClientOriginOnScreen(HWND h);
// The part of the window (client area or whole window) that can be seen, in backing
// coordinates: clipped by every ancestor's client area, by siblings above where the styles
// ask for it, and by the window's own children when clipChildren is set.
Region VisibleRegion(HWND h, bool wholeWindow, bool clipChildren, bool clipSiblings);

// The index of a window's children by position, made when it has enough of them to pay; null
// below that. Reindex tells it that a child has moved.
ChildIndex* ChildIndexOf(Window& parent);
void Reindex(HWND child);
// Something may need painting now: the search for the next window to paint starts over.
void MayNeedPaint();

// Adds `rect` (client coordinates; null = all) to the update region. Child windows under it
// are invalidated too when the window does not clip its children, or when `allChildren`.
void InvalidateClient(HWND h, const TRect* rect, bool erase, bool allChildren);
void InvalidateWhole(HWND h); // client area and frame
void InvalidateFrame(HWND h);
void InvalidateUnder(HWND h); // what the window covers now, in its parent or on the screen
void FrameChanged(HWND h);
void MoveResize(HWND h, const TRect& bounds, bool redraw);
void Show(HWND h);
void Hide(HWND h);
void HideForDestroy(HWND h);
void Minimize(HWND h);
void Maximize(HWND h);
void Restore(HWND h);
void ForgetWindow(HWND h);
void TopLevelTextChanged(HWND h);
TRect IconCell(HWND h);
// The next window with a pending paint, after painting pending frames; null when none.
HWND NextPaintWindow();
// Marks what a context drew on as changed on the screen.
void ContextDrawn(HWND h, const DeviceContext& dc);
// The system menu of a top-level window, shown below its system-menu box.
void ShowSystemMenu(HWND h);
void CloseSystemMenu();

} // namespace qx::Internal
