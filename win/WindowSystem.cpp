/*
 * Runs the one window system: starts and ends it, gives out and resolves window handles, gathers
 * the dirty part of the screen, turns it into a picture for the backend and queues injected input.
 * Windows live in numbered slots, and a handle joins the slot with a generation that changes when
 * the slot is freed. InvalidateScreen adds to FScreenDirty; Compose later paints that part into
 * the screen surface or, for a backend that takes pieces, has ComposePieces list where each part
 * comes from. The free functions at the end answer from the same instance, and those that go
 * through Get throw until Start has run.
 */
#include "win/WindowSystem.h"

#include "rtl/Exceptions.h"
#include "win/NonClient.h"
#include "win/Window.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <deque>
#include <functional>

namespace qx {

using Internal::StateOf;
using Internal::SystemState;

namespace {
std::unique_ptr<WindowSystem> Instance;
}

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend, const Options& options)
    : FBackend(std::move(backend)), FState(std::make_unique<Internal::SystemState>()) {
    FState->FTimerLimit = options.TimerLimit;
    FState->FScreenSize = {options.ScreenWidth, options.ScreenHeight};
    // Only a backend that wants whole pictures needs the surface that Compose paints into;
    // ComposePieces does without it.
    if (!FBackend->TakesPieces())
        FState->FScreen.Resize(options.ScreenWidth, options.ScreenHeight,
                               ColorToPixel(clBackground));
    FState->FSlots.emplace_back(); // slot 0: the null handle
    FState->FGenerations.push_back(0);
    FState->FCursorPos = {options.ScreenWidth / 2, options.ScreenHeight / 2};
    FState->FScreenDirty.Set(ScreenRect());
}

WindowSystem::~WindowSystem() = default;

WindowSystem& WindowSystem::Start(std::unique_ptr<Backend> backend, const Options& options) {
    if (Instance) throw EInvalidOperation("window system already running");
    Instance.reset(new WindowSystem(std::move(backend), options));
    return *Instance;
}

// The list is read anew each round because one DestroyWindow can take several windows off it. The
// instance goes last, since destroying windows still reaches the system through Get.
void WindowSystem::Shutdown() {
    if (!Instance) return;
    // Destroy top-level windows (each takes its children and owned windows with it).
    while (!Instance->FState->FTopLevel.empty())
        DestroyWindow(Instance->FState->FTopLevel.back());
    Instance.reset();
}

bool WindowSystem::Running() {
    return Instance != nullptr;
}

WindowSystem& WindowSystem::Get() {
    if (!Instance) throw EInvalidOperation("window system not running");
    return *Instance;
}

const Surface& WindowSystem::Screen() const {
    return FState->FScreen;
}

TRect WindowSystem::ScreenRect() const {
    return {0, 0, FState->FScreenSize.cx, FState->FScreenSize.cy};
}

const Region& WindowSystem::ScreenDirty() const {
    return FState->FScreenDirty;
}

std::uint64_t WindowSystem::ScreenDirtySince() const {
    return FState->FScreenDirtySince;
}

bool WindowSystem::HasPendingInput() const {
    return !FState->FInput.empty();
}

void WindowSystem::SetTimerLimit(int limit) {
    FState->FTimerLimit = limit;
}

int WindowSystem::TimerLimit() const {
    return FState->FTimerLimit;
}

int WindowSystem::LiveTimers() const {
    return int(FState->FTimers.size());
}

int WindowSystem::LiveWindows() const {
    return FState->FLiveWindows;
}

int WindowSystem::LiveHooks() const {
    return FState->FHooks;
}

int WindowSystem::LiveGdiObjects() const {
    return FState->FGdiObjects;
}

// A handle holds the slot in its low 20 bits and the generation in the 12 above: 0x00300005 means
// slot 5, generation 3. Slot 0, an empty slot or another generation gives null, so a handle kept
// past its window's end does not reach the slot's next window.
Window* WindowSystem::Find(HWND h) const {
    std::uint32_t index = h.Value & 0xFFFFF, gen = h.Value >> 20;
    if (index == 0 || index >= FState->FSlots.size() || !FState->FSlots[index]) return nullptr;
    if ((FState->FGenerations[index] & 0xFFF) != gen) return nullptr;
    return FState->FSlots[index].get();
}

// For handles that must be alive; after a message has been sent, Find is the one to ask. The
// reference survives growth of the slot list, since the slots hold pointers, but ends with
// FreeWindow.
Window& WindowSystem::Checked(HWND h) const {
    Window* w = Find(h);
    if (!w) throw EInvalidOperation("invalid window handle");
    return *w;
}

