/*
 * Runs the message loop, reports exceptions and shows hints for the control under the mouse. Run
 * takes messages through ProcessMessage and, when none is waiting, lets Idle sleep until the next
 * one. A single timer serves hints twice: HintMouseMessage starts it for the pause before a hint,
 * ActivateHint for the time until it is hidden, and FHintTimerHides tells which is running.
 * Notification clears the stored component pointers when their components go.
 */
#include "ui/Application.h"

#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "ui/Control.h"
#include "ui/ControlCanvas.h"
#include "ui/Form.h"
#include "ui/HintWindow.h"
#include "ui/MessageBox.h"
#include "ui/WinControl.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace qx {

namespace {

// How far below the hot spot of the cursor a hint appears, in pixels (the arrow's height).
constexpr int HintCursorOffset = 20;

std::unique_ptr<TApplication>& AppInstance() {
    // Kept apart from Application() so that Shutdown can destroy the object without creating one
    // first.
    static std::unique_ptr<TApplication> app;
    return app;
}

bool HasHint(const TControl* c) {
    return c && c->ShowHint() && !c->Hint().empty();
}

bool CursorOver(TControl* c) {
    if (!c->Showing()) return false;
    TPoint p = c->ScreenToClient(GetCursorPos());
    return TRect{0, 0, c->Width(), c->Height()}.Contains(p);
}

} // namespace

TApplication* Application() {
    auto& a = AppInstance();
    if (!a) a = std::make_unique<TApplication>(nullptr);
    return a.get();
}

void TApplication::Shutdown() {
    AppInstance().reset();
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
    BeginDestroy();
    // The timer's callback captures this object, so it is stopped before anything is taken apart.
    StopHintTimer();
    FHintControl = nullptr;
    DestroyComponents();
    FHintWindow = nullptr;
    FMainForm = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FMainForm) FMainForm = nullptr;
    if (component == FHintWindow) FHintWindow = nullptr;
    if (component == FHintControl) {
        StopHintTimer();
        FHintControl = nullptr;
    }
}

