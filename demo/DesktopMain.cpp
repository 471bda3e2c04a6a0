// VARUZEV on the user's desktop: the window system on the SDL backend.
#include "backends/sdl/SdlBackend.h"
#include "demo/Varuzev.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <cstdio>

int main() {
    using namespace qx;
    std::unique_ptr<SdlBackend> backend;
    try {
        backend = std::make_unique<SdlBackend>();
    } catch (const Exception& e) {
        std::fprintf(stderr, "varuzev: %s; to see the demo without a display, use varuzev-script\n",
                     e.what());
        return 1;
    }
    WindowSystem::Start(std::move(backend));
    int code = VaruzevMain();
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
    return code;
}