HWND WindowSystem::NewWindow(std::unique_ptr<Window> w) {
    std::uint32_t index = 0;
    // The free slots form a heap with the smallest at the front, so the lowest free slot is used
    // first and the list grows only when none is free.
    if (!FState->FFreeSlots.empty()) {
        std::pop_heap(FState->FFreeSlots.begin(), FState->FFreeSlots.end(), std::greater<>());
        index = FState->FFreeSlots.back();
        FState->FFreeSlots.pop_back();
    } else {
        if (FState->FSlots.size() >= 0xFFFFF) throw EOutOfResources("too many windows");
        index = std::uint32_t(FState->FSlots.size());
        FState->FSlots.emplace_back();
        FState->FGenerations.push_back(0);
    }
    // Generation 0 is never handed out, so that no handle's value is a small integer.
    std::uint32_t gen = (FState->FGenerations[index] & 0xFFF);
    if (gen == 0) gen = FState->FGenerations[index] = 1;
    // Slot 5 at generation 1 becomes 0x00100005. At generation 0, slot 1 would have the value of
    // HWND_BOTTOM.
    HWND h{index | (gen << 20)};
    w->Self = h;
    FState->FSlots[index] = std::move(w);
    ++FState->FLiveWindows;
    return h;
}

void WindowSystem::FreeWindow(HWND h) {
    std::uint32_t index = h.Value & 0xFFFFF;
    if (index == 0 || index >= FState->FSlots.size() || !FState->FSlots[index]) return;
    FState->FSlots[index].reset();
    --FState->FLiveWindows;
    FState->FFreeSlots.push_back(index);
    std::push_heap(FState->FFreeSlots.begin(), FState->FFreeSlots.end(), std::greater<>());
    // Moving the generation on makes handles already given out fail in Find. It counts from 1 to
    // 4095 and then starts at 1 again, passing over 0.
    FState->FGenerations[index] = (FState->FGenerations[index] + 1) & 0xFFF;
    if (FState->FGenerations[index] == 0) FState->FGenerations[index] = 1;
}

void WindowSystem::InvalidateScreen(const TRect& r) {
    const TRect part = Intersect(r, ScreenRect());
    if (part.IsEmpty()) return;
    // Stamped only when the first part arrives, so the time is that of the oldest change still
    // waiting, not the latest.
    if (FState->FScreenDirty.IsEmpty()) FState->FScreenDirtySince = Now();
    FState->FScreenDirty.Unite(part);
}

namespace {
// Where minimized windows sit as icons along the bottom of the desktop, oldest first.
constexpr int IconCellWidth = 76;
constexpr int IconCellHeight = 72;
constexpr int IconCellLeft = 4;
// The same figures stand in Internal::IconCell, which works back from the icon to its cell; the
// two must change together.
constexpr TPoint IconInCell{22, 4};

// On a screen 600 high, cell 2 starts at (156, 528).
TRect IconCell(int index, int screenHeight) {
    return Bounds(index * IconCellWidth + IconCellLeft, screenHeight - IconCellHeight,
                  IconCellWidth, IconCellHeight);
}

// A minimized window's bounds are its icon's in the cell.
void PlaceIcon(Window& w, const TRect& cell) {
    const TRect icon = Bounds(cell.Left + IconInCell.X, cell.Top + IconInCell.Y,
                              NonClient::IconSize, NonClient::IconSize);
    // Composing comes here for each icon every time; an unchanged place must not move the layout
    // count, or the cached visible regions would be lost with each frame.
    if (w.Bounds == icon) return;
    w.Bounds = icon;
    Internal::LayoutChanged();
}
} // namespace

// Paints the dirty part from back to front: desktop, icons, windows from the bottom up, then the
// outline, so that what lies higher covers what is lower. Does nothing when nothing is dirty.
void WindowSystem::Compose() {
    if (FState->FScreenDirty.IsEmpty()) return;
    if (FBackend->TakesPieces()) return ComposePieces();
    DeviceContext screen(&FState->FScreen);
    Region dirty = FState->FScreenDirty;
    screen.SetClipRegion(dirty);
    TRect box = dirty.BoundingBox();
    screen.FillRect(box, clBackground);

    // Minimized windows sit as icons along the bottom of the desktop, oldest first.
    int cell = 0;
    for (auto it = FState->FTopLevel.rbegin(); it != FState->FTopLevel.rend(); ++it) {
        Window& w = Checked(*it);
        if (!w.Visible() || !w.Minimized) continue;
        TRect r = IconCell(cell, FState->FScreen.Height());
        PlaceIcon(w, r);
        NonClient::PaintIconic(w, screen, r, *it == FState->FActive);
        ++cell;
    }
    for (auto it = FState->FTopLevel.rbegin(); it != FState->FTopLevel.rend(); ++it) {
        Window& w = Checked(*it);
        if (!w.Visible() || w.Minimized || w.Backing.IsEmpty()) continue;
        DeviceContext src(&w.Backing);
        screen.BitBlt(w.Bounds.Left, w.Bounds.Top, w.Width(), w.Height(), src, 0, 0, SRCCOPY);
    }
    Internal::PaintTrackOutline(FState->FScreen, {0, 0}, dirty);
    FState->FScreenDirty.Clear();
    FBackend->Present(FState->FScreen, dirty);
}

