// The message queue: sent and posted messages, input turned into messages, paint and timer
// messages made on demand; capture, focus, activation and timers.
#include "rtl/Exceptions.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>
#include <cstdlib>

namespace qx {

using Internal::StateOf;
using Internal::SystemState;

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

// Input already routed to a window, waiting to be read.
std::deque<MSG>& InputMessages() {
    return StateOf(WS()).FRoutedInput;
}

bool AncestorsEnabled(HWND h) {
    WindowSystem& ws = WS();
    for (Window* w = ws.Find(h); w; w = w->Parent ? ws.Find(w->Parent) : nullptr)
        if (!w->Enabled()) return false;
    return true;
}

HWND DeepestChildAt(HWND h, TPoint screen) {
    WindowSystem& ws = WS();
    Window& w = ws.Checked(h);
    TPoint client = ScreenToClient(h, screen);
    if (!GetClientRect(h).Contains(client)) return h;
    for (HWND c : w.Children) {
        Window& cw = ws.Checked(c);
        if (!cw.Visible() || !cw.Enabled() || !cw.Bounds.Contains(client)) continue;
        return DeepestChildAt(c, screen);
    }
    return h;
}

MSG MakeMsg(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    MSG msg;
    msg.Hwnd = h;
    msg.Message = m;
    msg.WParam = wp;
    msg.LParam = lp;
    msg.Time = WS().Now();
    msg.Pt = StateOf(WS()).FCursorPos;
    return msg;
}

WPARAM MouseKeyState() {
    WindowSystem& ws = WS();
    WPARAM k = StateOf(ws).FButtons;
    if (StateOf(ws).FKeysDown.count(VK_SHIFT)) k |= MK_SHIFT;
    if (StateOf(ws).FKeysDown.count(VK_CONTROL)) k |= MK_CONTROL;
    return k;
}

TPoint ClampToClip(TPoint p) {
    WindowSystem& ws = WS();
    TRect area = StateOf(ws).FCursorClip ? *StateOf(ws).FCursorClip : ws.ScreenRect();
    p.X = std::clamp(p.X, area.Left, std::max(area.Left, area.Right - 1));
    p.Y = std::clamp(p.Y, area.Top, std::max(area.Top, area.Bottom - 1));
    return p;
}

// Where the mouse is and what part of which window: the capture window takes everything.
HWND MouseTarget(TPoint p, LRESULT& hit) {
    WindowSystem& ws = WS();
    if (StateOf(ws).FCapture && ws.Find(StateOf(ws).FCapture)) {
        hit = HTCLIENT;
        return StateOf(ws).FCapture;
    }
    HWND h = WindowFromPoint(p);
    hit = h ? SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y)) : HTNOWHERE;
    return h;
}

void QueueMouse(HWND h, LRESULT hit, UINT clientMsg, TPoint p) {
    if (hit == HTCLIENT) {
        TPoint c = ScreenToClient(h, p);
        InputMessages().push_back(MakeMsg(h, clientMsg, MouseKeyState(), MAKELPARAM(c.X, c.Y)));
    } else {
        UINT nc = clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        InputMessages().push_back(MakeMsg(h, nc, WPARAM(hit), MAKELPARAM(p.X, p.Y)));
    }
}

void RouteMove(TPoint p) {
    WindowSystem& ws = WS();
    StateOf(ws).FCursorPos = p;
    if (StateOf(ws).FTrack) {
        Internal::TrackFrameTo(p);
        return;
    }
    LRESULT hit = HTNOWHERE;
    HWND h = MouseTarget(p, hit);
    StateOf(ws).FMouseWnd = h;
    if (!h) {
        SetCursor(CursorShape::Arrow);
        return;
    }
    if (!StateOf(ws).FCapture) {
        if (!AncestorsEnabled(h)) {
            SendMessage(h, WM_SETCURSOR, WPARAM(h.Value), MAKELPARAM(HTERROR, WM_MOUSEMOVE));
            return;
        }
        SendMessage(h, WM_SETCURSOR, WPARAM(h.Value), MAKELPARAM(int(hit), WM_MOUSEMOVE));
    }
    if (ws.Find(h)) QueueMouse(h, hit, WM_MOUSEMOVE, p);
}

