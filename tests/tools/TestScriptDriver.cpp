/*
 * Runs whole scripts against a program inside the test process and checks the log, the error text
 * and the exit code. RunText parses a script, hands it with a program function to a ScriptDriver
 * and collects the three results; the program is the default test program, a form built with
 * OneForm, or a hand-written loop for the awkward cases. Times in the log are virtual milliseconds
 * that advance through the script's wait commands, so the expected lines are exact. The last tests
 * cover the command line, first through DriverMain and then through the built executable.
 */
#include "app/Driver.h"
#include "app/DriverMain.h"
#include "app/Program.h"
#include "app/SoundLog.h"

#include "backends/headless/RecordingAudio.h"
#include "gfx/Png.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/Timer.h"
#include "win/Sound.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qx::script {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Log takes the timed lines and the dumps, Err the driver's complaints. Code starts at -1, so a
// result that was never filled in does not look like success.
struct RunResult {
    int Code = -1;
    std::string Log;
    std::string Err;
};

// The script and both streams are declared before the driver and so outlive it. A script with a
// syntax error throws ScriptError out of this function instead of giving a result.
RunResult RunText(const std::string& text, const ProgramMain& program = QxProgramMain) {
    Script s = ParseScript(text, "t.txt", QX_TEST_DATA);
    std::ostringstream log, err;
    ScriptDriver driver(s, log, err);
    RunResult r;
    r.Code = driver.Run(program);
    r.Log = log.str();
    r.Err = err.str();
    return r;
}

// Only builds the path; the file comes into being when a shot or the test itself writes it.
std::string TempFile(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}

// The test program's layout: the form at 100,80 with a 320 x 200 client area, the toggle
// control at 20,20 (100 x 30) and the key echo at 20,70 of it, under a 4-pixel frame and a
// 19-pixel caption.
constexpr TPoint ToggleCentre{174, 138};
constexpr TPoint EchoCentre{204, 185};
// Inside the client area, which starts at 104,103, but left of the controls, which start at x =
// 124.
constexpr TPoint FormBackground{110, 200};

// A program of a single form that the test fills in.
ProgramMain OneForm(std::function<void(TForm*)> setup, int exitCode = 0) {
    // Captures setup by value, so the program can run after OneForm has returned. Whatever setup
    // itself captured by reference must still live while the script runs.
    return [setup, exitCode] {
        TForm* f = nullptr;
        Application()->CreateForm(f);
        f->SetName("Main");
        f->SetBounds(10, 10, 200, 150);
        // Called after the name and bounds are set and before the message loop, so a test can
        // override them and attach handlers before the first message is handled.
        setup(f);
        Application()->Run();
        return exitCode;
    };
}

TEST(ScriptDriver, DumpShowsTheFormAndItsControlsInScreenCoordinates) {
    RunResult r = RunText("clock 10:00:00\nstart\ndump\n");
    // The form's size is the client area plus frame and caption: 320 + 2 * 4 = 328 and 200 + 19 +
    // 2 * 4 = 227. The client area starts at 104,103, which puts the toggle at 20,20 of it on
    // 124,123. The timer has no place on the screen and is listed without one. The clock command
    // fixes the label's text.
    EXPECT_EQ(r.Log, "TestForm: TTestForm 100,80 328x227 \"Testprogramm\"\n"
                     "  Toggle: TToggleButton 124,123 100x30 \"Umschalten\"\n"
                     "  Echo: TKeyEcho 124,173 160x24 \"\"\n"
                     "  Clock: TClockLabel 304,123 80x20 \"10:00:00\"\n"
                     "  ClockTimer: TTimer\n"
                     "0 exit 0\n");
    EXPECT_EQ(r.Code, 0) << r.Err;
}

