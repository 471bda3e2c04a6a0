/*
 * Checks when a timer component runs, when it starts its period afresh and what it keeps after a
 * failed start. The tests run on the headless backend's virtual clock, so RunFor advances time
 * without real waiting and tick times can be compared exactly. Handlers from Record write the
 * clock reading into Ticks, the list the expectations compare.
 */
#include "rtl/Messages.h"
#include "support/UiFixture.h"
#include "ui/Timer.h"

#include <memory>
#include <vector>

namespace qx::test {
namespace {

class TimerTest : public UiTest {
protected:
    std::vector<std::uint64_t> Ticks;
    TNotifyEvent Record() {
        return [this](TObject*) { Ticks.push_back(System().Now()); };
    }
};

TEST_F(TimerTest, StartsEnabledWithASecond) {
    TTimer t(nullptr);
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Interval(), 1000);
    EXPECT_FALSE(t.Running()) << "no handler, no timer";
    t.SetOnTimer(Record());
    EXPECT_TRUE(t.Running());
    Backend().RunFor(2500);
    EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{1000, 2000}));
}

TEST_F(TimerTest, EachConditionStopsIt) {
    struct Case {
        const char* Name;
        std::function<void(TTimer&)> Stop;
    };
    const Case cases[] = {
        {"Interval 0", [](TTimer& t) { t.SetInterval(0); }},
        {"Enabled False", [](TTimer& t) { t.SetEnabled(false); }},
        {"OnTimer unassigned", [](TTimer& t) { t.SetOnTimer(nullptr); }},
    };
    for (const Case& c : cases) {
        // The clock runs on from case to case, so only the list is cleared; the timer itself is
        // new in each pass.
        Ticks.clear();
        TTimer t(nullptr);
        t.SetOnTimer(Record());
        c.Stop(t);
        EXPECT_FALSE(t.Running()) << c.Name;
        Backend().RunFor(3000);
        EXPECT_TRUE(Ticks.empty()) << c.Name;
    }
}

TEST_F(TimerTest, ChangesRestartSameValuesDoNot) {
    TTimer t(nullptr);
    t.SetOnTimer(Record());
    Backend().RunFor(600);
    t.SetInterval(1000); // same: the tick stays at 1000
    t.SetEnabled(true);
    // Now 1100. Had the two calls restarted the period at 600, no tick would have come before
    // 1600.
    Backend().RunFor(500);
    ASSERT_EQ(Ticks, (std::vector<std::uint64_t>{1000})) << "same values keep the period";
    Backend().RunFor(200); // now 1300
    t.SetInterval(500);    // restarted: ticks at 1800, 2300
    Backend().RunFor(1100);
    EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{1000, 1800, 2300}));
    Ticks.clear();
    Backend().RunFor(100);  // 2500
    t.SetOnTimer(Record()); // a handler assignment restarts too
    // Runs to 3100; without the restart a tick would have come at 2800, 500 ms after 2300.
    Backend().RunFor(600);
    EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{3000}));
}

TEST_F(TimerTest, NegativeIntervalIsItsWordPattern) {
    TTimer t(nullptr);
    Integer v = -1536;
    // The conversion to a 16-bit word wraps: 65536 - 1536 = 64000.
    t.SetInterval(Word(v));
    EXPECT_EQ(t.Interval(), 64000);
}

TEST_F(TimerTest, ExhaustionRaisesOutOfResourcesAfterStoring) {
    // The limit equals the number of timers already live, so the next one is refused.
    System().SetTimerLimit(System().LiveTimers());
    TTimer t(nullptr);
    try {
        t.SetOnTimer(Record());
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), LoadStr(SOutOfResources));
        EXPECT_EQ(String(e.what()), "Nicht genügend Timer verfügbar");
    }
    EXPECT_TRUE(bool(t.OnTimer())) << "the handler was stored";
    // With the handler stored, a new interval tries to start the timer again and fails again.
    EXPECT_THROW(t.SetInterval(300), EOutOfResources);
    EXPECT_EQ(t.Interval(), 300) << "the interval was stored";
}

TEST_F(TimerTest, GoesWithItsOwner) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* t = new TTimer(owner.get());
    t->SetOnTimer(Record());
    int live = System().LiveTimers();
    // Deletes t with its owner, so t must not be used after this.
    owner.reset();
    EXPECT_EQ(System().LiveTimers(), live - 1);
    Backend().RunFor(2000);
    EXPECT_TRUE(Ticks.empty());
}

} // namespace
} // namespace qx::test