void RouteButton(MouseButton b, bool down, TPoint p) {
    WindowSystem& ws = WS();
    StateOf(ws).FCursorPos = p;
    unsigned bit = b == MouseButton::Left    ? MK_LBUTTON
                   : b == MouseButton::Right ? MK_RBUTTON
                                             : MK_MBUTTON;
    UINT base = b == MouseButton::Left    ? WM_LBUTTONDOWN
                : b == MouseButton::Right ? WM_RBUTTONDOWN
                                          : WM_MBUTTONDOWN;
    if (down)
        StateOf(ws).FButtons |= bit;
    else
        StateOf(ws).FButtons &= ~bit;
    if (StateOf(ws).FTrack) {
        if (!down && b == MouseButton::Left) Internal::EndFrameTrack(true);
        return;
    }
    LRESULT hit = HTNOWHERE;
    HWND h = MouseTarget(p, hit);
    if (!h) return;
    if (!down) {
        QueueMouse(h, hit, base + 1, p);
        return;
    }
    HWND top = Internal::TopLevelOf(h);
    if (!StateOf(ws).FCapture) {
        if (!AncestorsEnabled(h)) {
            // A disabled window (the owner of a modal window) takes no input; its modal
            // window comes forward instead.
            for (HWND t : StateOf(ws).FTopLevel)
                if (Window* o = ws.Find(t); o && o->Owner == top && o->Visible() && o->Enabled()) {
                    SetActiveWindow(t);
                    break;
                }
            SendMessage(h, WM_SETCURSOR, WPARAM(h.Value), MAKELPARAM(HTERROR, base));
            return;
        }
        if (top != StateOf(ws).FActive) {
            LRESULT ma =
                SendMessage(h, WM_MOUSEACTIVATE, WPARAM(top.Value), MAKELPARAM(int(hit), base));
            if (ws.Find(top) && ma != MA_NOACTIVATE) SetActiveWindow(top);
            if (ma == MA_ACTIVATEANDEAT || !ws.Find(h)) return;
        }
        SendMessage(h, WM_SETCURSOR, WPARAM(h.Value), MAKELPARAM(int(hit), base));
        if (!ws.Find(h)) return;
    }
    // A second press of the same button on the same window, soon and near, is a double click,
    // for classes that ask for them (frames always do).
    UINT msg = base;
    Window& w = ws.Checked(h);
    bool wantsDouble = hit != HTCLIENT || (w.Class->Style & CS_DBLCLKS);
    std::uint64_t now = ws.Now();
    int tol = GetSystemMetrics(SM_CXDOUBLECLK);
    if (wantsDouble && StateOf(ws).FLastClickWnd == h && StateOf(ws).FLastClickMsg == base &&
        now - StateOf(ws).FLastClickTime <= GetDoubleClickTime() &&
        std::abs(p.X - StateOf(ws).FLastClickPos.X) <= tol &&
        std::abs(p.Y - StateOf(ws).FLastClickPos.Y) <= tol) {
        msg = base + 2;
        StateOf(ws).FLastClickWnd = NullWnd; // a third press starts over
    } else {
        StateOf(ws).FLastClickWnd = h;
        StateOf(ws).FLastClickMsg = base;
        StateOf(ws).FLastClickTime = now;
        StateOf(ws).FLastClickPos = p;
    }
    QueueMouse(h, hit, msg, p);
}

