// One paint of the clock panel and of the two-state button, as the main window has them.
#include "backends/headless/HeadlessBackend.h"
#include "components/QxPanel.h"
#include "components/Qxbibtn.h"
#include "ui/Application.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/Timer.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qx;

struct Window {
    Window() {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        Application()->CreateForm(Form);
        Form->SetBounds(100, 100, 404, 264);
        Form->Show();
        HeadlessBackend::Pump();
    }
    ~Window() {
        delete Form;
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }
    TForm* Form = nullptr;
};

// Refresh paints at once: the whole paint of the control, composing included.
template <class Setup> void PaintOnce(benchmark::State& state, Setup setup) {
    Window w;
    TControl* c = setup(w.Form);
    HeadlessBackend::Pump();
    for (auto _ : state) {
        c->Refresh();
        TControlCanvas::FreeDeviceContexts();
    }
}

void PaintClockPanel(benchmark::State& state) {
    PaintOnce(state, [](TForm* f) {
        auto* p = new TQxPanel(f);
        p->SetParent(f);
        p->SetBounds(12, 24, 137, 25);
        p->SetColor(clBlack);
        p->Font()->SetColor(clLime);
        p->SetCaption("19:52:32");
        return p;
    });
}
BENCHMARK(PaintClockPanel);

void PaintTwoStateButtonWithCaption(benchmark::State& state) {
    PaintOnce(state, [](TForm* f) {
        auto* b = new TQxBiBtn(f);
        b->SetParent(f);
        b->SetBounds(8, 32, 89, 50);
        b->SetCaptionOn("On");
        b->SetCaptionOff("Off");
        return b;
    });
}
BENCHMARK(PaintTwoStateButtonWithCaption);

void PaintTwoStateButtonWithLED(benchmark::State& state) {
    PaintOnce(state, [](TForm* f) {
        auto* b = new TQxBiBtn(f);
        b->SetParent(f);
        b->SetBounds(112, 32, 57, 49);
        b->SetLED(true);
        return b;
    });
}
BENCHMARK(PaintTwoStateButtonWithLED);

// One blink of the LED as its timer gives it, outside painting: a context of the button's own,
// the light and its frame, the context back as when the program is idle.
void BlinkTwoStateButtonLED(benchmark::State& state) {
    Window w;
    auto* b = new TQxBiBtn(w.Form);
    b->SetParent(w.Form);
    b->SetBounds(112, 32, 57, 49);
    b->SetLED(true);
    b->SetValue(true);
    HeadlessBackend::Pump();
    TTimer* timer = nullptr;
    for (TComponent* c : b->Components())
        if (auto* t = dynamic_cast<TTimer*>(c)) timer = t;
    if (!timer) {
        state.SkipWithError("the button has no timer");
        return;
    }
    for (auto _ : state) {
        timer->OnTimer()(timer);
        TControlCanvas::FreeDeviceContexts();
    }
}
BENCHMARK(BlinkTwoStateButtonLED);

} // namespace

BENCHMARK_MAIN();
