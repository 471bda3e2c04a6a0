#pragma once

#include "app/Script.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace qx {
class TComponent;
class TForm;
} // namespace qx

namespace qx::script {

class ScriptBackend;

// The program the driver runs: creates its forms, runs Application()->Run() and returns the
// exit code, as a program's main does.
using ProgramMain = std::function<int()>;

// Runs a parsed script against a program on the headless screen. The commands after `start`
// run whenever the program waits with nothing to do; the log (UTF-8, one line per event, each
// starting with the virtual time in ms) goes to `log`, failures of commands to `err`.
class ScriptDriver {
public:
    // Exit codes of the driver itself.
    static constexpr int ExitCommandFailed = 1;
    static constexpr int ExitProgramFailed = 1;
    // Polls of the queue without a wait after which the driver takes its turn anyway, so that
    // a program that never waits still follows the script.
    static constexpr int BusyPollLimit = 10000;
    // Turns after the close request, while the program still runs, before it is stopped.
    static constexpr int CloseTurnLimit = 1000;

    ScriptDriver(const Script& script, std::ostream& log, std::ostream& err);
    ~ScriptDriver() = default;
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // The program's exit code when it ended by itself, 0 when the script ended first and the
    // driver closed the program, ExitCommandFailed when a command failed.
    int Run(const ProgramMain& program);

private:
    // The driver's turn while the program waits (busy: while it polls without waiting).
    bool Turn(bool busy);
    void Execute(const Command& c);
    bool WaitGoesOn(bool busy);
    void CloseProgram();
    void Dump();
    void DumpComponent(const TComponent* c, const TForm* form, int ownerLevel);
    void Log(const std::string& utf8);

    const Script& FScript;
    std::ostream& FLog;
    std::ostream& FErr;
    ScriptBackend* FBackend = nullptr;
    std::size_t FNext = 0;
    std::optional<std::uint64_t> FWaitUntil;
    bool FInTurn = false;
    bool FFailed = false;
    bool FScriptEnded = false;
    int FCloseTurns = 0;
};

// Quotes text for the log: in double quotes, with \" \\ and control characters escaped.
std::string QuoteForLog(const std::string& utf8);

} // namespace qx::script
