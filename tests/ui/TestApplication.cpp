/*
 * Tests how the application object handles errors, message boxes, logs and hints. The tests inject
 * mouse and key input and move the backend's clock themselves, so pauses and timers pass without
 * real waiting. A box holds up the call that opened it until something answers it; therefore
 * AnswerBoxes or an OnIdle hook has to be in place before the box opens. The hooks find an open
 * box by the active form being another one than the fixture's Form.
 */
#include "support/UiFixture.h"
#include "ui/CustomControl.h"
#include "ui/HintWindow.h"
#include "ui/MessageBox.h"
#include "ui/Timer.h"

#include <stdexcept>

#include <algorithm>
#include <cstdlib>

namespace qx::test {
namespace {

// Gives the tests a plain control to click and to hover over, with nothing of its own beyond the
// inherited constructors.
class TButtonLike : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class ApplicationTest : public UiTest {
protected:
    // The caption has to differ from the error text, because the first test tells the box's title
    // and its message apart by them. Pump then lets the new form and control settle before a test
    // injects input.
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
        Form->SetCaption("Demo");
        Button = new TButtonLike(Form);
        Button->SetBounds(20, 20, 60, 25);
        Button->SetParent(Form);
        Pump();
    }
    TForm* Form = nullptr;
    TButtonLike* Button = nullptr;
};

TEST_F(ApplicationTest, ExceptionInClickHandlerShowsTheErrorBoxAndGoesOn) {
    Button->OnClick = [](TObject*) { throw EInvalidOperation("Kaputt"); };
    // Must come before the click: the handler's exception opens a box inside Click, and the test
    // could not go on without an answer.
    AnswerBoxes(Form);
    Click(Button->ClientToScreen({5, 5}));
    ASSERT_EQ(Application()->ShownMessages().size(), 1u);
    EXPECT_EQ(Application()->ShownMessages()[0].Text, "Kaputt");
    EXPECT_EQ(Application()->ShownMessages()[0].Caption, "Demo") << "the main form's caption";
    EXPECT_EQ(Answered(), 1);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle())) << "the program goes on";
    int clicks = 0;
    Button->OnClick = [&](TObject*) { ++clicks; };
    // Puts two seconds between two clicks at the same point, well beyond a usual double-click
    // time.
    Backend().SetNow(Backend().NowMs() + 2000);
    Click(Button->ClientToScreen({5, 5}));
    EXPECT_EQ(clicks, 1);
}

// Our exceptions and other standard ones reach the error box through the one guard of the
// message entries: the window procedure (a click) and the message loop (a timer's callback).
TEST_F(ApplicationTest, WhatAHandlerRaisesReachesTheErrorBoxFromEveryMessageEntry) {
    struct Case {
        const char* What;
        bool ByTimer;
        bool Standard;
    };
    const Case cases[] = {
        {"click, ours", false, false},
        {"click, standard", false, true},
        {"timer, ours", true, false},
        {"timer, standard", true, true},
    };
    AnswerBoxes(Form);
    TTimer timer(nullptr);
    timer.SetInterval(100);
    for (const Case& c : cases) {
        // The handlers below hold this lambda and the case by reference, so they may run only
        // within the same pass of the loop.
        auto raise = [&c] {
            if (c.Standard) throw std::runtime_error("daneben");
            throw EInvalidOperation("Kaputt");
        };
        // The log carries over from case to case, so each case checks for one entry more than
        // before and not for a fixed number.
        const std::size_t shown = Application()->ShownMessages().size();
        if (c.ByTimer) {
            // The timer is switched off before the throw, since nothing after the throw would run.
            // Left on, it could fire again while its own error box is waiting.
            timer.SetOnTimer([&](TObject*) {
                timer.SetEnabled(false);
                raise();
            });
            timer.SetEnabled(true);
            // Moves the clock by exactly the timer's interval, so the tick is due when
            // ProcessMessages runs.
            Backend().SetNow(Backend().NowMs() + 100);
            Application()->ProcessMessages();
        } else {
            Button->OnClick = [&](TObject*) { raise(); };
            Backend().SetNow(Backend().NowMs() + 2000);
            Click(Button->ClientToScreen({5, 5}));
        }
        ASSERT_EQ(Application()->ShownMessages().size(), shown + 1) << c.What;
        EXPECT_EQ(Application()->ShownMessages().back().Text, c.Standard ? "daneben" : "Kaputt")
            << c.What;
    }
}

