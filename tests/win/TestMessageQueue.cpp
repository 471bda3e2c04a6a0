/*
 * Checks the message queue and its timers: the order in which messages are handed out, how timers
 * tick, share waits and are refused, how window procedures chain, and how waiting ends. Time is
 * the backend's virtual clock, so tick times are exact. Most tests use the fixture with its Log
 * and Handlers. The slack and frame delay tests need backends with settings of their own, so they
 * start the window system themselves, keep a reference to the backend to read its clock or frame
 * count, and shut the system down at the end.
 */
#include "support/WinFixture.h"

#include "rtl/Exceptions.h"

namespace qx::test {

using MessageQueueTest = WinTest;

TEST_F(MessageQueueTest, PostedMessagesComeBeforePaintAndTimers) {
    HWND h = TopLevel(10, 10, 100, 80);
    Pump();
    // The timer and the repaint are asked for before the posts, so the order found below comes
    // from the queue's priorities, not from the order of the calls.
    SetTimer(h, 7, 10);
    InvalidateRect(h, nullptr, true);
    PostMessage(h, WM_USER + 1);
    PostMessage(h, WM_USER + 2);
    Backend().SetNow(Backend().NowMs() + 50); // the timer is due as well
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessage(msg, PM_REMOVE)) {
        order.push_back(msg.Message);
        DispatchMessage(msg);
    }
    std::vector<UINT> expected{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected) << "posted, then paint, then timer";
}

TEST_F(MessageQueueTest, PaintMessageRepeatsUntilValidatedAndStopsAfter) {
    HWND h = TopLevel(10, 10, 100, 80);
    Pump();
    InvalidateRect(h, nullptr, false);
    MSG msg;
    // The message is taken but not dispatched, so nothing validates the area and the next call
    // hands out WM_PAINT again.
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.Message, UINT(WM_PAINT));
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE)) << "not validated yet";
    EXPECT_EQ(msg.Message, UINT(WM_PAINT));
    ValidateRect(h, nullptr);
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE)) << "nothing left once validated";
}

TEST_F(MessageQueueTest, LongHandlerLeavesNoTimerBacklog) {
    HWND h = TopLevel(10, 10, 100, 80);
    Pump();
    SetTimer(h, 1, 100);
    // The first tick takes "ten intervals": only one further tick may follow at once.
    bool first = true;
    Handlers[WM_TIMER] = [&](HWND, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (first) {
            first = false;
            Backend().SetNow(Backend().NowMs() + 1000);
        }
        return 0;
    };
    // The first tick is taken at 100 and its handler moves the clock to 1100. One more tick
    // follows at once, and the next is due at 1200.
    Backend().SetNow(100);
    Pump();
    EXPECT_EQ(Count(h, WM_TIMER), 2) << "one tick catches up after the slow one, not ten";
    Backend().RunFor(99);
    EXPECT_EQ(Count(h, WM_TIMER), 2) << "the next tick comes a full interval later";
    Backend().RunFor(1);
    EXPECT_EQ(Count(h, WM_TIMER), 3);
}

TEST_F(MessageQueueTest, TimersFireEveryIntervalAndStopWhenKilled) {
    HWND h = TopLevel(10, 10, 100, 80);
    Pump();
    ASSERT_EQ(SetTimer(h, 3, 250), 3u);
    Backend().RunFor(1000);
    // Ticks at 250, 500, 750 and 1000: the end of the run is included.
    EXPECT_EQ(Count(h, WM_TIMER), 4);
    EXPECT_TRUE(KillTimer(h, 3));
    Backend().RunFor(1000);
    EXPECT_EQ(Count(h, WM_TIMER), 4);
    EXPECT_FALSE(KillTimer(h, 3));
}

TEST_F(MessageQueueTest, TimerKeepsItsPhaseWhenTakenALittleLate) {
    HWND h = TopLevel(10, 10, 100, 80);
    Pump();
    SetTimer(h, 1, 500);
    std::vector<std::uint64_t> at;
    Handlers[WM_TIMER] = [&](HWND, WPARAM, LPARAM) -> std::optional<LRESULT> {
        at.push_back(Backend().NowMs());
        return 0;
    };
    Backend().SetNow(530); // taken 30 ms late
    Pump();
    Backend().RunFor(970);
    // A period counted afresh from the late tick would have given 1030 next, not 1000.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{530, 1000, 1500}))
        << "the ticks stay on the 500 ms grid, so timers of related intervals wake together";
}

