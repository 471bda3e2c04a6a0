#pragma once

// A program's start-up, the same for every program on QxTools:
//
//   int main(int argc, char** argv) { return qx::RunProgram(argc, argv, MyProgramMain); }
//
// or QX_PROGRAM_MAIN(MyProgramMain). `program` registers its classes, creates its forms, runs
// Application()->Run() and returns the exit code. Without arguments it runs on the desktop
// (the SDL backend); with `--script FILE` the same program runs headless on the virtual
// screen and clock, driven by the script, with the driver's log on standard output, so that
// every program can be tested, dumped and screenshot as the demo is.

#include <functional>

namespace qx {

// Exit codes of the start-up itself, besides the program's own.
inline constexpr int ExitNoDisplay = 1;   // no desktop to show the program on
inline constexpr int ExitStartFailed = 1; // the program threw before it ran (a broken form)
inline constexpr int ExitUsage = 2;       // a command line the start-up does not take

int RunProgram(int argc, const char* const* argv, const std::function<int()>& program);

} // namespace qx

#define QX_PROGRAM_MAIN(program)                                                                   \
    int main(int argc, char** argv) {                                                              \
        return ::qx::RunProgram(argc, argv, program);                                              \
    }
