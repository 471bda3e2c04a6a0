#include "backends/headless/HeadlessBackend.h"

#include "rtl/Exceptions.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

namespace qx {

HeadlessBackend::HeadlessBackend() = default;

TimeOfDay HeadlessBackend::LocalTime() {
    std::uint64_t total = std::uint64_t(FBaseSeconds) * 1000 + FNow;
    std::uint64_t s = (total / 1000) % 86400;
    return {int(s / 3600), int(s / 60 % 60), int(s % 60), int(total % 1000)};
}

void HeadlessBackend::SetTimeOfDay(int hour, int minute, int second) {
    // Relative to the current virtual time, so that LocalTime() gives this now.
    long long base = (hour * 3600LL + minute * 60 + second) * 1000 - (long long)FNow;
    base %= 86400000LL;
    if (base < 0) base += 86400000LL;
    FBaseSeconds = int(base / 1000);
}

void HeadlessBackend::SetFreeResources(const std::optional<ResourceFigures>& figures) {
    FResources = figures;
    FResourceQueries.clear();
}

std::optional<std::uint16_t> HeadlessBackend::FreeResources(int which) {
    if (!FResources) return std::nullopt;
    FResourceQueries.push_back(which);
    switch (which) {
    case GFSR_GDIRESOURCES: return FResources->Gdi;
    case GFSR_USERRESOURCES: return FResources->User;
    default: return FResources->System;
    }
}

void HeadlessBackend::WaitInput(std::optional<std::uint64_t> untilMs) {
    if (OnIdle) {
        FUndrivenMs = 0;
        if (OnIdle()) return;
    }
    // With nobody to give input, a program that waits for it (a modal loop, a message box)
    // would let virtual time run for ever on its timers: fail instead of hanging.
    if (!untilMs || FUndrivenMs > UndrivenLimitMs)
        throw EInvalidOperation("headless program waits for input that never comes");
    if (*untilMs > FNow) {
        FUndrivenMs += *untilMs - FNow;
        FNow = *untilMs;
    }
}

void HeadlessBackend::Present(const Surface&, const Region& dirty) {
    ++FPresents;
    for (const TRect& r : dirty.Rects())
        FPixels += (long long)r.Width() * r.Height();
}

void HeadlessBackend::Pump() {
    MSG msg;
    while (PeekMessage(msg, PM_REMOVE)) {
        if (msg.Message == WM_QUIT) {
            PostQuitMessage(int(msg.WParam)); // leave it for the program's own loop
            return;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}

void HeadlessBackend::RunFor(std::uint64_t ms) {
    std::uint64_t end = FNow + ms;
    for (;;) {
        Pump();
        auto next = WindowSystem::Get().NextTimerDue();
        if (next && *next <= end) {
            if (*next > FNow) FNow = *next;
            continue;
        }
        FNow = end;
        Pump();
        return;
    }
}

} // namespace qx