TEST_F(MessageQueueTest, TimerLimitRefusesOneMore) {
    HWND h = TopLevel(10, 10, 100, 80);
    System().SetTimerLimit(3);
    EXPECT_NE(SetTimer(h, 1, 10), 0u);
    EXPECT_NE(SetTimer(h, 2, 10), 0u);
    EXPECT_NE(SetTimer(NullWnd, 0, 10, [](HWND, UINT, UINT, std::uint64_t) {}), 0u);
    EXPECT_EQ(SetTimer(h, 4, 10), 0u) << "the fourth timer is refused";
    EXPECT_NE(SetTimer(h, 1, 20), 0u) << "re-setting an existing timer needs no new one";
    KillTimer(h, 2);
    EXPECT_NE(SetTimer(h, 4, 10), 0u) << "a freed timer can be had again";
}

TEST_F(MessageQueueTest, CallbackTimerCallsItsProcedure) {
    int calls = 0;
    // Without a window the id passed in is 0 and the system picks one; KillTimer below needs the
    // returned value.
    UINT id = SetTimer(NullWnd, 0, 40, [&](HWND, UINT, UINT, std::uint64_t) { ++calls; });
    ASSERT_NE(id, 0u);
    Backend().RunFor(200);
    EXPECT_EQ(calls, 5);
    KillTimer(NullWnd, id);
}

TEST_F(MessageQueueTest, NestedLoopInsideHandlerKeepsTimersRunning) {
    HWND owner = TopLevel(10, 10, 200, 150);
    Pump();
    SetTimer(owner, 1, 100);
    int ticksInside = 0;
    bool inModal = false;
    Handlers[WM_TIMER] = [&](HWND, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (inModal) ++ticksInside;
        return 0;
    };
    // A "modal" loop: disable the owner, run a loop of our own until the popup is closed.
    Handlers[WM_USER] = [&](HWND, WPARAM, LPARAM) -> std::optional<LRESULT> {
        inModal = true;
        EnableWindow(owner, false);
        HWND popup = TopLevel(50, 50, 100, 80, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, owner);
        int steps = 0;
        // Runs when the loop has nothing to do, and each call moves the clock on by 50 ms. The
        // tenth posts the close 450 ms after the start, when the ticks of 100, 200, 300 and 400
        // have been due; true lets the waiting go on.
        Backend().OnIdle = [&] {
            if (++steps == 10) PostMessage(popup, WM_CLOSE);
            Backend().SetNow(Backend().NowMs() + 50);
            return true;
        };
        MSG msg;
        // The window is tested first: once WM_CLOSE has destroyed the popup, another GetMessage
        // would keep the handler waiting for nothing.
        while (IsWindow(popup) && GetMessage(msg)) {
            TranslateMessage(msg);
            DispatchMessage(msg);
        }
        // The function refers to steps and popup, locals of this handler, so it has to go before
        // they do.
        Backend().OnIdle = nullptr;
        EnableWindow(owner, true);
        inModal = false;
        return 0;
    };
    SendMessage(owner, WM_USER);
    EXPECT_GE(ticksInside, 4) << "the owner's timer ticked while the nested loop ran";
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageQueueTest, StaleHandleIsACheckedError) {
    HWND h = TopLevel(10, 10, 100, 80);
    DestroyWindow(h);
    EXPECT_FALSE(IsWindow(h));
    // The calls differ: asking for a gone window's rectangle throws, while sending returns 0 and
    // posting returns false.
    EXPECT_THROW(GetWindowRect(h), EInvalidOperation);
    EXPECT_EQ(SendMessage(h, WM_USER), 0) << "sending to a gone window does nothing";
    EXPECT_FALSE(PostMessage(h, WM_USER));
    HWND again = TopLevel(10, 10, 100, 80);
    EXPECT_NE(again, h) << "a reused slot gets a new handle";
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(MessageQueueTest, SubclassingChainsAndUnchains) {
    HWND h = TopLevel(10, 10, 100, 80);
    std::vector<std::string> seen;
    WNDPROC original = GetWindowProc(h);
    // Declared before the hooks, which hold references to them; each is filled by the
    // SetWindowProc call that installs its hook, and then names the procedure to pass messages on
    // to.
    WNDPROC first, second;
    WNDPROC hookA = MakeWndProc([&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) seen.push_back("A");
        return CallWindowProc(first, w, m, wp, lp);
    });
    first = SetWindowProc(h, hookA);
    EXPECT_EQ(first, original);
    WNDPROC hookB = MakeWndProc([&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) seen.push_back("B");
        return CallWindowProc(second, w, m, wp, lp);
    });
    second = SetWindowProc(h, hookB);
    EXPECT_EQ(second, hookA);
    EXPECT_EQ(System().LiveHooks(), 1) << "one window is hooked";
    SendMessage(h, WM_USER);
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Count(h, WM_USER), 1) << "the original procedure got it once";
    // Unhook in reverse order: the chain is intact afterwards.
    SetWindowProc(h, second);
    // hookB had to go first: putting back the original while hookB was installed, and restoring
    // second afterwards, would leave hookA in place.
    SetWindowProc(h, first);
    EXPECT_EQ(GetWindowProc(h), original);
    EXPECT_EQ(System().LiveHooks(), 0);
    seen.clear();
    SendMessage(h, WM_USER);
    EXPECT_TRUE(seen.empty());
}

