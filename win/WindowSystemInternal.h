#pragma once

// Helpers shared by the files of the window system; not for use outside win/.

#include "win/Window.h"
#include "win/WindowSystem.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qx::Internal {

// The open system menu (SystemMenu.cpp).
inline constexpr std::size_t SystemMenuItems = 7; // separator included
inline constexpr int NoSystemMenuItem = -1;
struct SystemMenuState {
    HWND Menu;
    HWND Target;    // gets the command
    HWND PrevFocus; // the keyboard goes back here
    int Hot = NoSystemMenuItem;
    std::array<bool, SystemMenuItems> Enabled{};
    // The press that opened the menu, so that a second one on the box makes a double click.
    bool ByMouse = false;
    std::uint64_t OpenedAt = 0;
    TPoint OpenedPt;
};

// The state of the running window system, owned by the WindowSystem object, so that one
// shutdown resets all of it.
struct SystemState {
    struct Timer {
        HWND Hwnd;
        UINT Id;
        std::uint16_t Elapse;
        TIMERPROC Proc;
        std::uint64_t Due;
        bool Pending; // a WM_TIMER for it is in the making (at most one)
    };
    struct InputEvent {
        enum Kind { Move, Button, Key, Char } Type;
        TPoint Pt;
        MouseButton Btn = MouseButton::Left;
        bool Down = false;
        WPARAM Vk = 0;
        unsigned char Ch = 0;
    };

    std::map<String, WNDCLASS> FClasses;
    std::vector<std::unique_ptr<Window>> FSlots;
    std::vector<std::uint32_t> FGenerations;
    // Free slots as a min-heap: the lowest is reused first, found without a scan.
    std::vector<std::uint32_t> FFreeSlots;
    int FLiveWindows = 0;
    std::vector<HWND> FTopLevel; // z-order, topmost first
    std::deque<MSG> FPosted;
    // Input already routed to a window, waiting to be read.
    std::deque<MSG> FRoutedInput;
    std::deque<InputEvent> FInput;
    bool FQuitPosted = false;
    int FQuitCode = 0;
    std::vector<Timer> FTimers;
    UINT FNextTimerId = 1;
    int FTimerLimit = 32;
    int FHooks = 0;
    int FGdiObjects = 0;
    HWND FCapture;
    HWND FFocus;
    HWND FActive;
    TPoint FCursorPos;
    std::optional<TRect> FCursorClip;
    CursorShape FCursor = CursorShape::Arrow;
    unsigned FButtons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    std::unordered_set<WPARAM> FKeysDown;
    // Double clicks: the last press, to pair it with the next one.
    HWND FLastClickWnd;
    UINT FLastClickMsg = 0;
    std::uint64_t FLastClickTime = 0;
    TPoint FLastClickPos;
    HWND FMouseWnd; // window under the mouse at the last move
    std::unordered_map<HDC, HWND> FDCs;
    // The system's own tracking of a window being moved or sized by its frame.
    struct FrameTrack {
        HWND Hwnd;
        LRESULT Hit = 0;
        TPoint Start;
        TRect StartRect;
        TRect Outline; // where the window would go now, on the screen
    };
    std::optional<FrameTrack> FTrack;

    Surface FScreen;
    TSize FScreenSize;
    std::vector<ScreenPiece> FPieces; // of the frame being composed (ComposePieces)
    Region FScreenDirty;
    Region FComposed; // what FScreenDirty was, while a frame is composed: its storage kept
    std::uint64_t FScreenDirtySince = 0;

    // Counts changes of what windows can show (bounds, styles, z-order, parents, windows made
    // and destroyed, menu bars): the windows' cached visible regions are valid while it stays.
    std::uint64_t FLayout = 1;

    // Counts changes that may have given a window something to paint; while it stands still,
    // the search for the next window to paint goes on where it stopped (Painting.cpp).
    std::uint64_t FPaintEpoch = 0;
    struct PaintCursor {
        bool Valid = false;
        std::uint64_t Epoch = 0;
        std::size_t TopNext = 0;                         // next top-level window
        std::vector<std::pair<HWND, std::size_t>> Stack; // windows entered, next child of each
        HWND Last;                                       // the window found last
        // A whole walk found nothing at this count: until it changes there is nothing to
        // paint, and the next look costs no walk.
        std::optional<std::uint64_t> NothingAt;
    };
    PaintCursor FPaintCursor;
    // The windows given something to paint (an update region or a frame) since a whole walk
    // found nothing: the search looks only at them. Past PaintPendingMax the walk over all
    // windows takes over until it has painted everything.
    std::vector<HWND> FPaintPending;
    bool FPaintOverflow = false;
    static constexpr std::size_t PaintPendingMax = 256;

    // The system menu while it is open.
    std::optional<SystemMenuState> FSystemMenu;
};

// The state of `ws`, for the files of win/.
inline SystemState& StateOf(WindowSystem& ws) {
    return *ws.FState;
}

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
// `w` was given an update region or a frame to paint: counts as MayNeedPaint, and the search
// looks at `w`.
void PaintPending(Window& w);
// What some window shows may have changed (its bounds, styles, place in the z-order, parent,
// menu bar; a window made or destroyed): every cached visible region is made again. Called
// right after the change, before anything can ask for a region.
void LayoutChanged();

// What of the window the screen shows, in the window's own coordinates (frame included): not
// outside its ancestors' client areas, not under siblings above it, not under other top-level
// windows above its own (windows that save the bits under them, such as hints and menus,
// cover nothing), not off the screen. Outside it the window's pixels are not kept.
Region ShownRegion(HWND h);
// A top-level window hides what lies under it from the windows below.
bool CoversWindowsBelow(const Window& w);

// Watches the windows a change to `h` can uncover (every top-level window for a top-level
// one; `h` and its siblings for a child window). Apply() invalidates what each of them shows
// now and did not show before, so that only uncovered parts are painted again.
class ExposureScope {
public:
    explicit ExposureScope(HWND h);
    // What the window showed when the scope began (own coordinates); null when not watched.
    const Region* Before(HWND h) const;
    void Apply();

private:
    std::vector<std::pair<HWND, Region>> FShown;
};
// Invalidates a part of a window given in its own coordinates: the frame where it touches it,
// the client area and the child windows under it.
void InvalidateWindowPart(HWND h, const Region& part);

// Moving and sizing a window by its frame: an outline follows the mouse, the window moves or
// is sized once when the button is released; Escape cancels.
void BeginFrameTrack(HWND h, LRESULT hit);
void TrackFrameTo(TPoint screen);
void EndFrameTrack(bool apply);
// Keys while tracking: true when the tracking took the key.
bool FrameTrackKey(WPARAM vk, bool down);
// The screen pixels the tracking outline covers (empty while no frame is tracked).
Region TrackOutline();
// Draws the tracking outline inside `dirty` (screen coordinates) onto a surface whose pixel
// (0, 0) is the screen's `origin`: the composed screen, or a piece of it.
void PaintTrackOutline(Surface& target, TPoint origin, const Region& dirty);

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
