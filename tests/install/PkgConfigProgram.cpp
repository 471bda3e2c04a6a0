// A program built with nothing but pkg-config's flags: the headless screen, a form made in
// code with two of the pack's controls, and the pack's pictures that come with the link line.
#include "backends/headless/HeadlessBackend.h"
#include "components/QxGauge.h"
#include "components/Qxbibtn.h"
#include "rtl/Resources.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <cstdio>
#include <memory>

int main() {
    using namespace qx;
    WindowSystem::Start(std::make_unique<HeadlessBackend>());
    {
        TForm form(nullptr);
        auto* gauge = new TQxGauge(&form);
        gauge->SetParent(&form);
        gauge->SetProgress(50);
        auto* button = new TQxBiBtn(&form);
        button->SetParent(&form);
        std::printf("boxes %d\n", int(gauge->BoxCount(gauge->Progress())));
        std::printf("pictures %s\n",
                    FindResource("BITMAP", "QXBTNON").empty() ? "missing" : "linked");
        std::printf("default picture %dx%d\n", button->PictureON()->Width(),
                    button->PictureON()->Height());
    }
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
    return 0;
}
