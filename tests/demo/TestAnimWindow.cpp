// The animation demo window, built from its form description on the headless screen.
#include "app/Driver.h"
#include "app/Script.h"
#include "components/QxAnim.h"
#include "demo/Anim.h"
#include "demo/Main.h"
#include "demo/Varuzev.h"
#include "rtl/Drives.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/CheckBox.h"
#include "ui/Panel.h"
#include "ui/ScrollBar.h"
#include "win/AudioSink.h"

#include "DemoFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace qx::test {

namespace {

// Opens the animation window over the main window before each test and keeps it in Anim, which
// owns it.
class AnimWindowTest : public DemoTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Mapped before the window opens: the walker's sound is looked up as C:\WALK.WAV on this
        // drive.
        SetDriveRoot("C", QX_SOURCE_DIR "/resources/drive");
        ShowMain();
        Anim = ShowWindow<TfrmQxAnim>();
        // Drops whatever sounded during opening, so that a test counts only what it caused itself.
        Backend().Recorder().ClearRecords();
    }
    void TearDown() override {
        // The window goes before the base fixture takes down what it was shown on.
        Anim.reset();
        UiTest::TearDown();
    }
    // The walker's interval after a click on the light.
    Integer ClickLight() {
        // Click takes screen coordinates, so the point inside the light is converted first.
        Click(Anim->QxAnimate2->ClientToScreen({25, 25}));
        Pump();
        // These 600 ms also drive the animations, so a caller must read a frame number after the
        // click, not before it.
        Backend().RunFor(600); // no double click with the next one
        return Anim->QxAnimate1->Interval();
    }
    std::unique_ptr<TfrmQxAnim> Anim;
};

} // namespace

TEST_F(AnimWindowTest, OpensCentredWithTheStoredState) {
    // The division drops the half pixel: (1024 - 643) / 2 is 190 and (768 - 480) / 2 is 144, the
    // same place the script test finds in the dump.
    EXPECT_EQ(GetWindowRect(Anim->Handle()), Bounds((1024 - 643) / 2, (768 - 480) / 2, 643, 480));
    EXPECT_EQ(Anim->ClientWidth(), 635);
    EXPECT_EQ(Anim->ClientHeight(), 453);
    // No time has been run since the window opened, so these are still the stored frames.
    EXPECT_EQ(Anim->QxAnimate1->AktPic(), 4) << "walker";
    EXPECT_EQ(Anim->QxAnimate3->AktPic(), 22) << "dog";
    EXPECT_EQ(Anim->QxAnimate2->AktPic(), 0) << "light green";
    EXPECT_EQ(Anim->panInterval->Caption(), "100");
    EXPECT_EQ(Anim->scrInterval->Position(), 100);
    EXPECT_FALSE(Anim->CheckBox1->Checked());
    EXPECT_EQ(Anim->OKBtn->Caption(), "&Schliessen") << "the stored caption, not the kind's";
    EXPECT_TRUE(Anim->OKBtn->Focused()) << "the first tab stop";
}

TEST_F(AnimWindowTest, MovingTheWindowPlaysNoExtraStep) {
    // Moved over the desktop, the window keeps its pixels: no paint draws the walker's frame
    // again, so its step does not sound again. By code and by the caption, 40 pixels each.
    for (bool byCaption : {false, true}) {
        // Bounded to 20 steps of 100 ms, so a walker that stands still fails the assertion below
        // instead of looping forever.
        for (int i = 0; i < 20 && Anim->QxAnimate1->AktPic() != 3; ++i)
            Backend().RunFor(100);
        ASSERT_EQ(Anim->QxAnimate1->AktPic(), 3) << "the walker just stepped";
        // The step on reaching frame 3 has just sounded; with it cleared, a later record can only
        // come from the move.
        Backend().Recorder().ClearRecords();
        // Read anew in each round, because the first round leaves the window 40 pixels further
        // right.
        const TRect r = GetWindowRect(Anim->Handle());
        if (byCaption) {
            TPoint grip{r.Left + 300, r.Top + 10};
            // Press, moves and release are all injected before the one Pump, so the whole drag is
            // waiting when the messages are handled.
            System().InjectMouseButton(MouseButton::Left, true, grip);
            for (int step = 1; step <= 4; ++step)
                System().InjectMouseMove({grip.X + 10 * step, grip.Y});
            System().InjectMouseButton(MouseButton::Left, false, {grip.X + 40, grip.Y});
            Pump();
        } else {
            for (int step = 1; step <= 4; ++step) {
                // Each position counts from the starting rectangle: 10, 20, 30, 40. Counting from
                // the current place would add up to 100.
                MoveWindow(Anim->Handle(), r.Left + 10 * step, r.Top, r.Width(), r.Height(), true);
                Pump();
            }
        }
        EXPECT_EQ(Anim->Left(), r.Left + 40) << byCaption;
        // Had the walker moved on, a sound could be its regular step, and the empty record below
        // would prove nothing.
        EXPECT_EQ(Anim->QxAnimate1->AktPic(), 3) << "no time passed";
        EXPECT_TRUE(Backend().Recorder().Records().empty()) << byCaption;
    }
}

