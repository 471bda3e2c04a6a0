#pragma once

#include "ui/ClassInfoMacro.h"
#include "ui/Component.h"
#include "ui/Events.h"

namespace qx {

// A component that calls OnTimer every Interval milliseconds. It runs only while Interval is
// not 0, Enabled is set and OnTimer is assigned; every change of one of these restarts it.
class TTimer : public TComponent {
public:
    static constexpr bool DefaultEnabled = true;
    static constexpr Word DefaultInterval = 1000;

    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    QX_DECLARE_CLASSINFO

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    Word Interval() const { return FInterval; }
    void SetInterval(Word interval);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    // Always restarts, as the original does: handlers cannot be compared.
    void SetOnTimer(TNotifyEvent handler);

    // Whether a window-system timer is set right now.
    bool Running() const { return FTimerId != 0; }

protected:
    virtual void Timer();
    void Loaded() override;

private:
    void UpdateTimer();
    void KillTimerNow();

    bool FEnabled = DefaultEnabled;
    Word FInterval = DefaultInterval;
    TNotifyEvent FOnTimer;
    unsigned FTimerId = 0;
};

} // namespace qx
