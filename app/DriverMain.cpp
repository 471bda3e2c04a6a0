/*
 * Accepts exactly one non-empty argument, the script's path, and loads the script completely
 * before a driver exists, so a ScriptError returns ExitBadScript without the program having been
 * called.
 */
#include "app/DriverMain.h"

#include <ostream>
#include <string>

namespace qx::script {

int DriverMain(int argc, const char* const* argv, const ProgramMain& program, std::ostream& log,
               std::ostream& err) {
    std::string self = argc > 0 && argv[0] ? argv[0] : "varuzev-script";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        log << "usage: " << self << " SCRIPT\n"
            << "Runs the program on the headless screen with the virtual clock, driven by the\n"
            << "script SCRIPT, and logs what happens (see the README's \"Headless driver\").\n";
        return 0;
    }
    if (argc != 2 || std::string(argv[1]).empty()) {
        err << "usage: " << self << " SCRIPT\n";
        return ExitBadScript;
    }
    Script script;
    try {
        script = LoadScript(argv[1]);
    } catch (const ScriptError& e) {
        err << e.what() << '\n';
        return ExitBadScript;
    }
    // The driver keeps references to the script and both streams, so all three must outlive it.
    ScriptDriver driver(script, log, err);
    return driver.Run(program);
}

} // namespace qx::script
