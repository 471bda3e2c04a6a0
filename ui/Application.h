#pragma once

#include "rtl/Exceptions.h"
#include "rtl/RingLog.h"
#include "ui/ClassInfoMacro.h"
#include "ui/Component.h"
#include "ui/ControlMessages.h"
#include "ui/Events.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qx {

class TControl;
class TForm;
class THintWindow;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

// A message box that was shown, for tests and the headless driver's log. Error: the default
// error box of an exception.
struct TShownMessage {
    String Caption;
    String Text;
    bool Error = false;
    bool operator==(const TShownMessage&) const = default;
};

// Told of each entry of the application's two logs as it is made, before a box opens (the
// headless driver's log): the logs themselves keep only the latest.
struct TApplicationLogObserver {
    std::function<void(const String& error)> ErrorLogged;
    std::function<void(const TShownMessage& shown)> MessageShown;
};

// The program: its forms, the message loop, idle work, hints and the default error box.
class TApplication : public TComponent {
public:
    static constexpr unsigned DefaultHintPause = 800;      // ms the mouse rests before a hint
    static constexpr unsigned DefaultHintHidePause = 2500; // ms a hint stays

    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Creates a form owned by the application; the first one becomes the main form.
    template <class T> void CreateForm(T*& ref) {
        ref = new T(this);
        if (!FMainForm) FMainForm = ref;
    }
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the loop until it closes or Terminate is called.
    void Run();
    // One message, or a wait when there is none (after the idle work).
    void HandleMessage();
    // Every pending message, without waiting.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    const String& Title() const { return FTitle; }
    void SetTitle(const String& t);

    // The default error box, or OnException when assigned. While a box is open, a further
    // exception only goes into the error log, so that a storm does not stack boxes.
    void HandleException(const Exception& e);
    // Another standard exception is shown by its text.
    void HandleException(const std::exception& e);
    void ShowException(const Exception& e);
    TExceptionEvent OnException;
    TNotifyEvent OnIdle;
    // The latest LogCapacity errors and message boxes, oldest first: a timer that raises
    // every millisecond must not fill memory. The observer sees every one.
    static constexpr std::size_t LogCapacity = 1000;
    const TRingLog<String>& ErrorLog() const { return FErrorLog; }
    const TRingLog<TShownMessage>& ShownMessages() const { return FShownMessages; }
    void LogShownMessage(const String& caption, const String& text);
    void SetLogObserver(TApplicationLogObserver observer) { FLogObserver = std::move(observer); }

    // Hints.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    unsigned HintPause() const { return FHintPause; }
    void SetHintPause(unsigned ms) { FHintPause = ms; }
    unsigned HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(unsigned ms) { FHintHidePause = ms; }
    void HintMouseMessage(TControl* control, TMessage& m);
    void CancelHint();
    // The hint window while it shows, else null.
    THintWindow* HintWindow() const;
    bool HintShowing() const;

    // Ends the application object (and the forms it owns); tests start a fresh one after it.
    static void Shutdown();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool ProcessMessage();
    void Idle();
    void StartHintTimer(unsigned ms, bool hide);
    void StopHintTimer();
    void HintTimerExpired();
    void ActivateHint();
    void HideHint();

    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    String FTitle;
    TRingLog<String> FErrorLog{LogCapacity};
    TRingLog<TShownMessage> FShownMessages{LogCapacity};
    TApplicationLogObserver FLogObserver;
    bool FErrorBoxOpen = false;
    bool FNextBoxIsError = false; // the box ShowException opens next

    bool FShowHint = true;
    unsigned FHintPause = DefaultHintPause;
    unsigned FHintHidePause = DefaultHintHidePause;
    TControl* FHintControl = nullptr;
    THintWindow* FHintWindow = nullptr;
    unsigned FHintTimer = 0;
    bool FHintTimerHides = false;
    bool FHintActive = false;
};

// The program's application object, made on first use.
TApplication* Application();

// Runs the handling of one message: what it raises goes to the application's error box and the
// program goes on, as the classic dispatch does. Every entry of a message (the window
// procedure, a hook on it, the message loop) runs its handling through this.
template <class F> void GuardDispatch(F&& handle) {
    try {
        std::forward<F>(handle)();
    } catch (const std::exception& e) {
        Application()->HandleException(e);
    }
}

} // namespace qx
