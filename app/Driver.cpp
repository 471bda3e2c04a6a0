#include "app/Driver.h"

#include "app/SoundLog.h"
#include "backends/headless/HeadlessBackend.h"
#include "gfx/Png.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/WinControl.h"
#include "win/Sound.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace qx::script {

namespace {

// The text a control shows: its published Caption where it is a string of the control's own
// (the 3D label keeps its caption apart from the control text), else the control text.
String PublishedCaption(const TControl& control) {
    const TClassInfo* info = control.ClassInfo();
    const TPropInfo* p = info ? info->FindProperty("Caption") : nullptr;
    if (p && p->Kind == TPropKind::String && p->GetString) return p->GetString(control);
    return control.Caption();
}

// Thrown through the program when it does not end after being told to: deliberately no
// std::exception, so that the program's per-message handlers let it pass.
struct ProgramStuck {};

} // namespace

// The headless backend with the driver's turns: OnIdle when the program waits, OnBusy when it
// has polled the queue many times without waiting.
class ScriptBackend : public HeadlessBackend {
public:
    std::function<void()> OnBusy;

    void PollInput() override {
        if (++FPolls < ScriptDriver::BusyPollLimit) return;
        FPolls = 0;
        if (OnBusy) OnBusy();
    }
    void WaitInput(std::optional<std::uint64_t> untilMs) override {
        FPolls = 0;
        HeadlessBackend::WaitInput(untilMs);
    }

private:
    int FPolls = 0;
};

std::string QuoteForLog(const std::string& utf8) {
    std::string r = "\"";
    for (char ch : utf8) {
        unsigned char c = (unsigned char)ch;
        switch (ch) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                r += buf;
            } else {
                r += ch;
            }
        }
    }
    return r + "\"";
}

ScriptDriver::ScriptDriver(const Script& script, std::ostream& log, std::ostream& err)
    : FScript(script), FLog(log), FErr(err) {}

int ScriptDriver::Run(const ProgramMain& program) {
    const std::vector<Command>& cmds = FScript.Commands;
    auto start = std::find_if(cmds.begin(), cmds.end(),
                              [](const Command& c) { return c.Kind == CommandKind::Start; });
    if (start == cmds.end()) return 0; // nothing to run

    auto backend = std::make_unique<ScriptBackend>();
    FBackend = backend.get();
    WindowSystem::Options options;
    std::string oldDrive = DriveCNamed() ? DriveRoot('C') : std::string();
    for (auto it = cmds.begin(); it != start; ++it) {
        switch (it->Kind) {
        case CommandKind::Screen:
            options.ScreenWidth = it->X;
            options.ScreenHeight = it->Y;
            break;
        case CommandKind::Clock: FBackend->SetTimeOfDay(it->Hour, it->Minute, it->Second); break;
        case CommandKind::Drive: SetDriveRoot("C", it->Text); break;
        case CommandKind::Timers: options.TimerLimit = it->Count; break;
        default: break; // the parser lets nothing else through before start
        }
    }
    FNext = std::size_t(start - cmds.begin()) + 1;
    FBackend->OnIdle = [this] { return Turn(false); };
    FBackend->OnBusy = [this] { Turn(true); };

    // Whatever happens, the next run (or test) finds the process as it was.
    const int soundKey = AddSoundLogger([this](const std::string& line) { Log(line); });
    auto cleanup = OnScopeExit([oldDrive, soundKey] {
        SetSoundObserver(nullptr);
        RemoveSoundLogger(soundKey);
        TApplication::Shutdown();
        TScreen::Shutdown();
        if (WindowSystem::Running()) WindowSystem::Shutdown();
        if (oldDrive.empty())
            ResetDriveC(); // back on its default, unnamed
        else
            SetDriveRoot("C", oldDrive);
    });
    // The sound service lives below tools/: its reports come up through an observer.
    SetSoundObserver(
        [](const SoundEvent& e) { LogSound("sound " + AnsiToUtf8(SoundEventText(e))); });

    int code = 0;
    try {
        WindowSystem::Start(std::move(backend), options);
        // Each box as it opens: the application keeps only the latest.
        Application()->SetLogObserver({nullptr, [this](const TShownMessage& m) {
                                           Log(std::string(m.Error ? "error " : "message ") +
                                               QuoteForLog(AnsiToUtf8(m.Text)));
                                       }});
        code = program();
    } catch (const ProgramStuck&) {
        FErr << FScript.Name << ": the program does not end when closed\n";
        code = ExitProgramFailed;
        FFailed = true;
    } catch (const std::exception& e) {
        // The program's own error (a form file and its line, say) comes first: the script is
        // only what was running.
        FErr << "the program failed: " << e.what() << " (running " << FScript.Name << ")\n";
        code = ExitProgramFailed;
        FFailed = true;
    }
    Log("exit " + std::to_string(code));
    FLog.flush();
    if (FFailed) return ExitCommandFailed;
    if (FScriptEnded) return 0;
    return code;
}

bool ScriptDriver::Turn(bool busy) {
    // A command runs no message loop of its own; this only guards against one that would.
    if (FInTurn) return true;
    FInTurn = true;
    auto leave = OnScopeExit([this] { FInTurn = false; });

    if (WaitGoesOn(busy)) return true;
    const std::vector<Command>& cmds = FScript.Commands;
    if (FNext < cmds.size() && !FFailed) {
        const Command& c = cmds[FNext++];
        try {
            Execute(c);
        } catch (const std::exception& e) {
            FErr << FScript.Name << ":" << c.Line << ": " << e.what() << '\n';
            FFailed = true;
        }
        return true;
    }
    CloseProgram();
    return true;
}