// The same picture as Compose, without a screen in memory: each changed part is taken from the
// topmost window's backing store that covers it, and what no window covers is the desktop's
// colour, or an icon cell drawn into a small surface of its own.
void WindowSystem::ComposePieces() {
    // The two regions trade their storage, and the pieces' list is kept: a frame of a clock
    // and a LED allocates nothing.
    Region& rest = FState->FComposed;
    rest.Clear();
    std::swap(rest, FState->FScreenDirty);
    std::vector<ScreenPiece>& pieces = FState->FPieces;
    pieces.clear();
    for (HWND h : FState->FTopLevel) {
        if (rest.IsEmpty()) break;
        Window& w = Checked(h);
        if (!w.Visible() || w.Minimized || w.Backing.IsEmpty()) continue;
        // No more than the backing store holds, should it be smaller than the bounds: a piece must
        // not point past its surface.
        const TRect shown = Intersect(
            w.Bounds, Bounds(w.Bounds.Left, w.Bounds.Top, w.Backing.Width(), w.Backing.Height()));
        // The usual frame lies wholly in the topmost window: its pieces are the rest itself.
        const TRect box = rest.BoundingBox();
        const bool inside = Intersect(box, shown) == box;
        Region part;
        if (!inside) {
            part = rest;
            part.Intersect(shown);
        }
        // The last pair is the piece's corner in the window: with the window at 100, a piece at
        // 130 starts at 30 in the backing store.
        for (const TRect& r : (inside ? rest : part).Rects())
            pieces.push_back({r, &w.Backing, {r.Left - w.Bounds.Left, r.Top - w.Bounds.Top}});
        // What this window covers is settled, so windows further down give no pieces for it and no
        // place is listed twice.
        rest.Subtract(shown);
    }
    const Pixel desktop = ColorToPixel(clBackground);
    // Kept until presented; a deque keeps the pieces' pointers. Made only for an icon or the
    // tracking outline: an empty deque allocates.
    std::optional<std::deque<Surface>> cells;
    const auto newCell = [&](int width, int height, Pixel fill) -> Surface& {
        if (!cells) cells.emplace();
        return cells->emplace_back(width, height, fill);
    };
    int cell = 0;
    for (auto it = FState->FTopLevel.rbegin(); it != FState->FTopLevel.rend(); ++it) {
        Window& w = Checked(*it);
        if (!w.Visible() || !w.Minimized) continue;
        // The count moves on even when the part turns out empty, or the icons after it would slip
        // into the wrong cell.
        const TRect r = IconCell(cell++, FState->FScreenSize.cy);
        PlaceIcon(w, r);
        Region part = rest;
        part.Intersect(r);
        if (part.IsEmpty()) continue;
        Surface& s = newCell(r.Width(), r.Height(), desktop);
        // The origin shifts screen coordinates into the small surface, so PaintIconic takes the
        // same cell rectangle as in Compose.
        DeviceContext dc(&s, {-r.Left, -r.Top}, Region(s.BoundsRect()));
        NonClient::PaintIconic(w, dc, r, *it == FState->FActive);
        for (const TRect& p : part.Rects())
            pieces.push_back({p, &s, {p.Left - r.Left, p.Top - r.Top}});
        rest.Subtract(r);
    }
    for (const TRect& r : rest.Rects())
        pieces.push_back({r, nullptr, {}, desktop});
    // The tracking outline lies over everything: where it crosses a piece, that part is
    // copied out and the outline drawn into the copy.
    if (const Region outline = Internal::TrackOutline(); !outline.IsEmpty()) {
        std::vector<ScreenPiece> traced;
        for (const ScreenPiece& p : pieces) {
            Region over(p.Rect);
            over.Intersect(outline);
            if (over.IsEmpty()) {
                traced.push_back(p);
                continue;
            }
            // The parts clear of the outline keep their source, with the starting point shifted: a
            // piece at 130 reading from 30 gives a part at 140 that reads from 40.
            Region plain(p.Rect);
            plain.Subtract(outline);
            for (const TRect& r : plain.Rects())
                traced.push_back(
                    {r,
                     p.Source,
                     {p.SourceAt.X + r.Left - p.Rect.Left, p.SourceAt.Y + r.Top - p.Rect.Top},
                     p.Fill});
            for (const TRect& r : over.Rects()) {
                Surface& s = newCell(r.Width(), r.Height(), p.Fill);
                if (p.Source)
                    for (int y = 0; y < r.Height(); ++y) {
                        const Pixel* src = p.Source->Row(p.SourceAt.Y + r.Top - p.Rect.Top + y) +
                                           p.SourceAt.X + r.Left - p.Rect.Left;
                        std::copy(src, src + r.Width(), s.Row(y));
                    }
                Internal::PaintTrackOutline(s, {r.Left, r.Top}, Region(r));
                traced.push_back({r, &s, {0, 0}});
            }
        }
        pieces = std::move(traced);
    }
    // Pieces may point into cells, which ends with this function, so the backend must be finished
    // with them when the call returns.
    FBackend->PresentPieces(pieces, FState->FScreenSize);
}

