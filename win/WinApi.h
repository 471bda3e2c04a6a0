#pragma once

// The window system's interface, in the names and rules of the original: windows and their
// procedures, the message queue, painting, device contexts, input, timers. Everything runs on
// the one GUI thread.

#include "gfx/DeviceContext.h"
#include "gfx/Geometry.h"
#include "rtl/Types.h"
#include "win/Backend.h"
#include "win/Handle.h"
#include "win/Messages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qx {

using DWORD = std::uint32_t;
using HDC = DeviceContext*;

// A window procedure. Shared so that a subclassing control can keep the one it replaced and
// hand the message on to it; identity (the pointer) is what SetWindowProc compares.
using WndProcFn = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using WNDPROC = std::shared_ptr<const WndProcFn>;
WNDPROC MakeWndProc(WndProcFn fn);

// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_MINIMIZE = 0x20000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_MAXIMIZE = 0x01000000,
    WS_CAPTION = 0x00C00000, // border and title bar
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_TABSTOP = 0x00010000,
    WS_OVERLAPPEDWINDOW =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};
// Extended styles.
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x00000001,
    WS_EX_TOPMOST = 0x00000008,
    WS_EX_TRANSPARENT = 0x00000020,
    WS_EX_TOOLWINDOW = 0x00000080,
    WS_EX_CLIENTEDGE = 0x00000200, // 2-pixel sunken edge (the 3-D look of bordered controls)
};
// Class styles.
enum : DWORD {
    CS_VREDRAW = 0x0001,
    CS_HREDRAW = 0x0002,
    CS_DBLCLKS = 0x0008,
    CS_SAVEBITS = 0x0800
};

struct WNDCLASS {
    DWORD Style = 0;
    WNDPROC WndProc;
    CursorShape Cursor = CursorShape::Arrow;
    std::optional<TColor> Background; // erase colour; none: WM_ERASEBKGND erases nothing
    String ClassName;
};

struct CREATESTRUCT {
    void* CreateParams = nullptr;
    HWND Parent;
    int X = 0, Y = 0, Width = 0, Height = 0;
    DWORD Style = 0, ExStyle = 0;
    String WindowName;
    String ClassName;
};

struct MSG {
    HWND Hwnd;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    std::uint64_t Time = 0;
    TPoint Pt;
};

struct PAINTSTRUCT {
    HDC Hdc = nullptr;
    bool Erase = false;
    TRect RcPaint;
};

// Classes and windows.
bool RegisterClass(const WNDCLASS& cls); // false when the name is taken
bool IsClassRegistered(const String& className);
HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, void* createParams = nullptr,
                    HWND owner = NullWnd);
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
WNDPROC GetWindowProc(HWND hwnd);
// Replaces the window's procedure and returns the previous one.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
DWORD GetWindowStyle(HWND hwnd);
void SetWindowStyle(HWND hwnd, DWORD style);
DWORD GetWindowExStyle(HWND hwnd);
void SetWindowExStyle(HWND hwnd, DWORD exStyle);
void* GetWindowUserData(HWND hwnd);
void SetWindowUserData(HWND hwnd, void* data);
String GetClassName(HWND hwnd);
String GetWindowText(HWND hwnd);
void SetWindowText(HWND hwnd, const String& text);
void SetWindowIcon(HWND hwnd, std::shared_ptr<const IconImage> icon);

// Tree and geometry. Positions of child windows are relative to the parent's client area,
// those of top-level windows to the screen.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetOwner(HWND hwnd);
HWND GetWindow(HWND hwnd, int relation);
enum : int {
    GW_HWNDFIRST = 0,
    GW_HWNDLAST = 1,
    GW_HWNDNEXT = 2,
    GW_HWNDPREV = 3,
    GW_OWNER = 4,
    GW_CHILD = 5
};
std::vector<HWND> GetChildren(HWND hwnd); // in z-order, topmost first
std::vector<HWND> GetTopLevelWindows();   // in z-order, topmost first
bool IsChild(HWND parent, HWND hwnd);     // any depth
TRect GetWindowRect(HWND hwnd);           // screen coordinates
TRect GetClientRect(HWND hwnd);           // (0, 0, width, height) of the client area
TRect GetWindowBounds(HWND hwnd);         // relative to the parent's client area (screen for top)
TPoint ClientToScreen(HWND hwnd, TPoint p);
TPoint ScreenToClient(HWND hwnd, TPoint p);
TPoint MapWindowPoint(HWND from, HWND to, TPoint p); // client to client; NullWnd = screen
// Outer size for a client size under these styles (AdjustWindowRectEx).
TRect AdjustWindowRectEx(TRect client, DWORD style, DWORD exStyle);

enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};
inline const HWND HWND_TOP{0};
inline const HWND HWND_BOTTOM{1};
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint = true);
bool BringWindowToTop(HWND hwnd);

enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWNA = 8,
    SW_RESTORE = 9
};
bool ShowWindow(HWND hwnd, int cmd);
bool IsWindowVisible(HWND hwnd); // this window and all its ancestors
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

// Messages.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w = 0, LPARAM l = 0);
bool PostMessage(HWND hwnd, UINT msg, WPARAM w = 0, LPARAM l = 0);
void PostQuitMessage(int exitCode);
// Blocks until a message is there; false for WM_QUIT.
bool GetMessage(MSG& msg);
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
bool PeekMessage(MSG& msg, UINT removeFlags);
// Waits (without spinning) until there is something to do: input, a posted or paint message, or
// a timer that is due.
void WaitMessage();
LRESULT DispatchMessage(const MSG& msg);
void TranslateMessage(const MSG& msg);
std::uint64_t GetTickCount();
TimeOfDay GetLocalTime();

// Painting.
bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase);
bool ValidateRect(HWND hwnd, const TRect* rect);
bool InvalidateRgn(HWND hwnd, const Region& rgn, bool erase);
bool GetUpdateRect(HWND hwnd, TRect* rect);
bool UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT& ps);
HDC GetDC(HWND hwnd);
enum : DWORD {
    DCX_WINDOW = 0x00000001,
    DCX_CACHE = 0x00000002,
    DCX_CLIPCHILDREN = 0x00000008,
    DCX_CLIPSIBLINGS = 0x00000010,
    DCX_PARENTCLIP = 0x00000020,
};
// With DCX_PARENTCLIP the context covers the window's client area without clipping its child
// windows, so that drawing shows over them.
HDC GetDCEx(HWND hwnd, const Region* clip, DWORD flags);
HDC GetWindowDC(HWND hwnd); // the whole window, frame included
int ReleaseDC(HWND hwnd, HDC dc);
// A memory context for bitmaps (no window); freed with DeleteDC.
HDC CreateCompatibleDC(Surface* target);
void DeleteDC(HDC dc);

// Input.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
void ClipCursor(const TRect* screenRect);
std::optional<TRect> GetClipCursor();
TPoint GetCursorPos();
void SetCursorPos(int x, int y);
void SetCursor(CursorShape shape);
CursorShape GetCursor();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND WindowFromPoint(TPoint screen);
bool GetKeyState(WPARAM vk); // down?
HWND ChildWindowFromPoint(HWND parent, TPoint client);

// Timers. Intervals are unsigned 16-bit milliseconds; the id is returned, 0 when no timer is
// left. A timer of a window posts WM_TIMER to it; one with a callback calls that instead.
using TIMERPROC = std::function<void(HWND, UINT, UINT, std::uint64_t)>;
UINT SetTimer(HWND hwnd, UINT id, std::uint16_t elapse, TIMERPROC proc = nullptr);
bool KillTimer(HWND hwnd, UINT id);

// Figures of the system.
enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
};
int GetSystemMetrics(int index);
unsigned GetDoubleClickTime();
enum : int { GFSR_SYSTEMRESOURCES = 0, GFSR_GDIRESOURCES = 1, GFSR_USERRESOURCES = 2 };
// Free share of the system's resources, in percent (see WindowSystem for what is counted).
std::uint16_t GetFreeSystemResources(int which);
// Live graphics objects (bitmaps, fonts, pens, brushes, device contexts) are counted by the
// library that creates them, for the resource figures.
void GdiObjectCreated();
void GdiObjectDeleted();

} // namespace qx