void RouteKey(WPARAM vk, bool down) {
    WindowSystem& ws = WS();
    if (down)
        StateOf(ws).FKeysDown.insert(vk);
    else
        StateOf(ws).FKeysDown.erase(vk);
    if (Internal::FrameTrackKey(vk, down)) return;
    HWND target = StateOf(ws).FFocus && ws.Find(StateOf(ws).FFocus) ? StateOf(ws).FFocus
                                                                    : StateOf(ws).FActive;
    if (!target || !ws.Find(target)) return;
    bool alt = StateOf(ws).FKeysDown.count(VK_MENU) || (!down && vk == VK_MENU);
    bool sys = (alt && !StateOf(ws).FKeysDown.count(VK_CONTROL)) || vk == VK_F10;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = 1 | (alt ? KF_ALTDOWN_LPARAM : 0) | (down ? 0 : (LPARAM(3) << 30));
    InputMessages().push_back(MakeMsg(target, msg, vk, lp));
}

void RouteChar(unsigned char ch) {
    WindowSystem& ws = WS();
    if (StateOf(ws).FTrack) return;
    HWND target = StateOf(ws).FFocus && ws.Find(StateOf(ws).FFocus) ? StateOf(ws).FFocus
                                                                    : StateOf(ws).FActive;
    if (!target || !ws.Find(target)) return;
    bool alt = StateOf(ws).FKeysDown.count(VK_MENU) != 0;
    InputMessages().push_back(
        MakeMsg(target, alt ? WM_SYSCHAR : WM_CHAR, ch, alt ? KF_ALTDOWN_LPARAM : 0));
}

void RouteInput() {
    WindowSystem& ws = WS();
    while (InputMessages().empty() && !StateOf(ws).FInput.empty()) {
        SystemState::InputEvent e = StateOf(ws).FInput.front();
        StateOf(ws).FInput.pop_front();
        switch (e.Type) {
        case SystemState::InputEvent::Move: RouteMove(ClampToClip(e.Pt)); break;
        case SystemState::InputEvent::Button: RouteButton(e.Btn, e.Down, ClampToClip(e.Pt)); break;
        case SystemState::InputEvent::Key: RouteKey(e.Vk, e.Down); break;
        case SystemState::InputEvent::Char: RouteChar(e.Ch); break;
        }
    }
}

SystemState::Timer* DueTimer() {
    WindowSystem& ws = WS();
    std::uint64_t now = ws.Now();
    SystemState::Timer* best = nullptr;
    for (auto& t : StateOf(ws).FTimers)
        if (t.Due <= now && (!best || t.Due < best->Due)) best = &t;
    return best;
}

// Where timers may come late (TimerSlackMs), a timer whose interval divides a longer-running
// timer's moves its phase by at most the slack a tick towards that timer's, until their ticks
// share a wake-up: a LED switched on at any moment then blinks with the clock's second instead
// of waking the program apart from it. Only the shorter interval moves (of equal ones the one
// set later), so that no two timers chase each other; every tick stays within the slack.
void AlignPhase(SystemState::Timer& t, std::uint64_t slack) {
    WindowSystem& ws = WS();
    const std::uint64_t elapse = std::max<std::uint16_t>(t.Elapse, 1);
    if (slack * 2 >= elapse) return; // every tick shares already
    bool partner = false;
    for (const auto& u : StateOf(ws).FTimers) {
        const std::uint64_t other = std::max<std::uint16_t>(u.Elapse, 1);
        if (&u == &t || other % elapse != 0 || (other == elapse && &u > &t)) continue;
        // From t's next tick to the next tick of u's phase at or after it.
        const std::uint64_t gap = (u.Due % elapse + elapse - t.Due % elapse) % elapse;
        if (gap <= slack || gap >= elapse - slack) return; // they share a wake-up
        partner = true;
    }
    if (partner) t.Due += slack;
}

} // namespace

LRESULT SendMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!WindowSystem::Running()) return 0;
    Window* w = WS().Find(h);
    if (!w) return 0;
    WNDPROC proc = w->Proc; // keeps the procedure alive while it runs
    return CallWindowProc(proc, h, msg, wp, lp);
}