TEST_F(ApplicationTest, NoSecondBoxWhileOneIsOpen) {
    int inside = 0;
    // The first idle call that finds the box open reports a second error from inside it. The next
    // one finds inside at 1 and presses Enter, which lets the outer HandleException return.
    Backend().OnIdle = [&]() {
        TForm* active = Screen()->ActiveForm();
        if (!active || active == Form) return false;
        if (inside++ == 0) {
            Application()->HandleException(Exception("zweiter"));
            return true;
        }
        System().InjectKey(VK_RETURN, true);
        System().InjectKey(VK_RETURN, false);
        return true;
    };
    Application()->HandleException(Exception("erster"));
    EXPECT_EQ(Application()->ShownMessages().size(), 1u);
    // Both errors are logged although only the first got a box.
    EXPECT_EQ(Application()->ErrorLog(), (std::vector<String>{"erster", "zweiter"}));
}

TEST_F(ApplicationTest, LogsKeepTheLatestWhileTheObserverSeesEveryEntry) {
    // A timer raising every millisecond while the first error's box stays open: every later
    // error is only logged, three times the capacity of the log.
    constexpr std::size_t raised = 3 * TApplication::LogCapacity + 7;
    std::vector<String> errorsSeen;
    std::vector<TShownMessage> boxesSeen;
    // The first callback takes logged errors, the second takes shown boxes.
    Application()->SetLogObserver({[&](const String& e) { errorsSeen.push_back(e); },
                                   [&](const TShownMessage& m) { boxesSeen.push_back(m); }});
    std::size_t count = 0;
    // Counting goes up before the throw, so the timer's errors are numbered from 1; number 0 is
    // the one that opens the box. The timer keeps ticking after the last error, hence the early
    // return.
    UINT timer = SetTimer(NullWnd, 0, 1, [&](HWND, UINT, UINT, std::uint64_t) {
        if (count >= raised) return;
        ++count;
        throw Exception("Fehler " + IntToStr(Longint(count)));
    });
    Backend().OnIdle = [&]() {
        if (count < raised) return false; // time runs on, the box stays open
        TForm* active = Screen()->ActiveForm();
        if (!active || active == Form) return false;
        System().InjectKey(VK_RETURN, true);
        System().InjectKey(VK_RETURN, false);
        return true;
    };
    Application()->HandleException(Exception("Fehler 0"));
    // The callback refers to the local count, so the timer has to go before the test can end,
    // which the ASSERT below may do early.
    KillTimer(NullWnd, timer);
    ASSERT_EQ(count, raised);

    const TRingLog<String>& log = Application()->ErrorLog();
    EXPECT_EQ(log.size(), TApplication::LogCapacity) << "bounded";
    EXPECT_EQ(log.Total(), raised + 1);
    EXPECT_EQ(log.back(), "Fehler " + IntToStr(Longint(raised))) << "the newest kept";
    // The log holds the last LogCapacity numbers. With a capacity of 10, raised would be 37 and
    // the numbers kept 28 to 37.
    EXPECT_EQ(log.front(), "Fehler " + IntToStr(Longint(raised - TApplication::LogCapacity + 1)));
    ASSERT_EQ(errorsSeen.size(), raised + 1) << "the observer saw every error";
    for (std::size_t i = 0; i <= raised; ++i)
        ASSERT_EQ(errorsSeen[i], "Fehler " + IntToStr(Longint(i))) << "in order";
    ASSERT_EQ(boxesSeen.size(), 1u) << "one box for the storm";
    EXPECT_TRUE(boxesSeen[0].Error);
    EXPECT_EQ(boxesSeen[0].Text, "Fehler 0");

    // Writes twice the capacity, so the log must drop entries while the observer still gets each
    // one, on top of the one box from before.
    for (std::size_t i = 0; i < 2 * TApplication::LogCapacity; ++i)
        Application()->LogShownMessage("Demo", "Meldung " + IntToStr(Longint(i)));
    EXPECT_EQ(Application()->ShownMessages().size(), TApplication::LogCapacity) << "bounded";
    EXPECT_EQ(boxesSeen.size(), 1 + 2 * TApplication::LogCapacity);
    EXPECT_FALSE(boxesSeen.back().Error) << "a plain message";
    EXPECT_EQ(Application()->ShownMessages().back().Text,
              "Meldung " + IntToStr(Longint(2 * TApplication::LogCapacity - 1)));
}

