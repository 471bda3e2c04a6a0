#pragma once

#include "app/Driver.h"

#include <iosfwd>

namespace qx::script {

// Exit code for a command line or script the driver refuses before anything runs.
inline constexpr int ExitBadScript = 2;

// The driver's main: `varuzev-script SCRIPT`. Parses the whole script, then runs it against
// `program`; the log goes to `log`, refusals and failures to `err`.
int DriverMain(int argc, const char* const* argv, const ProgramMain& program, std::ostream& log,
               std::ostream& err);

} // namespace qx::script