void TApplication::SetTitle(const String& t) {
    FTitle = ShortStr(t);
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

void TApplication::Terminate() {
    FTerminated = true;
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessage(msg, PM_REMOVE)) return false;
    // WM_QUIT is not dispatched; it sets the flag that ends Run, and true still means that a
    // message was taken.
    if (msg.Message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    // Window procedures guard their own handling; this catches what a timer callback raises.
    GuardDispatch([&] {
        TranslateMessage(msg);
        DispatchMessage(msg);
    });
    return true;
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::Idle() {
    // A cursor that has left the control may bring no further mouse message here, so its position
    // is checked whenever the queue is empty.
    if (FHintControl && !CursorOver(FHintControl)) CancelHint();
    if (OnIdle) OnIdle(this);
    TControlCanvas::FreeDeviceContexts();
    // Blocks until a message arrives, so the device contexts are released before it and not held
    // during the wait.
    WaitMessage();
}

void TApplication::HandleException(const Exception& e) {
    if (OnException)
        OnException(this, e);
    else
        ShowException(e);
}

void TApplication::HandleException(const std::exception& e) {
    // Exceptions of our own type go on unchanged, keeping their class; others are wrapped, with
    // their text converted from UTF-8.
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        HandleException(*ours);
    else
        HandleException(Exception(Utf8ToAnsi(e.what())));
}

void TApplication::ShowException(const Exception& e) {
    // Logged before the box is considered, so an error that gets no box is still recorded.
    FErrorLog.push_back(e.Message());
    // A copy: the observer may replace itself.
    if (auto logged = FLogObserver.ErrorLogged) logged(e.Message());
    // One box at a time: further errors while it is open are only logged.
    if (FErrorBoxOpen) return;
    FErrorBoxOpen = true;
    // Resets the flag even if showing the box raises; otherwise no later error would get a box.
    auto reset = OnScopeExit([this] { FErrorBoxOpen = false; });
    String caption = FTitle;
    if (caption.empty() && FMainForm) caption = FMainForm->Caption();
    // LogShownMessage copies this mark into the next message it records and clears it, so it
    // counts for one box only.
    FNextBoxIsError = true;
    MessageBox(e.Message(), caption, MB_OK | MB_ICONSTOP);
}

void TApplication::LogShownMessage(const String& caption, const String& text) {
    const TShownMessage shown{caption, text, FNextBoxIsError};
    FNextBoxIsError = false;
    FShownMessages.push_back(shown);
    // The observer gets the local copy, which stays valid even if FShownMessages grows during the
    // call.
    if (auto told = FLogObserver.MessageShown) told(shown);
}

void TApplication::SetShowHint(bool v) {
    FShowHint = v;
    if (!v) CancelHint();
}

THintWindow* TApplication::HintWindow() const {
    return HintShowing() ? FHintWindow : nullptr;
}

bool TApplication::HintShowing() const {
    return FHintWindow && FHintWindow->Visible();
}

void TApplication::StartHintTimer(unsigned ms, bool hide) {
    // One timer at a time: overwriting the id of a running one would leave no way to stop it.
    StopHintTimer();
    FHintTimerHides = hide;
    FHintTimer = SetTimer(NullWnd, 0, std::uint16_t(ms),
                          [this](HWND, UINT, UINT, std::uint64_t) { HintTimerExpired(); });
}

void TApplication::StopHintTimer() {
    if (FHintTimer && WindowSystem::Running()) KillTimer(NullWnd, FHintTimer);
    FHintTimer = 0;
}

void TApplication::HintTimerExpired() {
    bool hides = FHintTimerHides;
    // A timer repeats until it is killed; stopping it here makes it fire once.
    StopHintTimer();
    if (hides || !FHintControl || !CursorOver(FHintControl)) {
        HideHint();
        return;
    }
    ActivateHint();
}

void TApplication::ActivateHint() {
    if (!HasHint(FHintControl)) return;
    if (!FHintWindow) FHintWindow = new THintWindow(this);
    TRect r = FHintWindow->CalcHintRect(FHintControl->Hint());
    TPoint p = GetCursorPos();
    // Keeps the hint on the screen: with a width of 1024, a hint of 200 and the cursor at 900, x
    // is 824. The inner max keeps the upper limit from going below 0, which clamp does not allow;
    // a hint wider than the screen starts at 0.
    int x = std::clamp(p.X, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - r.Width()));
    int y = p.Y + HintCursorOffset;
    // Without room below, the hint goes above the cursor: on a screen 768 high, with the cursor at
    // 750 and a hint of 20, 790 is too low and y becomes 730.
    if (y + r.Height() > GetSystemMetrics(SM_CYSCREEN)) y = p.Y - r.Height();
    FHintWindow->ActivateHint(Bounds(x, y, r.Width(), r.Height()), FHintControl->Hint());
    FHintActive = true;
    StartHintTimer(FHintHidePause, true);
}

void TApplication::HideHint() {
    if (FHintWindow) FHintWindow->SetVisible(false);
}

void TApplication::HintMouseMessage(TControl* control, TMessage& m) {
    if (!FShowHint || !control) return;
    TControl* target = control;
    if (control->IsWindowed()) {
        TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        // Controls without a window of their own get no mouse messages, so the child at that point
        // is looked up in its windowed parent.
        if (TControl* c = static_cast<TWinControl*>(control)->ControlAtPos(p, false)) target = c;
    }
    // Moving within one control neither restarts the pause nor brings back a hint that has timed
    // out.
    if (target == FHintControl) return;
    HideHint();
    StopHintTimer();
    FHintActive = false;
    FHintControl = target;
    // Asks to be told when the target is destroyed, so that Notification can clear FHintControl.
    target->FreeNotification(this);
    if (HasHint(target)) StartHintTimer(FHintPause, false);
}

void TApplication::CancelHint() {
    HideHint();
    StopHintTimer();
    FHintActive = false;
    // With no control remembered, the next mouse message over the same one starts the pause again.
    FHintControl = nullptr;
}

} // namespace qx
