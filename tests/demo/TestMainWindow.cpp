// The demo's main window, built from its form description on the headless screen.
#include "app/Driver.h"
#include "app/Script.h"
#include "components/QxPanel.h"
#include "components/Qxbibtn.h"
#include "demo/Main.h"
#include "demo/Varuzev.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/ControlCanvas.h"
#include "ui/GroupBox.h"
#include "ui/HintWindow.h"

#include "DemoFixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace qx::test {

namespace {

// Shows the main window at a fixed time of day. The form is reached through frmMain, so there is
// no window to release here.
class MainWindowTest : public DemoTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before the window is shown, so that the clock panel's first tick gives a time known
        // in advance.
        Backend().SetTimeOfDay(10, 0, 0);
        ShowMain();
    }
    // The middle of a control in screen coordinates, as Click and the injected mouse moves want
    // it.
    TPoint Centre(TControl* c) { return c->ClientToScreen({c->Width() / 2, c->Height() / 2}); }
};

// Runs a script against the whole program, from start to end, and returns the driver's log. The
// exit code goes to `code` when the caller asks for it; the driver's error text is not passed on.
// It needs no fixture, as the program sets itself up.
std::string RunScript(const std::string& text, int* code = nullptr) {
    script::Script s = script::ParseScript(text, "t.txt", ".");
    std::ostringstream log, err;
    script::ScriptDriver driver(s, log, err);
    int c = driver.Run(VaruzevMain);
    if (code) *code = c;
    return log.str();
}

} // namespace

TEST_F(MainWindowTest, OpensCentredWithTheStoredGeometry) {
    TRect r = GetWindowRect(frmMain->Handle());
    // Comes to 310,252, the position the script test reads from the dump.
    EXPECT_EQ(r, Bounds((1024 - 404) / 2, (768 - 264) / 2, 404, 264)) << "centred on the screen";
    EXPECT_EQ(frmMain->Caption(), "QxTools V 1.0f Demo");
    struct Place {
        TControl* Control;
        TRect Bounds;
    };
    // The positions are relative to each control's parent, not to the form: QxPanel1 at 12,24 lies
    // inside GroupBox1, which itself starts at 16,8.
    const Place places[] = {{frmMain->btnQxAnim, Bounds(264, 16, 121, 49)},
                            {frmMain->BitBtn1, Bounds(264, 184, 121, 41)},
                            {frmMain->GroupBox1, Bounds(16, 8, 161, 97)},
                            {frmMain->QxPanel1, Bounds(12, 24, 137, 25)},
                            {frmMain->QxPanel2, Bounds(12, 60, 137, 25)},
                            {frmMain->GroupBox2, Bounds(16, 124, 185, 97)},
                            {frmMain->QxBiBtn1, Bounds(8, 32, 89, 50)},
                            {frmMain->btnONOFF, Bounds(112, 32, 57, 49)},
                            {frmMain->btnQxPicClip, Bounds(264, 72, 121, 49)},
                            {frmMain->btnSonstiges, Bounds(264, 128, 121, 49)}};
    for (auto [c, b] : places) {
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->BoundsRect(), b) << c->Name();
    }
    EXPECT_EQ(frmMain->BitBtn1->Caption(), qx::A("&Schließen"));
}

TEST_F(MainWindowTest, PanelsShowTheStoredTextsThenLiveOnes) {
    // Until the first tick the panels still show the texts from the form description.
    EXPECT_EQ(frmMain->QxPanel1->Caption(), "19:52:32");
    EXPECT_EQ(frmMain->QxPanel2->Caption(), "S71 - G81 - U71");
    Backend().RunFor(1000);
    EXPECT_EQ(frmMain->QxPanel1->Caption(), "10:00:01") << "the clock after its first tick";
    // The figures depend on the machine, so only their form is checked. The pattern has to match
    // the whole caption, not just a part.
    EXPECT_THAT(frmMain->QxPanel2->Caption(),
                ::testing::MatchesRegex("S[0-9]+ - G[0-9]+ - U[0-9]+"));
    EXPECT_NE(frmMain->QxPanel2->Caption(), "S71 - G81 - U71")
        << "live figures, not the stored ones";
    Backend().RunFor(1000);
    EXPECT_EQ(frmMain->QxPanel1->Caption(), "10:00:02");
}