TEST(ScriptDriver, ClickTogglesTheColourAndRightClickDoesNot) {
    std::string before = TempFile("before.png"), after = TempFile("after.png"),
                right = TempFile("right.png");
    // The three shots share one run, so each shows the state the previous commands left. The point
    // 174,138 is the toggle's middle: 124 + 100 / 2 and 123 + 30 / 2.
    RunResult r = RunText("screen 640 480\nstart\nshot " + before + "\nclick 174 138\nshot " +
                          after + "\nclick 174 138 right\nshot " + right + "\n");
    // The pictures below are only worth reading after a run in which each shot was written.
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Log,
              "0 shot " + before + "\n0 shot " + after + "\n0 shot " + right + "\n0 exit 0\n");
    Surface s0 = ReadPng(before), s1 = ReadPng(after), s2 = ReadPng(right);
    ASSERT_EQ(s0.Width(), 640) << "the screen size of the script";
    ASSERT_EQ(s0.Height(), 480);
    EXPECT_EQ(s0.GetPixel(ToggleCentre.X, ToggleCentre.Y), MakePixel(255, 0, 0)) << "red at first";
    EXPECT_EQ(s1.GetPixel(ToggleCentre.X, ToggleCentre.Y), MakePixel(0, 255, 0))
        << "lime after a click";
    EXPECT_EQ(s2.GetPixel(ToggleCentre.X, ToggleCentre.Y), MakePixel(0, 255, 0))
        << "a right click is no click";
    // Compares shot with shot, not with a fixed colour, so the test does not depend on the form's
    // background colour.
    EXPECT_EQ(s1.GetPixel(FormBackground.X, FormBackground.Y),
              s0.GetPixel(FormBackground.X, FormBackground.Y))
        << "the form around it stays";
}

TEST(ScriptDriver, DoubleClickLogsTheMessageBoxWithItsVirtualTime) {
    // The box opens at 250 and is dumped at 350; Enter closes it then, and the second dump at 400
    // must not show it. The script goes on while the box is open, although the program is still
    // inside the call that shows it.
    RunResult r = RunText("start\nwait 250\ndblclick 174 138\nwait 100\ndump\nkey Enter\n"
                          "wait 50\ndump\n");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_THAT(r.Log, HasSubstr("250 message \"Doppelklick auf „Umschalten“\"\n"));
    EXPECT_THAT(r.Log, HasSubstr("(no name): TForm 399,332 225x104 \"Testprogramm\"\n"
                                 "  (no name): TCustomControl 474,395 75x25 \"OK\"\n"))
        << "the box is open and dumped";
    // The first and last place are the same only if the text occurs once.
    auto first = r.Log.find("(no name): TForm"), last = r.Log.rfind("(no name): TForm");
    EXPECT_EQ(first, last) << "Enter closed the box before the second dump";
    EXPECT_THAT(r.Log, HasSubstr("400 exit 0\n"));
}

TEST(ScriptDriver, WaitRunsTheTimersOnTheWay) {
    // The dumps fall at 999, 1000 and 4000 ms, just before the first tick, exactly on it and after
    // three more.
    RunResult r = RunText("clock 10:00:00\nstart\nwait 999\ndump\nwait 1\ndump\nwait 3000\ndump\n");
    ASSERT_EQ(r.Code, 0) << r.Err;
    auto clockLines = [&] {
        std::vector<std::string> lines;
        std::istringstream in(r.Log);
        // Collects the clock's line from each dump. The colon in the search text keeps the
        // ClockTimer lines out.
        for (std::string l; std::getline(in, l);)
            if (l.find("Clock: ") != std::string::npos) lines.push_back(l);
        return lines;
    }();
    ASSERT_EQ(clockLines.size(), 3u);
    EXPECT_THAT(clockLines[0], HasSubstr("\"10:00:00\"")) << "not yet a second";
    EXPECT_THAT(clockLines[1], HasSubstr("\"10:00:01\"")) << "the timer at 1000 ms";
    EXPECT_THAT(clockLines[2], HasSubstr("\"10:00:04\"")) << "every tick on the way";
    EXPECT_THAT(r.Log, HasSubstr("4000 exit 0\n"));
}

// Here the program ends by itself, so its own exit code 3 becomes the result. The dump and the
// second wait are dropped, which leaves the time at 250.
TEST(ScriptDriver, AltF4EndsTheProgramAndNoFurtherCommandRuns) {
    RunResult r =
        RunText("start\nwait 250\nkey Alt+F4\ndump\nwait 1000\n", OneForm([](TForm*) {}, 3));
    EXPECT_EQ(r.Log, "250 exit 3\n") << "no dump after the end";
    EXPECT_EQ(r.Code, 3) << "the program's exit code";
}

