/*
 * Picks one of two ways to run the same program callback. Without arguments it opens a desktop
 * backend, gives it to a session object that keeps the window system up, and calls the program
 * inside that session. With --script FILE it hands over to the headless driver, which starts a
 * backend of its own.
 */
#include "app/RunProgram.h"

#include "app/DriverMain.h"
#include "backends/sdl/Desktop.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace qx {

namespace {

std::string ProgramName(int argc, const char* const* argv) {
    std::string_view path = argc > 0 && argv[0] ? argv[0] : "program";
    // Keeps what follows the last slash: "/opt/bin/demo" gives "demo", and a path without a slash
    // stays whole.
    if (auto slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    return std::string(path);
}

void Usage(std::ostream& out, const std::string& name) {
    out << "usage: " << name << "              run on the desktop\n"
        << "       " << name << " --script FILE  run headless, driven by the script FILE\n";
}

// The framework's singletons go with the window system, whatever ended the program.
struct DesktopSession {
    explicit DesktopSession(std::unique_ptr<Backend> backend) {
        WindowSystem::Start(std::move(backend));
    }
    ~DesktopSession() {
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
};

int RunOnDesktop(const std::string& name, const std::function<int()>& program) {
    std::unique_ptr<Backend> backend;
    try {
        backend = OpenDesktop();
    } catch (const Exception& e) {
        std::cerr << name << ": " << e.what() << "; to run it without a display: " << name
                  << " --script FILE\n";
        return ExitNoDisplay;
    }
    // Made only once a backend is open, so a failed OpenDesktop has nothing to shut down. It lives
    // outside the try block, so the teardown comes after the handlers below have run.
    DesktopSession session(std::move(backend));
    try {
        return program();
    } catch (const Exception& e) {
        // Raised before the message loop ran, such as by a broken form description: the window
        // was never made, so there is no error box to show it in.
        std::cerr << name << ": " << e.what() << '\n';
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << '\n';
    }
    return ExitStartFailed;
}

} // namespace

int RunProgram(int argc, const char* const* argv, const std::function<int()>& program) {
    const std::string name = ProgramName(argc, argv);
    if (argc == 1) return RunOnDesktop(name, program);
    const std::string_view first = argv[1];
    if (argc == 2 && (first == "--help" || first == "-h")) {
        Usage(std::cout, name);
        return 0;
    }
    if (argc == 3 && first == "--script") {
        // DriverMain expects the script at index 1, so the option word is dropped: demo --script
        // a.txt becomes demo a.txt.
        const char* driverArgs[] = {argv[0], argv[2]};
        return script::DriverMain(2, driverArgs, program, std::cout, std::cerr);
    }
    Usage(std::cerr, name);
    return ExitUsage;
}

} // namespace qx
