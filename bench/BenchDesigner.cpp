// The form designer on the headless screen: opening a form of 200 components in the design
// surface (read, shown, painted), and one mouse step of dragging a selection of 50 controls
// (the controls moved, the form repainted and the screen composed). The goal for a drag step
// is well under one frame of 16 ms; set from the first measurement (median 0.27 ms, 0.26 to
// 0.29 ms over 9 interleaved repetitions): a drag step stays under 1 ms, opening the form under
// 10 ms (first: 2.9 ms). Run with repetitions interleaved:
//   benchdesigner --benchmark_enable_random_interleaving=true
// which reports the median and the range (min, max) of the repetitions.

#include "backends/headless/HeadlessBackend.h"
#include "components/RegisterComponents.h"
#include "designer/DesignSurface.h"
#include "designer/Document.h"
#include "ui/Application.h"
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qx;

constexpr int Components = 200;
constexpr int Dragged = 50;
constexpr int Repetitions = 9;

// 20 panels of 9 controls each (buttons, labels, edits), 200 components in all.
std::string FormText() {
    std::string t = "object Form1: TForm1\n  Left = 0\n  Top = 0\n  Width = 1000\n"
                    "  Height = 740\n  Caption = 'Bench'\n";
    int made = 0, n = 0;
    for (int p = 0; made < Components; ++p) {
        const int px = 8 + (p % 5) * 196, py = 8 + (p / 5) * 176;
        t += "  object Panel" + std::to_string(p + 1) +
             ": TPanel\n    Left = " + std::to_string(px) + "\n    Top = " + std::to_string(py) +
             "\n    Width = 188\n    Height = 168\n    TabOrder = " + std::to_string(p) + "\n";
        ++made;
        for (int i = 0; i < 9 && made < Components; ++i, ++made, ++n) {
            const int x = 8 + (i % 3) * 60, y = 8 + (i / 3) * 52;
            const char* cls = i % 3 == 0 ? "TButton" : i % 3 == 1 ? "TLabel" : "TEdit";
            t += std::string("    object C") + std::to_string(n + 1) + ": " + cls +
                 "\n      Left = " + std::to_string(x) + "\n      Top = " + std::to_string(y) +
                 "\n      Width = 52\n      Height = 24\n";
            if (i % 3 != 2) t += "      Caption = 'C" + std::to_string(n + 1) + "'\n";
            t += "    end\n";
        }
        t += "  end\n";
    }
    return t + "end\n";
}

// The 200-component form on the screen with a surface on it.
struct Designer {
    explicit Designer(const std::string& path) {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        RegisterFrameworkClasses();
        RegisterComponentClasses();
        Doc = TDesignDocument::Open(path);
        Doc->Form()->Show();
        Surface = std::make_unique<TDesignSurface>(*Doc);
        HeadlessBackend::Pump();
    }
    ~Designer() {
        Surface.reset();
        Doc.reset();
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }
    std::unique_ptr<TDesignDocument> Doc;
    std::unique_ptr<TDesignSurface> Surface;
};

std::string FormFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "qx-bench-designer.dfm";
        std::ofstream(p) << FormText();
        return p.string();
    }();
    return path;
}

void OpenForm(benchmark::State& state) {
    const std::string path = FormFile();
    for (auto _ : state) {
        Designer d(path);
        benchmark::DoNotOptimize(d.Doc->Form()->ComponentCount());
    }
}

void DragStep(benchmark::State& state) {
    Designer d(FormFile());
    TForm* form = d.Doc->Form();
    // The children of the first panels: 50 controls in 6 panels.
    std::vector<TComponent*> selection;
    for (TControl* p : form->Controls())
        for (TControl* c : static_cast<TWinControl*>(p)->Controls())
            if (selection.size() < Dragged) selection.push_back(c);
    d.Surface->SetSelection(selection);
    auto* lead = static_cast<TControl*>(selection.front());
    WindowSystem& sys = WindowSystem::Get();
    const TPoint start = lead->ClientToScreen({4, 4});
    sys.InjectMouseMove(start);
    sys.InjectMouseButton(MouseButton::Left, true, start);
    HeadlessBackend::Pump();
    const TRect before = lead->BoundsRect();
    int step = 0;
    for (auto _ : state) {
        // Back and forth by one grid step, so that every step moves everything.
        const int dx = (++step % 2) ? 16 : 8;
        sys.InjectMouseMove({start.X + dx, start.Y + dx});
        HeadlessBackend::Pump();
        sys.Compose();
    }
    // Measured only if the steps really moved the selection.
    if (lead->BoundsRect() == before) state.SkipWithError("the drag moved nothing");
    sys.InjectMouseButton(MouseButton::Left, false, start);
    HeadlessBackend::Pump();
    state.counters["controls"] = double(selection.size());
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

BENCHMARK(OpenForm)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);
BENCHMARK(DragStep)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

} // namespace

BENCHMARK_MAIN();