bool ScriptDriver::WaitGoesOn(bool busy) {
    if (!FWaitUntil) return false;
    std::uint64_t now = FBackend->NowMs();
    if (now >= *FWaitUntil) {
        FWaitUntil.reset();
        return false;
    }
    // Time runs to the next timer on the way, where the program takes over again. A program
    // that does not wait cannot tell the steps apart: its time jumps to the end of the wait.
    std::uint64_t target = *FWaitUntil;
    auto next = WindowSystem::Get().NextTimerDue();
    if (!busy && next && *next < target) target = *next;
    if (target > now) FBackend->SetNow(target);
    return true;
}

void ScriptDriver::Execute(const Command& c) {
    WindowSystem& ws = WindowSystem::Get();
    TPoint p{c.X, c.Y};
    MouseButton button = c.Right ? MouseButton::Right : MouseButton::Left;
    switch (c.Kind) {
    case CommandKind::Screen:
    case CommandKind::Start: break; // refused by the parser after start
    case CommandKind::Clock: FBackend->SetTimeOfDay(c.Hour, c.Minute, c.Second); break;
    case CommandKind::Drive: SetDriveRoot("C", c.Text); break;
    case CommandKind::Timers: ws.SetTimerLimit(c.Count); break;
    case CommandKind::Wait: FWaitUntil = FBackend->NowMs() + c.Ms; break;
    case CommandKind::Move: ws.InjectMouseMove(p); break;
    case CommandKind::Press:
    case CommandKind::Release:
        ws.InjectMouseMove(p);
        ws.InjectMouseButton(button, c.Kind == CommandKind::Press, p);
        break;
    case CommandKind::Click:
    case CommandKind::DblClick:
        ws.InjectMouseMove(p);
        // Both presses at the same virtual time: well inside the double-click time.
        for (int i = 0; i < (c.Kind == CommandKind::DblClick ? 2 : 1); ++i) {
            ws.InjectMouseButton(button, true, p);
            ws.InjectMouseButton(button, false, p);
        }
        break;
    case CommandKind::Key:
        for (unsigned vk : c.Keys)
            ws.InjectKey(WPARAM(vk), true);
        for (auto it = c.Keys.rbegin(); it != c.Keys.rend(); ++it)
            ws.InjectKey(WPARAM(*it), false);
        break;
    case CommandKind::Type:
        for (char ch : c.Text)
            ws.InjectChar((unsigned char)ch);
        break;
    case CommandKind::Shot:
        ws.Compose();
        WritePng(ws.Screen(), c.Text);
        Log("shot " + c.Text);
        break;
    case CommandKind::Dump: Dump(); break;
    }
}

void ScriptDriver::CloseProgram() {
    if (!FFailed) FScriptEnded = true;
    ++FCloseTurns;
    if (FCloseTurns == 1) {
        TForm* main = Application()->MainForm();
        if (main && main->HandleAllocated())
            PostMessage(main->Handle(), WM_CLOSE);
        else
            Application()->Terminate();
    } else if (FCloseTurns == 2) {
        // The main form would not close (OnCloseQuery, or the program has its own loop).
        Application()->Terminate();
        PostQuitMessage(0);
    } else if (FCloseTurns > CloseTurnLimit) {
        throw ProgramStuck{};
    }
}

void ScriptDriver::Dump() {
    for (TForm* f : Screen()->Forms())
        if (f->Showing()) DumpComponent(f, f, 0);
}

void ScriptDriver::DumpComponent(const TComponent* c, const TForm* form, int ownerLevel) {
    int level = ownerLevel;
    std::string line;
    String name = c->Name();
    line += name.empty() ? std::string("(no name)") : AnsiToUtf8(name);
    line += ": " + AnsiToUtf8(c->ClassName());
    if (c->IsControl()) {
        auto* control = static_cast<const TControl*>(c);
        TPoint at{control->Left(), control->Top()};
        if (control->Parent()) {
            at = control->Parent()->ClientToScreen(at);
            // Nesting by parent, which says more than ownership: a form owns all its controls.
            int depth = 0;
            const TControl* up = control;
            while (up && up != form) {
                up = up->Parent();
                ++depth;
            }
            if (up == form) level = depth;
        }
        line += " " + std::to_string(at.X) + "," + std::to_string(at.Y) + " " +
                std::to_string(control->Width()) + "x" + std::to_string(control->Height()) + " " +
                QuoteForLog(AnsiToUtf8(PublishedCaption(*control)));
    }
    FLog << std::string(std::size_t(2 * level), ' ') << line << '\n';
    for (const TComponent* owned : c->Components())
        // A window owned by this one (a demo window and its main window) is a form of its own.
        if (!dynamic_cast<const TForm*>(owned)) DumpComponent(owned, form, level + 1);
}

void ScriptDriver::Log(const std::string& utf8) {
    std::uint64_t now = FBackend && WindowSystem::Running() ? FBackend->NowMs() : 0;
    FLog << now << ' ' << utf8 << '\n';
    FLog.flush();
}

} // namespace qx::script