bool PostMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WindowSystem& ws = WS();
    if (h && !ws.Find(h)) return false;
    StateOf(ws).FPosted.push_back(MakeMsg(h, msg, wp, lp));
    return true;
}

void PostQuitMessage(int exitCode) {
    StateOf(WS()).FQuitPosted = true;
    StateOf(WS()).FQuitCode = exitCode;
}

bool PeekMessage(MSG& msg, UINT flags) {
    WindowSystem& ws = WS();
    bool remove = flags & PM_REMOVE;
    ws.GetBackend().PollInput();
    if (!StateOf(ws).FPosted.empty()) {
        msg = StateOf(ws).FPosted.front();
        if (remove) StateOf(ws).FPosted.pop_front();
        return true;
    }
    RouteInput();
    if (!InputMessages().empty()) {
        msg = InputMessages().front();
        if (remove) InputMessages().pop_front();
        return true;
    }
    if (StateOf(ws).FQuitPosted) {
        msg = MakeMsg(NullWnd, WM_QUIT, WPARAM(StateOf(ws).FQuitCode), 0);
        if (remove) StateOf(ws).FQuitPosted = false;
        return true;
    }
    if (HWND h = Internal::NextPaintWindow()) {
        msg = MakeMsg(h, WM_PAINT, 0, 0);
        return true;
    }
    if (SystemState::Timer* t = DueTimer()) {
        msg = MakeMsg(t->Hwnd, WM_TIMER, t->Id, t->Proc ? 1 : 0);
        if (remove) {
            // On time: keep the timer's phase, so timers with related intervals wake together.
            // Late: the next tick is a full interval away, so no backlog builds up.
            std::uint64_t elapse = std::max<std::uint16_t>(t->Elapse, 1), now = ws.Now();
            t->Due = now - t->Due < elapse ? t->Due + elapse : now + elapse;
            if (unsigned slack = ws.GetBackend().TimerSlackMs()) AlignPhase(*t, slack);
        }
        return true;
    }
    // A change made just now waits for the compose before sleeping (WaitMessage), so that all a
    // wake-up's timers and paints draw, including what the framework draws when the queue is
    // empty, go out as one frame; a change that has waited a frame goes out here, so that a
    // busy program shows its changes too.
    if (ws.Now() - ws.ScreenDirtySince() >= ws.GetBackend().FrameDelayMs()) ws.Compose();
    return false;
}

bool WindowSystem::HasWork() {
    if (!FState->FPosted.empty() || !FState->FInput.empty() || !FState->FRoutedInput.empty() ||
        FState->FQuitPosted)
        return true;
    // Nothing invalidated since a whole search for a window to paint found none: no window
    // needs to be looked at (each lies apart in memory, and a wake-up that touches them all
    // is slow for it).
    // Else only the windows given something to paint since need looking at, unless there were
    // too many to list.
    const auto paintWaits = [](const Window* w) {
        return w && w->Visible() && (!w->Update.IsEmpty() || w->FramePending) &&
               IsWindowVisible(w->Self);
    };
    if (FState->FPaintCursor.NothingAt != FState->FPaintEpoch) {
        if (FState->FPaintOverflow) {
            for (auto& s : FState->FSlots)
                if (paintWaits(s.get())) return true;
        } else {
            for (HWND h : FState->FPaintPending)
                if (paintWaits(Find(h))) return true;
        }
    }
    return DueTimer() != nullptr;
}

void WaitMessage() {
    WindowSystem& ws = WS();
    ws.GetBackend().PollInput();
    if (ws.HasWork()) return;
    ws.Compose();
    std::optional<std::uint64_t> due = ws.NextTimerDue();
    if (unsigned slack = ws.GetBackend().TimerSlackMs(); due && slack) {
        // Wake once for every timer due within the slack after the first.
        std::uint64_t last = *due;
        for (const auto& t : StateOf(ws).FTimers)
            if (t.Due > last && t.Due <= *due + slack) last = t.Due;
        due = last;
    }
    ws.GetBackend().WaitInput(due);
}