TEST_F(MessageQueueTest, QuitEndsGetMessage) {
    TopLevel(10, 10, 100, 80);
    PostQuitMessage(3);
    MSG msg;
    Backend().OnIdle = [] { return false; };
    // Whatever the new window still has pending is dispatched first; GetMessage returns false when
    // it hands out WM_QUIT, which stays in msg.
    while (GetMessage(msg))
        DispatchMessage(msg);
    EXPECT_EQ(msg.Message, UINT(WM_QUIT));
    EXPECT_EQ(msg.WParam, 3u);
}

} // namespace qx::test

namespace qx::test {

TEST_F(MessageQueueTest, WaitingForInputNobodyGivesFailsInsteadOfHanging) {
    HWND h = TopLevel(10, 10, 100, 80);
    SetTimer(h, 1, 1000); // virtual time could run on for ever from tick to tick
    MSG msg;
    // The ticks keep the loop supplied with messages, so GetMessage itself has to notice that no
    // input arrives, and throw.
    EXPECT_THROW(
        {
            while (GetMessage(msg))
                DispatchMessage(msg);
        },
        EInvalidOperation);
    EXPECT_LE(Backend().NowMs(), 11u * 60 * 1000) << "a bounded wait";
}

} // namespace qx::test

namespace qx::test {

TEST(TimerSlack, TimersDueCloseTogetherShareOneWait) {
    struct SlackBackend : HeadlessBackend {
        // A wait may end up to 20 ms after the earliest timer is due, to take in others.
        unsigned TimerSlackMs() const override { return 20; }
    };
    auto backend = std::make_unique<SlackBackend>();
    // Taken before the move, since the backend pointer is empty afterwards; the reference holds
    // until Shutdown.
    SlackBackend& clock = *backend;
    WindowSystem::Start(std::move(backend));
    std::vector<std::uint64_t> ticks;
    auto tick = [&](HWND, UINT, UINT, std::uint64_t) { ticks.push_back(clock.NowMs()); };
    SetTimer(NullWnd, 0, 1000, tick); // due at 1000
    clock.SetNow(10);
    SetTimer(NullWnd, 0, 1000, tick); // due at 1010
    clock.SetNow(30);
    SetTimer(NullWnd, 0, 1000, tick); // due at 1030: beyond the slack of the first
    // The wait could last until 1020. It ends at 1010, the last due time within that span, so the
    // first timer ticks 10 ms late and the third is left for the next wait.
    WaitMessage();
    HeadlessBackend::Pump();
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{1010, 1010})) << "one wake-up for both";
    WaitMessage();
    HeadlessBackend::Pump();
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks.back(), 1030u);
    WindowSystem::Shutdown();
}

