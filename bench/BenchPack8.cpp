// One paint of the demo's gauge (164 x 20, off-screen boxes stretched into the frame) and of
// its 3D label (257 x 121, a bold 32-pixel Times New Roman caption on two lines, five text
// outputs composed off-screen), each into a context of its form as Refresh gives it.

#include "backends/headless/HeadlessBackend.h"
#include "components/Qx3dlbl.h"
#include "components/QxGauge.h"
#include "ui/Application.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace qx {
namespace {

class Pack8Scene {
public:
    Pack8Scene() {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        Application()->CreateForm(Form);
        Form->SetBounds(40, 40, 460, 320);
        Form->Show();
        Gauge = new TQxGauge(Form);
        Gauge->SetBounds(8, 160, 164, 20);
        Gauge->SetParent(Form);
        Gauge->SetProgress(60);
        Label = new TQx3dLabel(Form);
        Label->SetBounds(8, 8, 257, 121);
        Label->SetCaption("Qx3DLabel - Schrift mit^MRelief und Rahmen");
        Label->Font()->SetName("Times New Roman");
        Label->Font()->SetHeight(-32);
        Label->Font()->SetStyle(fsBold);
        Label->SetParent(Form);
        HeadlessBackend::Pump();
    }
    ~Pack8Scene() {
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }

    // What Refresh of an opaque control does: its parent paints it into a context of the
    // parent's window clipped to it.
    void PaintOnce(TControl* c) {
        const HWND wnd = Form->Handle();
        HDC dc = GetDC(wnd);
        dc->IntersectClipRect(c->BoundsRect());
        Form->PaintControls(dc, c);
        ReleaseDC(wnd, dc);
        // The canvas's own context goes back as it does when the program is idle.
        TControlCanvas::FreeDeviceContexts();
    }

    TForm* Form = nullptr;
    TQxGauge* Gauge = nullptr;
    TQx3dLabel* Label = nullptr;
};

void BM_GaugePaint(benchmark::State& state) {
    Pack8Scene scene;
    for (auto _ : state)
        scene.PaintOnce(scene.Gauge);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GaugePaint);

void BM_3dLabelPaint(benchmark::State& state) {
    Pack8Scene scene;
    for (auto _ : state)
        scene.PaintOnce(scene.Label);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_3dLabelPaint);

} // namespace
} // namespace qx

BENCHMARK_MAIN();