bool GetMessage(MSG& msg) {
    while (!PeekMessage(msg, PM_REMOVE))
        WaitMessage();
    return msg.Message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG& msg) {
    WindowSystem& ws = WS();
    if (msg.Message == WM_TIMER && msg.LParam == 1) {
        for (auto& t : StateOf(ws).FTimers)
            if (t.Hwnd == msg.Hwnd && t.Id == UINT(msg.WParam) && t.Proc) {
                TIMERPROC proc = t.Proc;
                proc(msg.Hwnd, WM_TIMER, t.Id, msg.Time);
                return 0;
            }
        return 0;
    }
    if (!msg.Hwnd) return 0;
    if (msg.Message == WM_PAINT) {
        Window* w = ws.Find(msg.Hwnd);
        if (!w || w->Update.IsEmpty()) return 0;
    }
    return SendMessage(msg.Hwnd, msg.Message, msg.WParam, msg.LParam);
}

namespace {

// The characters the keys without a letter make, as the original's keyboard driver gives them.
constexpr int CharReturn = '\r', CharEscape = 0x1B, CharBackspace = '\b', CharTab = '\t',
              CharSpace = ' ';
// Ctrl with a letter makes its control character: Ctrl+A is 1.
constexpr int FirstControlChar = 1;
// Without Shift a letter key makes the lower-case letter.
constexpr int LowerCaseOffset = 'a' - 'A';

} // namespace

void TranslateMessage(const MSG& msg) {
    if (msg.Message != WM_KEYDOWN && msg.Message != WM_SYSKEYDOWN) return;
    WindowSystem& ws = WS();
    WPARAM vk = msg.WParam;
    bool shift = StateOf(ws).FKeysDown.count(VK_SHIFT),
         ctrl = StateOf(ws).FKeysDown.count(VK_CONTROL);
    int ch = -1;
    if (vk >= 'A' && vk <= 'Z')
        ch = ctrl ? int(vk - 'A') + FirstControlChar : shift ? int(vk) : int(vk) + LowerCaseOffset;
    else if (vk >= '0' && vk <= '9' && !shift)
        ch = int(vk);
    else if (vk == VK_RETURN)
        ch = CharReturn;
    else if (vk == VK_ESCAPE)
        ch = CharEscape;
    else if (vk == VK_BACK)
        ch = CharBackspace;
    else if (vk == VK_TAB)
        ch = CharTab;
    else if (vk == VK_SPACE)
        ch = CharSpace;
    if (ch < 0) return;
    UINT m = msg.Message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    StateOf(ws).FPosted.push_front(MakeMsg(msg.Hwnd, m, WPARAM(ch), msg.LParam));
}

HWND SetCapture(HWND h) {
    WindowSystem& ws = WS();
    HWND old = StateOf(ws).FCapture;
    StateOf(ws).FCapture = h;
    if (old && old != h) SendMessage(old, WM_CAPTURECHANGED, 0, LPARAM(h.Value));
    return old;
}

void ReleaseCapture() {
    WindowSystem& ws = WS();
    HWND old = StateOf(ws).FCapture;
    if (!old) return;
    StateOf(ws).FCapture = NullWnd;
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
}

HWND GetCapture() {
    WindowSystem& ws = WS();
    return ws.Find(StateOf(ws).FCapture) ? StateOf(ws).FCapture : NullWnd;
}

void ClipCursor(const TRect* r) {
    WindowSystem& ws = WS();
    if (r) {
        TRect c = Intersect(*r, ws.ScreenRect());
        StateOf(ws).FCursorClip = c.IsEmpty() ? TRect{r->Left, r->Top, r->Left + 1, r->Top + 1} : c;
        StateOf(ws).FCursorPos = ClampToClip(StateOf(ws).FCursorPos);
    } else {
        StateOf(ws).FCursorClip.reset();
    }
    ws.GetBackend().SetCursorClip(StateOf(ws).FCursorClip);
}