TEST_F(MainWindowTest, SecondButtonBlinksWhileOn) {
    TQxBiBtn* b = frmMain->btnONOFF;
    TPoint led = b->ClientToScreen({10, 24}); // inside the LED rectangle (5,5)-(15,44)
    EXPECT_EQ(PixelAtNow(led), ColorToPixel(clMaroon)) << "off: steady dark red";
    Click(Centre(b));
    Pump();
    ASSERT_TRUE(b->Value());
    std::vector<Pixel> seen;
    // Samples at the pace of the blinking, once every 500 ms, so each reading finds the other
    // colour. The light is red in the first half second after the click's pump, so the row starts
    // with red; another LED interval would need another step here.
    for (int i = 0; i < 4; ++i) {
        Backend().RunFor(500);
        seen.push_back(PixelAtNow(led));
    }
    EXPECT_EQ(seen, (std::vector<Pixel>{ColorToPixel(clRed), ColorToPixel(clMaroon),
                                        ColorToPixel(clRed), ColorToPixel(clMaroon)}));
}

TEST_F(MainWindowTest, FirstButtonShowsItsStateCaption) {
    TQxBiBtn* b = frmMain->QxBiBtn1;
    EXPECT_FALSE(b->Value());
    Click(Centre(b));
    Pump();
    EXPECT_TRUE(b->Value());
    Backend().RunFor(1000); // not a double click
    Click(Centre(b));
    Pump();
    EXPECT_FALSE(b->Value());
}

TEST_F(MainWindowTest, TabVisitsOnlyTheBitButtonsInTabOrder) {
    EXPECT_TRUE(frmMain->btnQxAnim->Focused());
    std::vector<TWinControl*> visited;
    // There are four tab stops, so the fifth Tab shows that the round starts over at BitBtn1. The
    // two QxBiBtn buttons must not turn up in the list.
    for (int i = 0; i < 5; ++i) {
        Key(VK_TAB);
        Pump();
        // The focus is read from the window system and mapped back to its control, so the test
        // sees where the keys would really go.
        visited.push_back(TWinControl::FromHandle(GetFocus()));
    }
    // The first tab stop has the focus when the window opens: the first Tab goes on from it.
    std::vector<TWinControl*> expected{frmMain->BitBtn1, frmMain->btnQxPicClip,
                                       frmMain->btnSonstiges, frmMain->btnQxAnim, frmMain->BitBtn1};
    EXPECT_EQ(visited, expected);
}

TEST_F(MainWindowTest, HintsShowForTheSixControlsThatHaveThem) {
    struct Case {
        TControl* Control;
        const char* Hint; // null: none
    };
    // The two controls without a hint come last, right after one that has a hint, so a hint left
    // standing would be noticed.
    const Case cases[] = {{frmMain->btnQxAnim, "Zu QxAnimate"},
                          {frmMain->btnQxPicClip, "Zu QxPicBox"},
                          {frmMain->QxPanel1, "Aktuelle Uhrzeit"},
                          {frmMain->QxPanel2, "Ressourcen-Anzeige"},
                          {frmMain->QxBiBtn1, "QxBiBtn mit 2 Bitmaps und 2 Captions"},
                          {frmMain->btnONOFF, "QxBiBtn mit 2 Bitmaps und LED"},
                          {frmMain->btnSonstiges, nullptr},
                          {frmMain->BitBtn1, nullptr}};
    for (auto [c, hint] : cases) {
        System().InjectMouseMove({5, 5}); // off the window: any hint goes
        Pump();
        // Long enough for the old hint to go, so that each control is tested from a state without
        // one.
        Backend().RunFor(3000);
        System().InjectMouseMove(Centre(c));
        Pump();
        Backend().RunFor(1000);
        if (hint) {
            // Fatal, since the caption below only means something while a hint is showing.
            ASSERT_TRUE(Application()->HintShowing()) << c->Name();
            EXPECT_EQ(Application()->HintWindow()->Caption(), hint) << c->Name();
        } else {
            EXPECT_FALSE(Application()->HintShowing()) << c->Name();
        }
    }
}

