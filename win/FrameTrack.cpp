// Moving and sizing a window by its frame, as the original does it: while the mouse moves, an
// inverted grey outline shows where the window would go, drawn on the screen over everything;
// the window moves or takes its new size once, when the button is released. Escape cancels,
// Enter takes the outline as it is.
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <array>

namespace qx::Internal {

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

// The smallest outline sizing gives: room for the caption's boxes and a little of its text
// (width), and for the frame and the caption bar (height), as the original's minimum track size.
constexpr int MinTrackWidth = 112, MinTrackHeight = 27;
constexpr int OutlineWidth = NonClient::FrameWidth;

// The outline's four sides.
std::array<TRect, 4> OutlineSides(const TRect& r) {
    int n = std::min({OutlineWidth, r.Width() / 2, r.Height() / 2});
    return {TRect{r.Left, r.Top, r.Right, r.Top + n},
            TRect{r.Left, r.Bottom - n, r.Right, r.Bottom},
            TRect{r.Left, r.Top + n, r.Left + n, r.Bottom - n},
            TRect{r.Right - n, r.Top + n, r.Right, r.Bottom - n}};
}

void InvalidateOutline(const TRect& r) {
    for (const TRect& side : OutlineSides(r))
        WS().InvalidateScreen(side);
}

void SetOutline(const TRect& r) {
    auto& t = *StateOf(WS()).FTrack;
    if (r == t.Outline) return;
    InvalidateOutline(t.Outline);
    t.Outline = r;
    InvalidateOutline(t.Outline);
}

TRect TrackedRect(const SystemState::FrameTrack& t, TPoint p) {
    int dx = p.X - t.Start.X, dy = p.Y - t.Start.Y;
    TRect r = t.StartRect;
    bool left = t.Hit == HTLEFT || t.Hit == HTTOPLEFT || t.Hit == HTBOTTOMLEFT;
    bool right = t.Hit == HTRIGHT || t.Hit == HTTOPRIGHT || t.Hit == HTBOTTOMRIGHT;
    bool top = t.Hit == HTTOP || t.Hit == HTTOPLEFT || t.Hit == HTTOPRIGHT;
    bool bottom = t.Hit == HTBOTTOM || t.Hit == HTBOTTOMLEFT || t.Hit == HTBOTTOMRIGHT;
    if (t.Hit == HTCAPTION) OffsetRect(r, dx, dy);
    if (left) r.Left = std::min(r.Left + dx, r.Right - MinTrackWidth);
    if (right) r.Right = std::max(r.Right + dx, r.Left + MinTrackWidth);
    if (top) r.Top = std::min(r.Top + dy, r.Bottom - MinTrackHeight);
    if (bottom) r.Bottom = std::max(r.Bottom + dy, r.Top + MinTrackHeight);
    return r;
}

} // namespace

void BeginFrameTrack(HWND h, LRESULT hit) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    if (w.Maximized || w.Parent) return; // a maximized window stays where it is
    if (StateOf(ws).FTrack) EndFrameTrack(false);
    StateOf(ws).FTrack = SystemState::FrameTrack{h, hit, StateOf(ws).FCursorPos, w.Bounds, TRect{}};
    SetOutline(w.Bounds);
}

void TrackFrameTo(TPoint p) {
    WindowSystem& ws = WS();
    if (!StateOf(ws).FTrack) return;
    if (!ws.Find(StateOf(ws).FTrack->Hwnd)) {
        EndFrameTrack(false);
        return;
    }
    SetOutline(TrackedRect(*StateOf(ws).FTrack, p));
}

void EndFrameTrack(bool apply) {
    WindowSystem& ws = WS();
    if (!StateOf(ws).FTrack) return;
    SystemState::FrameTrack t = *StateOf(ws).FTrack;
    StateOf(ws).FTrack.reset();
    InvalidateOutline(t.Outline);
    Window* w = ws.Find(t.Hwnd);
    if (apply && w && t.Outline != w->Bounds)
        MoveWindow(t.Hwnd, t.Outline.Left, t.Outline.Top, t.Outline.Width(), t.Outline.Height(),
                   true);
}

bool FrameTrackKey(WPARAM vk, bool down) {
    WindowSystem& ws = WS();
    if (!StateOf(ws).FTrack) return false;
    if (down && vk == VK_ESCAPE) EndFrameTrack(false);
    if (down && vk == VK_RETURN) EndFrameTrack(true);
    return true; // the program sees no keys while a frame is tracked
}

Region TrackOutline() {
    Region outline;
    if (const auto& t = StateOf(WS()).FTrack)
        for (const TRect& side : OutlineSides(t->Outline))
            outline.Unite(side);
    return outline;
}

void PaintTrackOutline(Surface& target, TPoint origin, const Region& dirty) {
    WindowSystem& ws = WS();
    if (!StateOf(ws).FTrack) return;
    const TRect shown = Bounds(origin.X, origin.Y, target.Width(), target.Height());
    // A grey of every other pixel, inverted: drawn twice it is gone, on any background. The
    // pattern follows screen coordinates, so that a piece drawn on its own lines up.
    for (const TRect& side : OutlineSides(StateOf(ws).FTrack->Outline)) {
        Region part = dirty;
        part.Intersect(Intersect(side, shown));
        for (const TRect& r : part.Rects())
            for (int y = r.Top; y < r.Bottom; ++y) {
                Pixel* row = target.Row(y - origin.Y);
                for (int x = r.Left + ((r.Left + y) & 1); x < r.Right; x += 2)
                    row[x - origin.X] ^= 0x00FFFFFF;
            }
    }
}

} // namespace qx::Internal
