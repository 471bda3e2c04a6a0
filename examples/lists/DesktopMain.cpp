// The program on the user's desktop: the window system on the SDL backend.
#include "Lists.h"

#include "backends/sdl/SdlBackend.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <cstdio>
#include <memory>

int main() {
    using namespace qx;
    std::unique_ptr<SdlBackend> backend;
    try {
        backend = std::make_unique<SdlBackend>();
    } catch (const Exception& e) {
        std::fprintf(stderr, "lists: %s; without a display, use lists-script\n", e.what());
        return 1;
    }
    WindowSystem::Start(std::move(backend));
    int code = 0;
    try {
        code = ListsMain();
    } catch (const Exception& e) {
        // A broken form description: the window was never made.
        std::fprintf(stderr, "lists: %s\n", e.what());
        code = 1;
    }
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
    return code;
}