// The counterpart to the test above: the script runs out first and the driver closes the form. The
// log still shows the program's own code 3, but the run counts as a success and gives 0.
TEST(ScriptDriver, ScriptEndClosesTheProgramAndExitsZero) {
    bool closed = false;
    RunResult r = RunText(
        "start\nwait 500\n",
        OneForm([&](TForm* f) { f->OnClose = [&](TObject*, TCloseAction&) { closed = true; }; },
                3));
    EXPECT_TRUE(closed) << "closed through its main form";
    EXPECT_EQ(r.Log, "500 exit 3\n");
    EXPECT_EQ(r.Code, 0) << "the driver ended it";
}

TEST(ScriptDriver, KeysAndTypedTextReachTheFocusedControl) {
    // The echo gets Größe!, loses the exclamation mark to Backspace, then gains a capital A from
    // Shift+A and a small b. The x typed after the click goes to the toggle and must not appear in
    // the echo.
    RunResult r = RunText("start\nkey Tab\ntype Größe!\nkey Backspace\nkey Shift+A\nkey b\n"
                          "click 174 138\ntype x\ndump\n");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_THAT(r.Log, HasSubstr("  Echo: TKeyEcho 124,173 160x24 \"GrößeAb\"\n"))
        << "Tab moved the focus from the toggle to the echo; the click moved it back";
}

TEST(ScriptDriver, ErrorBoxesAndSoundsAreLogged) {
    RunResult r = RunText("start\nwait 400\nkey Escape\nwait 100\n", OneForm([](TForm* f) {
                              // The form owns the timer and frees it; the handler only keeps the
                              // pointer.
                              auto* t = new TTimer(f);
                              t->SetInterval(300);
                              t->SetOnTimer([t](TObject*) {
                                  // Switched off before anything else, or the timer would tick
                                  // again while the error box is open and log a second sound and
                                  // error.
                                  t->SetEnabled(false);
                                  LogSound("play WALK.WAV");
                                  // Leaves the handler as an exception, which the application
                                  // shows as an error box. It opens at 300, Escape closes it at
                                  // 400 and the last wait ends at 500.
                                  throw EStringListError(LoadStr(SListIndexError));
                              });
                          }));
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Log, "300 play WALK.WAV\n"
                     "300 error \"Listenindex außerhalb des zulässigen Bereichs\"\n"
                     "500 exit 0\n");
}

TEST(ScriptDriver, EveryLineReachesTheLogWhileTheProgramKeepsOnlyTheLatest) {
    // More sounds than the recorder keeps, then more boxes than the application keeps, each
    // from a timer of 1 ms; every one must be in the log, in order.
    constexpr int sounds = int(RecordingAudio::RecordCapacity) + 100;
    // More boxes than the application's own list holds, so reading that list only at the end would
    // lose the first 50.
    constexpr int boxes = int(TApplication::LogCapacity) + 50;
    // One sound per millisecond needs as many milliseconds as there are sounds; the 10 extra leave
    // time for the first box to open. Each round after that closes one box and lets the timer open
    // the next.
    std::string script = "start\nwait " + std::to_string(sounds + 10) + "\n";
    for (int i = 0; i < boxes; ++i)
        script += "wait 2\nkey Enter\n";
    std::size_t keptMessages = 0;
    RunResult r = RunText(script, OneForm([&](TForm* f) {
                              auto* t = new TTimer(f);
                              t->SetInterval(1);
                              // The counters are shared because the handler runs long after this
                              // setup function has returned; references to its locals would
                              // dangle.
                              auto played = std::make_shared<int>(0);
                              auto shown = std::make_shared<int>(0);
                              auto inBox = std::make_shared<bool>(false);
                              t->SetOnTimer([=, &keptMessages](TObject*) {
                                  // The timer goes on ticking while a box is open, and without
                                  // this check each tick would open another box on top of it.
                                  if (*inBox) return;
                                  if (*played < sounds) {
                                      sndPlaySound("SystemAsterisk", SND_ASYNC);
                                      ++*played;
                                      return;
                                  }
                                  if (*shown == boxes) return;
                                  *inBox = true;
                                  // Returns only when the box is closed, so the flag covers the
                                  // box's whole life. The number is raised first, so the texts
                                  // count from 1.
                                  ShowMessage("Meldung " + IntToStr(++*shown));
                                  *inBox = false;
                                  // Read inside the program, while its application is running; the
                                  // value after the last box is the one that stays.
                                  keptMessages = Application()->ShownMessages().size();
                              });
                          }));
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(keptMessages, TApplication::LogCapacity) << "the application kept only the latest";
    std::istringstream lines(r.Log);
    std::string line;
    int soundLines = 0, boxLines = 0;
    while (std::getline(lines, line)) {
        if (line.find(" sound \"SystemAsterisk\" ASYNC system SystemAsterisk") !=
            std::string::npos) {
            ++soundLines;
        } else if (line.find(" message \"Meldung ") != std::string::npos) {
            // Raises the count and expects that number in the line, which checks order and
            // completeness together. The closing quote keeps Meldung 1 from matching Meldung 10.
            ASSERT_THAT(line, HasSubstr("\"Meldung " + std::to_string(++boxLines) + "\""))
                << "in order";
        }
    }
    EXPECT_EQ(soundLines, sounds) << "every sound";
    EXPECT_EQ(boxLines, boxes) << "every box";
}

