// One timer step of the animation window's walker: a 172 x 172 frame of the 1720 x 172 sheet
// copied straight onto the window, stretched to the control's 165 x 177.

#include "backends/headless/HeadlessBackend.h"
#include "components/QxAnim.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/ControlCanvas.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace qx {
namespace {

// Times the animation control in a headless window system by advancing time one timer interval per
// iteration. The sheet holds 10 frames side by side, 1720 / 10 = 172 pixels wide each. Setup is
// painted before timing starts, and a step count afterwards proves that each iteration did its
// work.
constexpr int SheetW = 1720, SheetH = 172, Frames = 10;
constexpr int ControlW = 165, ControlH = 177;
constexpr int StepMs = 100;

void BM_WalkerStep(benchmark::State& state) {
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move, because backend is null afterwards and the loop still needs RunFor.
    HeadlessBackend* headless = backend.get();
    WindowSystem::Start(std::move(backend));
    {
        TForm* form = nullptr;
        Application()->CreateForm(form);
        form->SetBounds(100, 100, 643, 480);
        form->Show();
        HeadlessBackend::Pump();

        TBitmap sheet;
        sheet.SetSize(SheetW, SheetH);
        // The casts wrap at 256, so x = 300 gives 44; neighbouring frames therefore differ.
        for (int y = 0; y < SheetH; ++y)
            for (int x = 0; x < SheetW; ++x)
                sheet.Image().SetPixel(x, y, MakePixel(std::uint8_t(x), std::uint8_t(y), 0x80));
        sheet.Modified();

        auto* walker = new TQxAnimate(form);
        walker->SetBounds(32, 44, ControlW, ControlH);
        walker->SetParent(form);
        walker->SetCols(Frames);
        walker->SetPicture(&sheet);
        walker->SetAktPic(4);
        HeadlessBackend::Pump();
        long steps = 0;
        // Attached after SetAktPic, so only steps made by the timer are counted.
        walker->OnChangePic = [&](TObject*) { ++steps; };
        walker->SetInterval(StepMs);
        for (auto _ : state) {
            headless->RunFor(StepMs);
            benchmark::DoNotOptimize(walker->AktPic());
        }
        // One interval per iteration must give exactly one picture change.
        if (steps != long(state.iterations())) state.SkipWithError("a step was missed");
        TControlCanvas::FreeDeviceContexts();
    }
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
}
BENCHMARK(BM_WalkerStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qx

BENCHMARK_MAIN();