std::optional<TRect> GetClipCursor() {
    return StateOf(WS()).FCursorClip;
}
TPoint GetCursorPos() {
    return StateOf(WS()).FCursorPos;
}

void SetCursorPos(int x, int y) {
    WindowSystem& ws = WS();
    StateOf(ws).FCursorPos = ClampToClip({x, y});
    ws.GetBackend().WarpCursor(StateOf(ws).FCursorPos);
}

void SetCursor(CursorShape shape) {
    WindowSystem& ws = WS();
    if (StateOf(ws).FCursor == shape) return;
    StateOf(ws).FCursor = shape;
    ws.GetBackend().SetCursorShape(shape);
}

CursorShape GetCursor() {
    return StateOf(WS()).FCursor;
}

bool GetKeyState(WPARAM vk) {
    WindowSystem& ws = WS();
    if (vk == 1) return StateOf(ws).FButtons & MK_LBUTTON;
    if (vk == 2) return StateOf(ws).FButtons & MK_RBUTTON;
    return StateOf(ws).FKeysDown.count(vk) != 0;
}

HWND WindowFromPoint(TPoint p) {
    WindowSystem& ws = WS();
    for (HWND t : StateOf(ws).FTopLevel) {
        Window& w = ws.Checked(t);
        if (!w.Visible()) continue;
        if (!w.Bounds.Contains(p)) continue;
        if (w.Minimized || !w.Enabled()) return t;
        return DeepestChildAt(t, p);
    }
    return NullWnd;
}

HWND ChildWindowFromPoint(HWND parent, TPoint client) {
    WindowSystem& ws = WS();
    for (HWND c : ws.Checked(parent).Children) {
        Window& cw = ws.Checked(c);
        if (cw.Visible() && cw.Bounds.Contains(client)) return c;
    }
    return GetClientRect(parent).Contains(client) ? parent : NullWnd;
}

HWND GetFocus() {
    WindowSystem& ws = WS();
    return ws.Find(StateOf(ws).FFocus) ? StateOf(ws).FFocus : NullWnd;
}

HWND SetFocus(HWND h) {
    WindowSystem& ws = WS();
    HWND old = GetFocus();
    if (h == old) return old;
    if (h) {
        Window* w = ws.Find(h);
        if (!w || !AncestorsEnabled(h)) return old;
        HWND top = Internal::TopLevelOf(h);
        if (top != StateOf(ws).FActive) {
            SetActiveWindow(top);
            if (GetFocus() == h) return old;
            old = GetFocus();
        }
    }
    if (old) {
        StateOf(ws).FFocus = NullWnd;
        SendMessage(old, WM_KILLFOCUS, WPARAM(h.Value), 0);
    }
    if (h && ws.Find(h)) {
        StateOf(ws).FFocus = h;
        SendMessage(h, WM_SETFOCUS, WPARAM(old.Value), 0);
    }
    return old;
}

HWND GetActiveWindow() {
    WindowSystem& ws = WS();
    return ws.Find(StateOf(ws).FActive) ? StateOf(ws).FActive : NullWnd;
}

HWND SetActiveWindow(HWND h) {
    WindowSystem& ws = WS();
    HWND old = GetActiveWindow();
    if (h) h = Internal::TopLevelOf(h);
    if (h == old) return old;
    if (h) {
        Window& w = ws.Checked(h);
        if (!w.Visible() || !w.Enabled()) return old;
    }
    Internal::CloseSystemMenu();
    // Closing the menu may have changed what exists and what is active.
    if (h && !ws.Find(h)) return GetActiveWindow();
    old = GetActiveWindow();
    if (h == old) return old;
    StateOf(ws).FActive = h;
    if (h) {
        // The window and the windows it owns come to the top, owned ones above it.
        std::vector<HWND> owned;
        for (HWND t : StateOf(ws).FTopLevel)
            if (t != h && ws.Checked(t).Owner == h) owned.push_back(t);
        BringWindowToTop(h);
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            BringWindowToTop(*it);
    }
    if (old && ws.Find(old)) {
        HWND focus = GetFocus();
        if (focus && (focus == old || IsChild(old, focus))) {
            StateOf(ws).FFocus = NullWnd;
            SendMessage(focus, WM_KILLFOCUS, 0, 0);
        }
        SendMessage(old, WM_NCACTIVATE, 0, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(h.Value));
    }
    if (h && ws.Find(h) && StateOf(ws).FActive == h) {
        SendMessage(h, WM_NCACTIVATE, 1, 0);
        SendMessage(h, WM_ACTIVATE, WA_ACTIVE, LPARAM(old.Value));
    }
    return old;
}