// A blinker switched on at some moment of a clock's second moves, by at most the slack a tick,
// until it blinks in the clock's wake-ups; the clock keeps its phase, and a timer whose interval
// is no divisor of another's keeps its own.
TEST(TimerSlack, AShorterTimerMovesIntoTheWakeUpsOfALongerOne) {
    constexpr std::uint64_t Slack = 55;
    struct SlackBackend : HeadlessBackend {
        unsigned TimerSlackMs() const override { return unsigned(Slack); }
    };
    auto backend = std::make_unique<SlackBackend>();
    SlackBackend& clock = *backend;
    WindowSystem::Start(std::move(backend));
    std::map<UINT, std::vector<std::uint64_t>> ticks;
    auto tick = [&](HWND, UINT, UINT id, std::uint64_t) { ticks[id].push_back(clock.NowMs()); };
    const UINT second = SetTimer(NullWnd, 0, 1000, tick); // due at 1000, 2000, ...
    clock.SetNow(300);
    const UINT blink = SetTimer(NullWnd, 0, 500, tick); // 200 ms off the second's phase
    const UINT odd = SetTimer(NullWnd, 0, 700, tick);
    while (clock.NowMs() < 12000) {
        WaitMessage();
        HeadlessBackend::Pump();
    }
    WindowSystem::Shutdown();

    auto intervals = [&](UINT id) {
        std::vector<std::uint64_t> d;
        for (std::size_t i = 1; i < ticks[id].size(); ++i)
            d.push_back(ticks[id][i] - ticks[id][i - 1]);
        return d;
    };
    // A tick comes at most the slack late, and the phase moves by at most the slack a tick.
    for (std::uint64_t d : intervals(blink)) {
        // 500 - 55 = 445: the first tick 55 ms late, the next on time.
        EXPECT_GE(d, 500 - Slack) << "a late tick and an on-time one";
        // 500 + 110 = 610: the phase moved by 55 and the tick itself another 55 late.
        EXPECT_LE(d, 500 + 2 * Slack) << "an on-time tick, moved, and a late one";
    }
    for (std::size_t i = 0; i < ticks[second].size(); ++i) {
        EXPECT_GE(ticks[second][i], 1000 * (i + 1)) << "the clock's tick " << i;
        EXPECT_LE(ticks[second][i], 1000 * (i + 1) + Slack) << "the clock keeps its phase";
    }
    // Started at 300, so the first tick is due at 1000 and may come up to 1055.
    for (std::size_t i = 0; i < ticks[odd].size(); ++i)
        EXPECT_LE(ticks[odd][i], 300 + 700 * (i + 1) + Slack) << "the 700 ms timer keeps its phase";
    // From the sixth second on, every clock tick falls in a wake-up of the blinker.
    for (std::uint64_t t : ticks[second]) {
        // The blinker starts 200 ms off and moves at most 55 ms a tick, so it needs at least four
        // ticks to fall in; earlier clock ticks prove nothing.
        if (t < 6000) continue;
        EXPECT_NE(std::find(ticks[blink].begin(), ticks[blink].end(), t), ticks[blink].end())
            << "the clock's tick at " << t << " wakes the blinker too";
    }
    EXPECT_GT(ticks[blink].size(), 20u) << "it blinked all along";
}

} // namespace qx::test

namespace qx::test {

// With a frame delay, what changed just now waits for the compose before the wait, so that a
// wake-up's drawing goes out as one frame; a change older than the delay goes at once.
TEST(FrameDelay, AFreshChangeWaitsForTheWaitAnOldOneGoesAtOnce) {
    struct DelayBackend : HeadlessBackend {
        unsigned FrameDelayMs() const override { return 16; }
        void Present(const Surface& screen, const Region& dirty) override {
            ++Frames;
            HeadlessBackend::Present(screen, dirty);
        }
        int Frames = 0;
    };
    auto backend = std::make_unique<DelayBackend>();
    DelayBackend& b = *backend;
    WindowSystem& ws = WindowSystem::Start(std::move(backend));
    ws.Compose();
    ASSERT_EQ(b.Frames, 1) << "the first frame";
    MSG msg;
    ws.InvalidateScreen({0, 0, 10, 10});
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(b.Frames, 1) << "changed just now: waits";
    b.SetNow(b.NowMs() + 15);
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(b.Frames, 1) << "15 ms old: still waits";
    b.SetNow(b.NowMs() + 1);
    // The change is now 16 ms old, the full delay, so reading the empty queue composes it.
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(b.Frames, 2) << "a frame old: shown by the reading of the queue";
    ws.InvalidateScreen({20, 20, 30, 30});
    // Gives the wait something to end on; the callback has nothing to do.
    SetTimer(NullWnd, 0, 100, [](HWND, UINT, UINT, std::uint64_t) {});
    WaitMessage();
    EXPECT_EQ(b.Frames, 3) << "shown before the wait";
    EXPECT_TRUE(ws.ScreenDirty().IsEmpty());
    WindowSystem::Shutdown();
}

} // namespace qx::test