TEST_F(ApplicationTest, ShowMessageHasTheTitle) {
    Application()->SetTitle("VARUZEV");
    AnswerBoxes(Form);
    ShowMessage("Hallo Welt");
    ASSERT_EQ(Application()->ShownMessages().size(), 1u);
    EXPECT_EQ(Application()->ShownMessages()[0].Caption, "VARUZEV");
    EXPECT_EQ(Answered(), 1);
}

TEST_F(ApplicationTest, AMessageBoxIsWideEnoughForItsCaption) {
    // The caption shows whole and centred in the bar beside the system-menu box: the white
    // text leaves a margin on both sides of the title area.
    const char* captions[] = {"QxTools V 1.0f Demo", "Ein recht langer Titel f\xfcr eine Box", "X"};
    for (const char* caption : captions) {
        // The -1 stays if the hook never meets the box, and then the checks below fail.
        int leftGap = -1, rightGap = -1;
        Backend().OnIdle = [&]() {
            TForm* box = Screen()->ActiveForm();
            if (!box || box == Form) return false;
            // The pixels are read from the composed screen, so composing has to come first.
            System().Compose();
            const TRect r = GetWindowRect(box->Handle());
            const int left = r.Left + 4 + 19, right = r.Right - 4; // the title area
            // Both start just outside the title area, on the opposite sides, so that the first
            // matching pixel sets them both.
            int first = right, last = left - 1;
            for (int y = r.Top + 4; y < r.Top + 22; ++y)
                for (int x = left; x < right; ++x)
                    if (System().Screen().GetPixel(x, y) == ColorToPixel(clCaptionText)) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            leftGap = first - left;
            // For an area from 23 up to but not including 96 with text from 40 to 78, both gaps
            // are 17.
            rightGap = right - 1 - last;
            System().InjectKey(VK_RETURN, true);
            System().InjectKey(VK_RETURN, false);
            return true;
        };
        MessageBox("Kaputt", caption, MB_OK | MB_ICONSTOP);
        // The hook refers to variables of this pass, so it is taken away before they go out of
        // scope.
        Backend().OnIdle = nullptr;
        EXPECT_GE(leftGap, 4) << caption;
        EXPECT_GE(rightGap, 4) << caption;
        // One pixel of difference is allowed, because an odd remainder cannot be halved evenly.
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << caption << ": centred";
    }
}

TEST_F(ApplicationTest, HintAfterThePauseHiddenOnClick) {
    Button->SetHint("Knopf");
    Button->SetShowHint(true);
    TPoint p = Button->ClientToScreen({10, 10});
    System().InjectMouseMove(p);
    Pump();
    // Stops 10 ms short of the pause; the 20 ms further down then end 10 ms past it.
    Backend().RunFor(TApplication::DefaultHintPause - 10);
    EXPECT_FALSE(Application()->HintShowing()) << "not before the pause";
    Backend().RunFor(20);
    ASSERT_TRUE(Application()->HintShowing());
    System().Compose();
    TRect r = GetWindowRect(Application()->HintWindow()->Handle());
    EXPECT_GT(r.Top, p.Y) << "below the cursor";
    EXPECT_EQ(System().Screen().GetPixel(r.Left, r.Top), 0x000000u) << "border";
    // Right and Bottom are exclusive, so -2 is one pixel inside the last column and row, clear of
    // the border.
    EXPECT_EQ(System().Screen().GetPixel(r.Right - 2, r.Bottom - 2), 0xFFFF80u) << "background";
    Click(p);
    EXPECT_FALSE(Application()->HintShowing()) << "hidden on a click";
}

TEST_F(ApplicationTest, HintHidesAfterAWhileAndNeverWithoutText) {
    Button->SetShowHint(true);
    System().InjectMouseMove(Button->ClientToScreen({10, 10}));
    Pump();
    Backend().RunFor(2000);
    EXPECT_FALSE(Application()->HintShowing()) << "empty hint";
    Button->SetHint("Knopf");
    // Leaves the button and comes back to another point, so that the pause starts afresh now that
    // there is a text.
    System().InjectMouseMove(Form->ClientToScreen({150, 120}));
    System().InjectMouseMove(Button->ClientToScreen({11, 10}));
    Pump();
    Backend().RunFor(TApplication::DefaultHintPause + 10);
    EXPECT_TRUE(Application()->HintShowing());
    // The hint came up shortly before the end of the previous run, so its own time ends within
    // this one.
    Backend().RunFor(TApplication::DefaultHintHidePause);
    EXPECT_FALSE(Application()->HintShowing()) << "hidden after HintHidePause";
}

} // namespace
} // namespace qx::test