TEST(ScriptDriver, SetupCommandsReachTheProgram) {
    // Filled in by the setup function inside the running program, so they show what the program
    // sees and not what the parser stored.
    std::string drive, time;
    int limit = 0;
    // Noted before the run, since the drive command changes a table that belongs to the whole
    // process and would otherwise leak into later tests.
    std::string oldDrive = DriveRoot('C');
    RunResult r =
        RunText("drive scripts\nclock 23:59:58\ntimers 5\nstart\nwait 1500\n", OneForm([&](TForm*) {
                    drive = DriveRoot('C');
                    limit = WindowSystem::Get().TimerLimit();
                    // Read before the wait begins, so the time is still exactly the one from the
                    // clock command.
                    TimeOfDay t = GetLocalTime();
                    time = AnsiToUtf8(TimeToStr(t.Hour, t.Minute, t.Second));
                }));
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(std::filesystem::path(drive),
              (std::filesystem::path(QX_TEST_DATA) / "scripts").lexically_normal());
    EXPECT_EQ(limit, 5);
    EXPECT_EQ(time, "23:59:58");
    EXPECT_EQ(DriveRoot('C'), oldDrive) << "the drive table is as it was after the run";
}

TEST(ScriptDriver, AFailingCommandStopsTheScriptAndClosesTheProgram) {
    RunResult r = RunText("start\nwait 20\nshot /no/such/folder/x.png\ndump\n");
    // The driver's code for a failed command wins over the program's own 0, which still appears in
    // the log because the program is closed in the normal way.
    EXPECT_EQ(r.Code, ScriptDriver::ExitCommandFailed);
    EXPECT_THAT(r.Err, HasSubstr("t.txt:3: ")) << r.Err;
    EXPECT_EQ(r.Log, "20 exit 0\n") << "no dump after the failure";
}

TEST(ScriptDriver, AProgramThatNeverWaitsStillFollowsTheScript) {
    // Posts itself a message before each one it handles: the queue is never empty.
    ProgramMain busy = [] {
        TForm* f = nullptr;
        Application()->CreateForm(f);
        f->SetName("Busy");
        // Shown by hand, because this program runs its own loop in place of Application()->Run().
        f->Show();
        while (!Application()->Terminated()) {
            // Posted before each HandleMessage, so there is always a message to fetch. A driver
            // that moved the script on only when the program went idle would never get past the
            // wait.
            PostMessage(f->Handle(), WM_NULL);
            Application()->HandleMessage();
        }
        return 0;
    };
    RunResult r = RunText("start\nwait 5000\ndump\n", busy);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_THAT(r.Log, HasSubstr("Busy: TForm"));
    EXPECT_THAT(r.Log, HasSubstr("5000 exit 0\n")) << "the wait ended with its time passed";
}

