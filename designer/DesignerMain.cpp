// qx-designer [FILE.dfm]: the form designer, on the desktop or headless with --script SCRIPT.
// The file is a host path; the designer's own file dialogs work on drive C:.
#include "app/RunProgram.h"
#include "designer/Designer.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // The start-up takes the program's name and --script SCRIPT; the form file is ours.
    std::vector<const char*> startArgs = {argc > 0 ? argv[0] : "qx-designer"};
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--script" && i + 1 < argc) {
            startArgs.push_back(argv[i]);
            startArgs.push_back(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
            file = arg;
        } else {
            if (arg != "--help" && arg != "-h")
                std::cerr << "qx-designer: bad argument " << arg << "\n";
            std::cerr
                << "usage: qx-designer [FILE.dfm]               on the desktop\n"
                << "       qx-designer --script SCRIPT [FILE.dfm] headless, driven by SCRIPT\n";
            return arg == "--help" || arg == "-h" ? 0 : qx::ExitUsage;
        }
    }
    return qx::RunProgram(int(startArgs.size()), startArgs.data(),
                          [&file] { return qx::DesignerMain(file); });
}