TEST(MainWindowScript, AltSEndsTheProgram) {
    // Starts on a value that is not success, so that 0 can only come from the run.
    int code = -1;
    std::string log = RunScript("start\nwait 100\nkey Alt+S\nwait 100\n", &code);
    EXPECT_THAT(log, ::testing::HasSubstr("exit 0"));
    EXPECT_EQ(code, 0);
}

TEST(MainWindowScript, SpaceRightAfterStartOpensTheAnimationWindowAndSpaceClosesIt) {
    // The main window opens with its first tab stop focused, the animation window with its
    // close button; when it closes, the focus is back on the button that opened it.
    std::string log = RunScript("start\nwait 100\nkey Space\nwait 200\ndump\n"
                                "key Space\nwait 200\ndump\n"
                                "key Space\nwait 200\ndump\n");
    // Each dump lists the main window once, so the places where its line begins split the log into
    // the three dumps.
    std::vector<std::size_t> dumps;
    for (std::size_t at = log.find("frmMain: TfrmMain"); at != std::string::npos;
         at = log.find("frmMain: TfrmMain", at + 1))
        dumps.push_back(at);
    // The lambda and the checks below index the dumps 0 to 2, so another count must stop the test.
    ASSERT_EQ(dumps.size(), 3u) << log;
    // Looks for the animation window between one dump's start and the next one's, or the log's end
    // for the last. It relies on the main window's line coming before the animation window's
    // within a dump.
    auto animOpenIn = [&](std::size_t i) {
        std::size_t end = i + 1 < dumps.size() ? dumps[i + 1] : log.size();
        return log.substr(dumps[i], end - dumps[i]).find("frmQxAnim: TfrmQxAnim") !=
               std::string::npos;
    };
    EXPECT_TRUE(animOpenIn(0)) << "Space pressed btnQxAnim";
    EXPECT_FALSE(animOpenIn(1)) << "Space pressed the close button";
    EXPECT_TRUE(animOpenIn(2)) << "the focus came back to btnQxAnim";
}

TEST(MainWindowScript, DumpShowsTheWindowCentred) {
    std::string log = RunScript("start\ndump\n");
    // The dump gives screen positions. For QxPanel1, the form's 310, a frame of 4, the group box's
    // 16 and the panel's 12 make 342; downwards, 252 + 23 + 8 + 24 make 307.
    EXPECT_THAT(log,
                ::testing::HasSubstr("frmMain: TfrmMain 310,252 404x264 \"QxTools V 1.0f Demo\""));
    EXPECT_THAT(log, ::testing::HasSubstr("QxPanel1: TQxPanel 342,307 137x25 \"19:52:32\""));
}

// The 3D label keeps its caption apart from the control text; the dump shows the caption.
TEST(MainWindowScript, DumpShowsTheCaptionOfThe3dLabel) {
    // The click is the centre of btnSonstiges: 310 + 4 + 264 + 60 = 638 and 252 + 23 + 128 + 24 =
    // 427.
    std::string log = RunScript("start\nclick 638 427\nwait 100\ndump\n");
    EXPECT_THAT(log, ::testing::ContainsRegex("Qx3dLabel1: TQx3dLabel [0-9,]+ 257x121 "
                                              "\"Qx3DLabel \xC2\xA9\\^Mvon QxTools\""))
        << log;
}

} // namespace qx::test