TEST(ScriptDriver, AProgramThatWillNotEndIsStopped) {
    // The return type is spelled out because the body never returns; without it the lambda would
    // be void and would not fit a program that gives an int.
    ProgramMain stubborn = []() -> int {
        TForm* f = nullptr;
        Application()->CreateForm(f);
        // Refuses the close that the driver asks for at the end of the script. Together with the
        // endless loop this leaves the program no way to end by itself.
        f->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
        f->Show();
        for (;;)
            Application()->HandleMessage(); // ignores Terminate
    };
    RunResult r = RunText("start\nwait 10\n", stubborn);
    EXPECT_EQ(r.Code, ScriptDriver::ExitProgramFailed);
    EXPECT_THAT(r.Err, HasSubstr("does not end"));
}

TEST(ScriptDriver, AProgramThatFailsToStartIsReported) {
    // A limit of 0 leaves no timer for the form's clock, so the program fails while starting and
    // the dump is never reached.
    RunResult r = RunText("timers 0\nstart\ndump\n");
    EXPECT_EQ(r.Code, ScriptDriver::ExitProgramFailed);
    // A search backwards from position 0 can match only there, so this tests how the text begins.
    EXPECT_EQ(r.Err.rfind("the program failed: ", 0), 0u)
        << "the program's error first, not the script's name: " << r.Err;
    EXPECT_THAT(r.Log, Not(HasSubstr("TestForm")));
}

TEST(DriverMain, RefusesABadScriptBeforeAnythingRuns) {
    std::string path = TempFile("bad.txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before DriverMain reads it.
    std::ofstream(path) << "start\nwait 10\nshot a.png\n\n# fine so far\n\nfoo\n";
    bool ran = false;
    const char* argv[] = {"varuzev-script", path.c_str()};
    std::ostringstream log, err;
    int code = DriverMain(
        2, argv,
        [&] {
            ran = true;
            return 0;
        },
        log, err);
    EXPECT_EQ(code, ExitBadScript);
    // The mistake is on the last line, after commands that are valid; the whole file is parsed
    // before the program is called, so none of them has an effect.
    EXPECT_EQ(err.str(), path + ":7: unknown command 'foo'\n");
    EXPECT_FALSE(ran) << "the program never started";
    EXPECT_EQ(log.str(), "");

    // Without a script argument the usage goes to the error stream and the code is that of a bad
    // script.
    const char* none[] = {"varuzev-script"};
    std::ostringstream err2;
    EXPECT_EQ(DriverMain(
                  1, none, [] { return 0; }, log, err2),
              ExitBadScript);
    EXPECT_THAT(err2.str(), HasSubstr("usage:"));
}

// Help that was asked for goes to the log stream with code 0, unlike the usage shown for a missing
// argument.
TEST(DriverMain, HelpShowsTheUsageAndRunsNothing) {
    for (const char* flag : {"--help", "-h"}) {
        const char* argv[] = {"varuzev-script", flag};
        std::ostringstream log, err;
        bool ran = false;
        EXPECT_EQ(DriverMain(
                      2, argv,
                      [&] {
                          ran = true;
                          return 0;
                      },
                      log, err),
                  0)
            << flag;
        EXPECT_THAT(log.str(), HasSubstr("usage: varuzev-script SCRIPT")) << flag;
        EXPECT_EQ(err.str(), "") << flag << " is no error";
        EXPECT_FALSE(ran) << flag;
    }
}

TEST(DriverMain, TheExecutableRunsAScriptFile) {
    std::string cmd = std::string(QX_SCRIPT_EXE) + " " + QX_TEST_DATA + "/scripts/alt-f4.txt";
    // The pipe carries only standard output, so the comparison below covers the log and not the
    // error text.
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    // A read of 0 bytes ends the loop, which happens once the program has closed its output.
    while (std::size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    // Waits for the program to end and gives its status, so it has to come after the output is
    // read.
    int status = pclose(p);
    EXPECT_EQ(out, "250 exit 0\n");
    // The exit code is defined only for a program that ended normally, not for one stopped by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace qx::script
