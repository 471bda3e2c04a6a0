// Soak: the demo opens and closes each of its windows a thousand times over hours of virtual
// time, with the animations, the walker's steps, the blinking LED and the clock running. Memory
// stays flat and every close gives back each window, timer, graphics object and hook it took.
// The demo runs its own loop (the windows are modal); the test takes its turns whenever the
// program waits, as the headless driver does.
#include "components/QxAnim.h"
#include "components/QxGauge.h"
#include "components/QxPanel.h"
#include "components/Qxbibtn.h"
#include "demo/Main.h"
#include "demo/Varuzev.h"
#include "ui/BitBtn.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"
#include "ui/SpeedButton.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QX_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_SOAK_SANITIZED 1
#endif
#endif

#ifdef QX_SOAK_SANITIZED
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qx::test {

namespace {

#ifdef QX_SOAK_SANITIZED
// The sanitizer build runs many times slower and `make test-sanitize` runs every test: there a
// tenth of the rounds, still every path of every window for LeakSanitizer to look at.
constexpr int Rounds = 100;
#else
constexpr int Rounds = 1000;
#endif
// Rounds after which caches, pools and the allocator have settled; memory counts from there.
constexpr int WarmUpRounds = 50;
// Growth of the heap allowed between the end of the warm-up and the end: allocator
// bookkeeping. Over the 950 measured rounds that is under 70 bytes a round; a window, control,
// font or string left behind per round costs more. (Measured: a few hundred bytes in all.)
constexpr long long HeapSlackBytes = 64 * 1024;
// Each window stays open 2 to 5 s of virtual time; the steps vary, so that the blinking and the
// clock are met at every phase.
constexpr std::uint64_t MinOpenMs = 2000;
constexpr std::uint64_t OpenStepMs = 250;
constexpr int OpenSteps = 13;
// After a close: the main window repaints, and the mouse rests on the desktop, not on a
// control whose hint would come up.
constexpr std::uint64_t SettleMs = 300;
constexpr TPoint Desktop{4, 4}; // a point no window covers
// Inside the LED of the two-state button (its LED rectangle is 5,5 - 15,44).
constexpr TPoint LedPoint{10, 24};

struct Figures {
    int Timers = 0;
    int Windows = 0;
    int GdiObjects = 0;
    int Hooks = 0;
    int Forms = 0;
    int OwnedByMain = 0;
    int FreeSystem = 0;
    int FreeGdi = 0;
    int FreeUser = 0;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f) {
    return os << "timers " << f.Timers << ", windows " << f.Windows << ", graphics objects "
              << f.GdiObjects << ", hooks " << f.Hooks << ", forms " << f.Forms
              << ", components of the main window " << f.OwnedByMain << ", free S" << f.FreeSystem
              << " G" << f.FreeGdi << " U" << f.FreeUser;
}

Figures FiguresNow() {
    WindowSystem& ws = WindowSystem::Get();
    Figures f;
    f.Timers = ws.LiveTimers();
    f.Windows = ws.LiveWindows();
    f.GdiObjects = ws.LiveGdiObjects();
    f.Hooks = ws.LiveHooks();
    f.Forms = Screen()->FormCount();
    f.OwnedByMain = int(frmMain->Components().size());
    f.FreeSystem = GetFreeSystemResources(GFSR_SYSTEMRESOURCES);
    f.FreeGdi = GetFreeSystemResources(GFSR_GDIRESOURCES);
    f.FreeUser = GetFreeSystemResources(GFSR_USERRESOURCES);
    return f;
}

// Bytes the program holds on the heap.
long long HeapInUse() {
#ifdef QX_SOAK_SANITIZED
    return (long long)__sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 mi = mallinfo2();
    return (long long)(mi.uordblks + mi.hblkhd);
#endif
}

long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The time of day `back` seconds before `t`, as the clock panel shows it.
std::string Clock(const TimeOfDay& t, int back = 0) {
    constexpr int SecondsPerDay = 86400;
    int s = ((t.Hour * 60 + t.Minute) * 60 + t.Second - back + SecondsPerDay) % SecondsPerDay;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

TPoint Centre(const TControl* c) {
    return c->ClientToScreen({c->Width() / 2, c->Height() / 2});
}

// Thrown through the program's loop to end the soak at the first fault.
struct SoakStopped {};

class SoakTest : public UiTest {
protected:
    // One demo window: the main window's button that opens it, what the test does while it is
    // open, and how it closes it.
    struct DemoWindow {
        const char* ClassName;
        TBitBtn* TfrmMain::*Button;
        std::function<void(TForm*, int round)> Poke;
        std::function<void(TForm*, int round)> Close;
        int Opened = 0;
    };

    void SetUp() override {
        UiTest::SetUp();
        Backend().SetTimeOfDay(10, 0, 0);
        Backend().OnIdle = [this] { return Idle(); };
    }
    void TearDown() override {
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }

    // The test's turn while the program waits: the next step, or time running on to the end of
    // a wait, stopping at each timer on the way so that the program handles it.
    bool Idle() {
        if (FWaitUntil) {
            std::uint64_t now = Backend().NowMs();
            if (now < *FWaitUntil) {
                std::uint64_t target = *FWaitUntil;
                auto next = System().NextTimerDue();
                if (next && *next < target) target = *next;
                if (target > now) Backend().SetNow(target);
                return true;
            }
            FWaitUntil.reset();
        }
        if (FSteps.empty()) PlanNext();
        if (FSteps.empty()) return false;
        std::function<void()> step = std::move(FSteps.front());
        FSteps.pop_front();
        step();
        if (::testing::Test::HasFailure()) throw SoakStopped{};
        return true;
    }
    void Then(std::function<void()> step) { FSteps.push_back(std::move(step)); }
    void Wait(std::uint64_t ms) {
        Then([this, ms] { FWaitUntil = Backend().NowMs() + ms; });
    }
    void Click(TPoint p) {
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
    }
    void Chord(std::initializer_list<WPARAM> keys) {
        for (WPARAM k : keys)
            System().InjectKey(k, true);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            System().InjectKey(*it, false);
    }
    Pixel At(TPoint p) {
        System().Compose();
        return System().Screen().GetPixel(p.X, p.Y);
    }

    void PlanNext() {
        if (FRound == -1) {
            PlanStart();
        } else if (FRound < Rounds) {
            PlanRound(FRound);
        } else if (FRound == Rounds) {
            Then([this] { Click(Centre(frmMain->BitBtn1)); });
        } else {
            return; // the program has been told to close
        }
        ++FRound;
    }

    void PlanStart() {
        Then([this] {
            // The picture window is part of the soak as soon as the demo knows it.
            if (FindClass("TfrmQxPicBox")) {
                FWindows.push_back({"TfrmQxPicBox", &TfrmMain::btnQxPicClip,
                                    [this](TForm* f, int) {
                                        // A picture chosen in the big box.
                                        auto* box =
                                            dynamic_cast<TControl*>(f->FindComponent("QxPicBox2"));
                                        ASSERT_NE(box, nullptr);
                                        Click(box->ClientToScreen({20, 20}));
                                    },
                                    [this](TForm* f, int) {
                                        auto* ok =
                                            dynamic_cast<TControl*>(f->FindComponent("OKBtn"));
                                        ASSERT_NE(ok, nullptr);
                                        Click(Centre(ok));
                                    }});
            } else {
                std::cout << "[soak] the picture window is not in the demo yet: its button "
                             "opens nothing and is left out\n";
            }
            // Blinking on: the LED's timer runs through the whole soak.
            Click(Centre(frmMain->btnONOFF));
        });
        Then([this] {
            ASSERT_TRUE(frmMain->btnONOFF->Value()) << "the second two-state button is on";
            System().InjectMouseMove(Desktop);
        });
        Wait(SettleMs);
        Then([this] {
            FStart = FiguresNow();
            FHeapStart = HeapInUse();
            FResidentStart = ResidentBytes();
        });
    }

    void PlanRound(int round) {
        for (std::size_t i = 0; i < FWindows.size(); ++i) {
            DemoWindow& w = FWindows[i];
            std::uint64_t openMs = MinOpenMs + OpenStepMs * ((round * 7 + int(i) * 3) % OpenSteps);
            Then([this, &w] {
                FOpen = nullptr;
                Backend().Recorder().ClearRecords();
                Click(Centre(frmMain->*w.Button));
            });
            // The click's handler runs the window modally: the next turn is inside its loop.
            Then([this, &w, round] {
                TForm* active = Screen()->ActiveForm();
                ASSERT_TRUE(active && active->ClassName() == w.ClassName)
                    << "round " << round << ": the button opens a " << w.ClassName;
                FOpen = active;
                ++w.Opened;
            });
            Wait(openMs / 2);
            if (w.Poke) Then([this, &w, round] { w.Poke(FOpen, round); });
            Wait(openMs - openMs / 2);
            Then([this, &w, round] {
                FSounds += int(Backend().Recorder().Records().size());
                w.Close(FOpen, round);
            });
            Then([this, &w, round] {
                for (TForm* f : Screen()->Forms())
                    ASSERT_NE(f->ClassName(), w.ClassName) << "round " << round << ": closed";
                System().InjectMouseMove(Desktop);
            });
            Wait(SettleMs);
            Then([this, &w, round] {
                EXPECT_EQ(FiguresNow(), FStart)
                    << "round " << round << ", after closing the " << w.ClassName;
                Pixel led = At(frmMain->btnONOFF->ClientToScreen(LedPoint));
                if (led == ColorToPixel(clRed)) ++FLedOn;
                if (led == ColorToPixel(clMaroon)) ++FLedOff;
            });
        }
        if (round == WarmUpRounds - 1)
            Then([this] {
                FHeapWarm = HeapInUse();
                FResidentWarm = ResidentBytes();
            });
        if (round == Rounds - 1)
            Then([this] {
                FHeapEnd = HeapInUse();
                FResidentEnd = ResidentBytes();
                FEnd = FiguresNow();
                FClockShown = frmMain->QxPanel1->Caption();
                FClockNow = Clock(Backend().LocalTime());
                FClockBefore = Clock(Backend().LocalTime(), 1);
            });
    }

    std::vector<DemoWindow> FWindows;
    std::deque<std::function<void()>> FSteps;
    std::optional<std::uint64_t> FWaitUntil;
    int FRound = -1;
    TForm* FOpen = nullptr;
    Figures FStart, FEnd;
    long long FHeapStart = 0, FHeapWarm = 0, FHeapEnd = 0;
    long long FResidentStart = 0, FResidentWarm = 0, FResidentEnd = 0;
    int FSounds = 0;
    int FLedOn = 0, FLedOff = 0;
    std::string FClockShown, FClockNow, FClockBefore;
};

} // namespace

TEST_F(SoakTest, DemoWindowsOpenAndCloseForHoursLeavingNothingBehind) {
    FWindows.push_back({"TfrmQxAnim", &TfrmMain::btnQxAnim,
                        [this](TForm* f, int) {
                            // Backwards for the second half: both ways round the frames.
                            auto* box = dynamic_cast<TCheckBox*>(f->FindComponent("CheckBox1"));
                            ASSERT_NE(box, nullptr);
                            Click(box->ClientToScreen({6, 12}));
                        },
                        [this](TForm* f, int round) {
                            // Both ways out: the close button and its accelerator.
                            if (round % 2) {
                                Chord({VK_MENU, 'S'});
                            } else {
                                auto* ok = dynamic_cast<TControl*>(f->FindComponent("OKBtn"));
                                ASSERT_NE(ok, nullptr);
                                Click(Centre(ok));
                            }
                        }});
    FWindows.push_back({"TfrmSonstiges", &TfrmMain::btnSonstiges,
                        [this](TForm* f, int) {
                            auto* add = dynamic_cast<TControl*>(f->FindComponent("SpeedButton1"));
                            ASSERT_NE(add, nullptr);
                            Click(Centre(add)); // Addiere 10
                        },
                        [this](TForm*, int) {
                            Chord({VK_MENU, VK_F4});
                        }});

    try {
        EXPECT_EQ(VaruzevMain(), 0);
    } catch (const SoakStopped&) {
        FAIL() << "the soak stopped at round " << FRound;
    }
    ASSERT_EQ(FRound, Rounds + 1) << "every round ran";

    std::uint64_t hours = Backend().NowMs() / 3600000, minutes = Backend().NowMs() / 60000 % 60;
    std::cout << "[soak] " << Rounds << " rounds of " << FWindows.size() << " windows over "
              << hours << " h " << minutes << " min of virtual time, " << FSounds
              << " sounds played\n"
              << "[soak] figures at the start: " << FStart << "\n"
              << "[soak] figures at the end:   " << FEnd << "\n"
              << "[soak] heap in use: " << FHeapStart << " bytes at the start, " << FHeapWarm
              << " after " << WarmUpRounds << " rounds, " << FHeapEnd << " at the end ("
              << (FHeapEnd - FHeapWarm) << " since round " << WarmUpRounds << ", slack "
              << HeapSlackBytes << ")\n"
              << "[soak] resident: " << FResidentStart / 1024 << " KiB at the start, "
              << FResidentWarm / 1024 << " KiB after " << WarmUpRounds << " rounds, "
              << FResidentEnd / 1024 << " KiB at the end\n";

    for (const DemoWindow& w : FWindows)
        EXPECT_EQ(w.Opened, Rounds) << w.ClassName;
    EXPECT_EQ(FEnd, FStart) << "nothing left behind";
    EXPECT_LE(FHeapEnd - FHeapWarm, HeapSlackBytes) << "the heap stays flat";
    EXPECT_GE(FSounds, 2 * Rounds) << "the walker's steps sound in every round";
    EXPECT_GT(FLedOn, 0) << "the LED blinks: seen on";
    EXPECT_GT(FLedOff, 0) << "the LED blinks: seen off";
    EXPECT_TRUE(FClockShown == FClockNow || FClockShown == FClockBefore)
        << "the clock shows " << FClockShown << " at " << FClockNow;
}

} // namespace qx::test