TEST_F(AnimWindowTest, WalkersFrameKeepsItsRedBorderOnEverySide) {
    // The 172 x 172 frame stretched to 165 x 177: the shrink keeps both edge columns.
    TQxAnimate* walker = Anim->QxAnimate1;
    // The loops below use 165 and 177 as literals, so another size has to stop the test here.
    ASSERT_EQ(walker->Width(), 165);
    ASSERT_EQ(walker->Height(), 177);
    auto at = [&](int x, int y) { return PixelShown(walker, x, y); };
    const Pixel red = ColorToPixel(clRed);
    // Misses are summed so that a wrong border gives one failure with a count, not up to 684 (2 x
    // 177 + 2 x 165). Corners are looked at twice.
    int misses = 0;
    for (int y = 0; y < 177; ++y)
        misses += (at(0, y) != red) + (at(164, y) != red);
    for (int x = 0; x < 165; ++x)
        misses += (at(x, 0) != red) + (at(x, 176) != red);
    EXPECT_EQ(misses, 0) << "border pixels that are not red";
    // Row 88 is the middle of the 177 rows. One pixel further in must no longer be red, which
    // holds the side borders to a width of one pixel.
    EXPECT_NE(at(1, 88), red) << "inside the left border";
    EXPECT_NE(at(163, 88), red) << "inside the right border";
}

TEST_F(AnimWindowTest, WalkerPlaysItsStepAtFramesThreeAndEight) {
    // From frame 4 at 100 ms a frame, frame 8 comes after four steps and frame 3 five steps later
    // (9, 0, 1, 2, 3). The next frame 8 would need fourteen steps, so 1000 ms hold exactly two
    // sounds.
    Backend().RunFor(1000);
    std::vector<std::pair<std::string, std::uint64_t>> plays;
    // The name keeps the spelling the caller used, and the differing case tells which of the two
    // ways of playing made the sound.
    for (const SoundEvent& e : Backend().Recorder().Records())
        if (e.Source == SoundSource::File) plays.push_back({e.Name, e.StartMs});
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].first, "walk.WAV") << "frame 8, through Play";
    EXPECT_EQ(plays[1].first, "Walk.WAV") << "frame 3, through PlayWAV";
    EXPECT_EQ(plays[1].second - plays[0].second, 500u) << "five frames of 100 ms apart";
    // What carries the file that was found, unlike Name, so it is the same for both spellings.
    for (const SoundEvent& e : Backend().Recorder().Records())
        EXPECT_EQ(e.What, "C:\\WALK.WAV") << "both spellings find the one file";
}

TEST_F(AnimWindowTest, LightClicksSetTheWalkersSpeed) {
    std::vector<Integer> intervals;
    for (int i = 0; i < 4; ++i)
        intervals.push_back(ClickLight());
    // The light goes green, yellow, red, yellow, green: slow at 500, stopped at 0, slow again,
    // then back to the scroll bar's 100.
    EXPECT_EQ(intervals, (std::vector<Integer>{500, 0, 500, 100}));
    EXPECT_EQ(Anim->QxAnimate2->AktPic(), 0) << "four clicks: green again";
    EXPECT_EQ(Anim->QxAnimate3->Interval(), 100) << "the light never touches the dog";
}