void WindowSystem::InjectMouseMove(TPoint p) {
    FState->FInput.push_back({SystemState::InputEvent::Move, p});
}

void WindowSystem::InjectMouseButton(MouseButton b, bool down, TPoint p) {
    SystemState::InputEvent e{SystemState::InputEvent::Button, p};
    e.Btn = b;
    e.Down = down;
    FState->FInput.push_back(e);
}

void WindowSystem::InjectKey(WPARAM vk, bool down) {
    // A key has no place of its own; the event takes the cursor position as it stands at this
    // moment.
    SystemState::InputEvent e{SystemState::InputEvent::Key, FState->FCursorPos};
    e.Vk = vk;
    e.Down = down;
    FState->FInput.push_back(e);
}

void WindowSystem::InjectChar(unsigned char ch) {
    SystemState::InputEvent e{SystemState::InputEvent::Char, FState->FCursorPos};
    e.Ch = ch;
    FState->FInput.push_back(e);
}

std::optional<std::uint64_t> WindowSystem::NextTimerDue() const {
    std::optional<std::uint64_t> due;
    for (const SystemState::Timer& t : FState->FTimers)
        if (!due || t.Due < *due) due = t.Due;
    return due;
}

int GetSystemMetrics(int index) {
    WindowSystem& ws = WindowSystem::Get();
    switch (index) {
    case SM_CXSCREEN: return ws.ScreenRect().Width();
    case SM_CYSCREEN: return ws.ScreenRect().Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return NonClient::ScrollBarSize;
    case SM_CYCAPTION: return NonClient::CaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return NonClient::BorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return NonClient::FrameWidth;
    case SM_CXICON:
    case SM_CYICON: return NonClient::IconSize;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

unsigned GetDoubleClickTime() {
    return 500;
}

std::uint16_t GetFreeSystemResources(int which) {
    WindowSystem& ws = WindowSystem::Get();
    if (std::optional<std::uint16_t> figure = ws.GetBackend().FreeResources(which)) return *figure;
    auto freeShare = [](int used, int budget) {
        // The used share is rounded up, so one object of a budget of 200 gives 100 - 1 = 99 and
        // not 100. Use beyond the budget goes negative and is clamped to 0.
        int pct = 100 - (used * 100 + budget - 1) / budget;
        return std::uint16_t(std::clamp(pct, 0, 100));
    };
    std::uint16_t gdi = freeShare(ws.LiveGdiObjects(), WindowSystem::GdiBudget);
    std::uint16_t user =
        freeShare(ws.LiveWindows() + ws.LiveTimers() + ws.LiveHooks(), WindowSystem::UserBudget);
    switch (which) {
    case GFSR_GDIRESOURCES: return gdi;
    case GFSR_USERRESOURCES: return user;
    default: return std::min(gdi, user);
    }
}

void GdiObjectCreated() {
    if (WindowSystem::Running()) ++StateOf(WindowSystem::Get()).FGdiObjects;
}

// Objects made while no system was running were not counted; the test for zero keeps their
// deletion from taking the count below it.
void GdiObjectDeleted() {
    if (WindowSystem::Running() && StateOf(WindowSystem::Get()).FGdiObjects > 0)
        --StateOf(WindowSystem::Get()).FGdiObjects;
}

// Reads the clock that also stamps the dirty time; throws through Get when no system is running.
std::uint64_t GetTickCount() {
    return WindowSystem::Get().Now();
}
TimeOfDay GetLocalTime() {
    return WindowSystem::Get().GetBackend().LocalTime();
}

} // namespace qx
