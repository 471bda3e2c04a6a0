#include "ui/Timer.h"

#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

namespace qx {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    SetHearsSiblings(false); // keeps no pointers to other components
}

TTimer::~TTimer() {
    KillTimerNow();
}

const TClassInfo& TTimer::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TTimer, TComponent>("TTimer")
            .Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, DefaultEnabled)
            .Int("Interval", &TTimer::Interval, &TTimer::SetInterval, DefaultInterval)
            // Through the setter, so that a timer read from a form description runs.
            .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer)
            // The form designer's place of the component's icon.
            .Int("Left", &TTimer::DesignLeft, &TTimer::SetDesignLeft, 0)
            .Int("Top", &TTimer::DesignTop, &TTimer::SetDesignTop, 0)
            .Build();
    return info;
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(Word interval) {
    if (interval == FInterval) return;
    FInterval = interval;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    // Every setter read from the description restarted it; once more here counts its first
    // interval from the end of loading, as for the rest of the form.
    UpdateTimer();
}

void TTimer::KillTimerNow() {
    if (!FTimerId) return;
    if (WindowSystem::Running()) KillTimer(NullWnd, FTimerId);
    FTimerId = 0;
}

void TTimer::UpdateTimer() {
    KillTimerNow();
    if (FInterval == 0 || !FEnabled || !FOnTimer) return;
    FTimerId =
        SetTimer(NullWnd, 0, FInterval, [this](HWND, UINT, UINT, std::uint64_t) { Timer(); });
    if (!FTimerId) throw EOutOfResources(LoadStr(SOutOfResources));
}

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}

} // namespace qx