TEST_F(AnimWindowTest, ScrollBarSetsTheDogAtOnceAndTheWalkerOnlyUnderGreen) {
    // The walker takes the bar's value only while the light is green; under another light the
    // value waits until green returns. The dog takes it at once.
    Anim->scrInterval->SetPosition(300);
    EXPECT_EQ(Anim->panInterval->Caption(), "300");
    EXPECT_EQ(Anim->QxAnimate3->Interval(), 300);
    EXPECT_EQ(Anim->QxAnimate1->Interval(), 300) << "green: the walker follows";
    ClickLight(); // yellow
    Anim->scrInterval->SetPosition(700);
    EXPECT_EQ(Anim->QxAnimate3->Interval(), 700);
    EXPECT_EQ(Anim->QxAnimate1->Interval(), 500) << "yellow: the walker stays slow";
    ClickLight(); // red
    ClickLight(); // yellow
    ClickLight(); // green
    EXPECT_EQ(Anim->QxAnimate1->Interval(), 700) << "green again: the scroll bar's value";
    Anim->scrInterval->SetPosition(0);
    EXPECT_EQ(Anim->panInterval->Caption(), "0");
    // Read after the interval became 0. At the earlier 700 ms, the 1000 ms below would have
    // brought at least one step.
    Integer walker = Anim->QxAnimate1->AktPic(), dog = Anim->QxAnimate3->AktPic();
    Backend().RunFor(1000);
    EXPECT_EQ(Anim->QxAnimate1->AktPic(), walker) << "0 stops the walker";
    EXPECT_EQ(Anim->QxAnimate3->AktPic(), dog) << "and the dog";
}

TEST_F(AnimWindowTest, CheckBoxReversesBoth) {
    Click(Anim->CheckBox1->ClientToScreen({6, 12}));
    Pump();
    ASSERT_TRUE(Anim->CheckBox1->Checked());
    EXPECT_TRUE(Anim->QxAnimate1->ReversePlay());
    EXPECT_TRUE(Anim->QxAnimate3->ReversePlay());
    // Read after the click, with one interval of 100 ms run afterwards, so exactly one step lies
    // between the two readings. The window opens on frame 4, so the expected frame is 3; the
    // subtraction makes no allowance for wrapping below 0.
    Integer walker = Anim->QxAnimate1->AktPic();
    Backend().RunFor(100);
    EXPECT_EQ(Anim->QxAnimate1->AktPic(), walker - 1) << "a step backwards";
    // Keeps the second click on the check box from counting as a double click.
    Backend().RunFor(600);
    Click(Anim->CheckBox1->ClientToScreen({6, 12}));
    Pump();
    EXPECT_FALSE(Anim->QxAnimate1->ReversePlay());
    EXPECT_FALSE(Anim->QxAnimate3->ReversePlay());
}

TEST_F(AnimWindowTest, CloseButtonClosesTheWindow) {
    bool closed = false;
    // Closing hides the window but does not delete it; Anim still owns the object, so Visible can
    // be asked afterwards.
    Anim->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    Click(Anim->OKBtn->ClientToScreen({40, 13}));
    Pump();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Anim->Visible());
}

} // namespace qx::test

namespace qx::test {

// Runs the whole program instead of the fixture. The click is the button's centre: 578 + 60 = 638
// and 291 + 24 = 315. The wait of 1000 ms is long enough for both of the walker's sounds.
TEST(AnimWindowScript, OpensFromTheMainWindowAndLogsTheSteps) {
    // The main window's first button at 578,291 (121 x 49); the window opens modally.
    script::Script s = script::ParseScript(
        "start\nclick 638 315\nwait 1000\ndump\nkey Alt+S\nkey Alt+S\n", "t.txt", ".");
    std::ostringstream log, err;
    script::ScriptDriver driver(s, log, err);
    // Run gives back the program's exit code; the driver's error text is printed only when that is
    // not 0.
    EXPECT_EQ(driver.Run(VaruzevMain), 0) << err.str();
    std::string text = log.str();
    EXPECT_NE(text.find("frmQxAnim: TfrmQxAnim 190,144 643x480 \"QxAnimate DEMO\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" sound \"walk.WAV\" ASYNC file C:\\WALK.WAV"), std::string::npos) << text;
    EXPECT_NE(text.find(" sound \"Walk.WAV\" ASYNC file C:\\WALK.WAV"), std::string::npos) << text;
    EXPECT_NE(text.find("exit 0"), std::string::npos)
        << "Alt+S closes the demo window, then the program";
}

} // namespace qx::test