UINT SetTimer(HWND h, UINT id, std::uint16_t elapse, TIMERPROC proc) {
    WindowSystem& ws = WS();
    if (h && !ws.Find(h)) return 0;
    std::uint64_t due = ws.Now() + std::max<std::uint16_t>(elapse, 1);
    if (h) {
        for (auto& t : StateOf(ws).FTimers)
            if (t.Hwnd == h && t.Id == id) {
                t.Elapse = elapse;
                t.Proc = std::move(proc);
                t.Due = due;
                return id ? id : 1;
            }
    }
    if (int(StateOf(ws).FTimers.size()) >= StateOf(ws).FTimerLimit) return 0;
    if (!h) {
        // Callback timers get an id of their own.
        do
            id = StateOf(ws).FNextTimerId++;
        while (id == 0 || std::any_of(StateOf(ws).FTimers.begin(), StateOf(ws).FTimers.end(),
                                      [&](auto& t) { return !t.Hwnd && t.Id == id; }));
    }
    StateOf(ws).FTimers.push_back({h, id, elapse, std::move(proc), due, false});
    return id ? id : 1;
}

bool KillTimer(HWND h, UINT id) {
    auto& timers = StateOf(WS()).FTimers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](auto& t) { return t.Hwnd == h && t.Id == id; });
    if (it == timers.end()) return false;
    timers.erase(it);
    return true;
}

namespace Internal {

void ForgetWindow(HWND h) {
    WindowSystem& ws = WS();
    auto& timers = StateOf(ws).FTimers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](auto& t) { return t.Hwnd == h; }),
                 timers.end());
    auto drop = [&](std::deque<MSG>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.Hwnd == h; }),
                q.end());
    };
    drop(StateOf(ws).FPosted);
    drop(InputMessages());
    for (auto& [dc, owner] : StateOf(ws).FDCs)
        if (owner == h) {
            dc->Detach();
            owner = NullWnd;
        }
    if (StateOf(ws).FFocus == h) StateOf(ws).FFocus = NullWnd;
    if (StateOf(ws).FCapture == h) StateOf(ws).FCapture = NullWnd;
    if (StateOf(ws).FMouseWnd == h) StateOf(ws).FMouseWnd = NullWnd;
    if (StateOf(ws).FLastClickWnd == h) StateOf(ws).FLastClickWnd = NullWnd;
    if (StateOf(ws).FTrack && StateOf(ws).FTrack->Hwnd == h) Internal::EndFrameTrack(false);
    if (StateOf(ws).FActive == h) {
        StateOf(ws).FActive = NullWnd;
        Window& w = ws.Checked(h);
        HWND next = NullWnd;
        if (w.Owner && ws.Find(w.Owner) && ws.Checked(w.Owner).Visible() &&
            ws.Checked(w.Owner).Enabled())
            next = w.Owner;
        for (HWND t : StateOf(ws).FTopLevel)
            if (!next && t != h && ws.Checked(t).Visible() && ws.Checked(t).Enabled() &&
                !ws.Checked(t).Minimized)
                next = t;
        if (next) SetActiveWindow(next);
    }
}

} // namespace Internal

} // namespace qx
