// Costs that must grow with the work and no faster: each case runs at three sizes, and after the
// runs the growth exponent k of time ~ N^k is printed (1 is linear, about 1.1 N log N).
// QX_SCALE_DIVISOR=n divides every size by n, for a quick run or an old build.

#include "backends/headless/HeadlessBackend.h"
#include "gfx/Region.h"
#include "ui/ClassInfoMacro.h"
#include "ui/ClassRegistry.h"
#include "ui/Component.h"
#include "ui/FormReader.h"
#include "ui/RegisterClasses.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qx {
namespace {

// Each size runs this often and GrowthReporter keeps only the fastest run, so one disturbed run
// does not bend the exponent.
constexpr int Repetitions = 3;

// Name ties three places together: it picks the body in RegisterAll, names the benchmark and
// begins the key that PrintExponents looks up.
struct Case {
    const char* Name;
    int Sizes[3];
};

// A name added here needs an entry in bodies too, because at() throws for an unknown one. Each
// size is at least twice the one before, so the divided sizes stay distinct as long as the
// smallest is 1 or more.
const Case Cases[] = {
    {"RegionUnite", {1000, 4000, 16000}},      {"InvalidateRects", {1000, 4000, 16000}},
    {"ChildWindowsLife", {2500, 5000, 10000}}, {"ChildWindowsRepaint", {2500, 5000, 10000}},
    {"FormLoadDestroy", {5000, 10000, 20000}},
};

// Text that is not a number makes atoi return 0; zero and negative values become 1, so callers can
// divide by the result.
int Divisor() {
    const char* s = std::getenv("QX_SCALE_DIVISOR");
    const int d = s ? std::atoi(s) : 1;
    return d > 0 ? d : 1;
}

// Cells of a grid of w x h pixel rectangles one pixel apart, in a shuffled order.
std::vector<TRect> Cells(int n, int w, int h, int columns) {
    std::vector<TRect> cells;
    // With w = h = 3 and 200 columns, cell 201 falls in column 1 of row 1, at (4, 4). The gap
    // keeps the cells from touching or overlapping.
    for (int i = 0; i < n; ++i)
        cells.push_back(Bounds(i % columns * (w + 1), i / columns * (h + 1), w, h));
    // The fixed seed repeats the same order in each run, so timings of different runs compare the
    // same work.
    std::mt19937 rng(7);
    std::shuffle(cells.begin(), cells.end(), rng);
    return cells;
}

void RegionUnite(benchmark::State& state) {
    const std::vector<TRect> cells = Cells(int(state.range(0)), 3, 3, 200);
    for (auto _ : state) {
        // The region starts empty in each iteration, so the time covers building it up from
        // nothing to all n cells.
        Region r;
        for (const TRect& c : cells)
            r.Unite(c);
        benchmark::DoNotOptimize(r.Rects().size());
    }
}

struct Screen {
    Screen() {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        WNDCLASS cls;
        cls.ClassName = "Scale";
        cls.Background = clSilver;
        // Nothing is drawn between BeginPaint and EndPaint, so the cases measure the window system
        // and not a window's own drawing.
        cls.WndProc = MakeWndProc([](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_PAINT) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, ps);
                EndPaint(h, ps);
                (void)dc;
                return 0;
            }
            return DefWindowProc(h, m, w, l);
        });
        RegisterClass(cls);
        Top = CreateWindowEx(0, "Scale", "Scale", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768,
                             NullWnd);
        // Pumps here so that work left over from creating the window does not fall into the first
        // timed iteration.
        HeadlessBackend::Pump();
    }
    ~Screen() { WindowSystem::Shutdown(); }
    HWND Top;
};

void InvalidateRects(benchmark::State& state) {
    Screen screen;
    // In 330 columns 16000 cells need 49 rows, about 990 x 147 pixels, which stays inside the 1024
    // x 768 window.
    const std::vector<TRect> cells = Cells(int(state.range(0)), 2, 2, 330);
    for (auto _ : state) {
        for (const TRect& c : cells)
            InvalidateRect(screen.Top, &c, true);
        HeadlessBackend::Pump();
    }
}

// 10,000 windows of 9 x 6 pixels fit the client area in 100 columns.
void CreateChildren(HWND parent, int n, std::vector<HWND>& out) {
    // ChildWindowsLife reuses the vector, and the handles still in it belong to windows it has
    // already destroyed.
    out.clear();
    for (int i = 0; i < n; ++i)
        out.push_back(CreateWindowEx(0, "Scale", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                     i % 100 * 10, i / 100 * 7, 9, 6, parent));
}

void ChildWindowsLife(benchmark::State& state) {
    Screen screen;
    std::vector<HWND> children;
    for (auto _ : state) {
        CreateChildren(screen.Top, int(state.range(0)), children);
        HeadlessBackend::Pump();
        for (HWND c : children)
            DestroyWindow(c);
        // Pumping again keeps the follow-up work of the destruction in the iteration that caused
        // it.
        HeadlessBackend::Pump();
    }
}

void ChildWindowsRepaint(benchmark::State& state) {
    Screen screen;
    std::vector<HWND> children;
    // The children are created once, outside the loop, so only repainting with them in place is
    // timed.
    CreateChildren(screen.Top, int(state.range(0)), children);
    HeadlessBackend::Pump();
    for (auto _ : state) {
        InvalidateRect(screen.Top, nullptr, true);
        HeadlessBackend::Pump();
    }
}

// A control's share of a form: a few published properties and a reference to another one,
// asked for as controls do.
class TScaleControl : public TComponent {
public:
    explicit TScaleControl(TComponent* owner) : TComponent(owner) { SetHearsSiblings(false); }
    QX_DECLARE_CLASSINFO
    int Left() const { return FLeft; }
    void SetLeft(int v) { FLeft = v; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) {
        FBuddy = v;
        // Asks v to report its destruction, which Notification answers by clearing FBuddy; without
        // it the pointer could outlive v.
        if (v) v->FreeNotification(this);
    }

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        // Compares with the current buddy because reports about other components arrive here too
        // and must leave FBuddy alone.
        if (op == opRemove && c == FBuddy) FBuddy = nullptr;
    }

private:
    int FLeft = 0;
    String FCaption;
    TComponent* FBuddy = nullptr;
};

const TClassInfo& TScaleControl::StaticClassInfo() {
    using C = TScaleControl;
    static const TClassInfo info = ClassBuilder<C, TComponent>("TScaleControl")
                                       .Int("Left", &C::Left, &C::SetLeft)
                                       .String("Caption", &C::Caption, &C::SetCaption)
                                       .Component("Buddy", &C::Buddy, &C::SetBuddy)
                                       .Build();
    return info;
}

// The root that FormText names in its first line; it publishes nothing itself, so the load cost
// comes from its components.
class TScaleForm : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TScaleForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TScaleForm, TComponent>("TScaleForm").Build();
    return info;
}

// Half timers, half controls each referring to the control before it.
std::string FormText(int n) {
    // For n = 4 the text holds Timer0, Control1, Timer2 and Control3, the last with Buddy =
    // Control1.
    std::string s = "object ScaleForm: TScaleForm\n";
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) {
            s += "  object Timer" + std::to_string(i) + ": TTimer\n    Interval = 250\n  end\n";
            continue;
        }
        s += "  object Control" + std::to_string(i) +
             ": TScaleControl\n    Left = " + std::to_string(i) + "\n    Caption = 'Feld'\n";
        // Controls have odd numbers, so the one before is i - 2; Control1 has none. The reference
        // points backwards, to an object described earlier in the text.
        if (i > 1) s += "    Buddy = Control" + std::to_string(i - 2) + "\n";
        s += "  end\n";
    }
    return s + "end\n";
}

void FormLoadDestroy(benchmark::State& state) {
    Screen screen;
    // The text names its classes, so TTimer and TScaleControl are registered before the first
    // read. The form is constructed directly.
    RegisterFrameworkClasses();
    RegisterClass(TScaleControl::StaticClassInfo());
    const std::string text = FormText(int(state.range(0)));
    for (auto _ : state) {
        auto form = std::make_unique<TScaleForm>(nullptr);
        ReadComponent(form.get(), text, "SCALE");
        if (form->ComponentCount() != state.range(0)) state.SkipWithError("wrong count");
        // Destroys the form inside the loop, as its destruction is part of the measured work.
        form.reset();
    }
}

// Keeps the console output and prints the exponents from the fastest run of each size.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions also produce aggregate rows such as the standard deviation, which would
            // pass for a very fast run if they got in. Runs without iterations would divide by
            // zero.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double t = run.real_accumulated_time / double(run.iterations);
            // The key has the form "RegionUnite/4000", the same that PrintExponents builds.
            // try_emplace leaves an existing entry untouched, so a repeated size reaches the min
            // below.
            auto [it, fresh] =
                FBest.try_emplace(run.run_name.function_name + "/" + run.run_name.args, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    void PrintExponents(int divisor) const {
        std::printf("\n%-22s %30s %36s %9s\n", "case", "sizes", "seconds", "exponent");
        for (const Case& c : Cases) {
            double x[3], y[3];
            std::string sizes, times;
            bool complete = true;
            for (int i = 0; i < 3; ++i) {
                // Must divide exactly as RegisterAll does or the key is not found. A size that was
                // filtered out, failed or divided down to 0 has no entry, and the whole case is
                // then left out of the table.
                const int n = c.Sizes[i] / divisor;
                auto it = FBest.find(std::string(c.Name) + "/" + std::to_string(n));
                if (it == FBest.end()) {
                    complete = false;
                    break;
                }
                x[i] = std::log(double(n));
                y[i] = std::log(it->second);
                sizes += (i ? " " : "") + std::to_string(n);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%s%.4g", i ? " " : "", it->second);
                times += buf;
            }
            if (!complete) continue;
            // Least squares slope of log time over log size.
            const double mx = (x[0] + x[1] + x[2]) / 3, my = (y[0] + y[1] + y[2]) / 3;
            // If time grows fourfold for each fourfold size, both logs step by 1.386 and the slope
            // is 3.84 / 3.84 = 1; sixteenfold growth doubles the y steps and gives 2. The sizes
            // are distinct, so den is not zero.
            double num = 0, den = 0;
            for (int i = 0; i < 3; ++i) {
                num += (x[i] - mx) * (y[i] - my);
                den += (x[i] - mx) * (x[i] - mx);
            }
            std::printf("%-22s %30s %36s %9.2f\n", c.Name, sizes.c_str(), times.c_str(), num / den);
        }
    }

private:
    // Fastest seconds per iteration, by case name and size.
    std::map<std::string, double> FBest;
};

void RegisterAll(int divisor) {
    using Fn = void (*)(benchmark::State&);
    const std::map<std::string, Fn> bodies = {
        {"RegionUnite", RegionUnite},           {"InvalidateRects", InvalidateRects},
        {"ChildWindowsLife", ChildWindowsLife}, {"ChildWindowsRepaint", ChildWindowsRepaint},
        {"FormLoadDestroy", FormLoadDestroy},
    };
    for (const Case& c : Cases) {
        auto* b = benchmark::RegisterBenchmark(c.Name, bodies.at(c.Name));
        // At least 1, so that a large divisor does not ask for an empty case.
        for (int n : c.Sizes)
            b->Arg(std::max(1, n / divisor));
        // The single runs must be reported beside the aggregates, because GrowthReporter takes its
        // times from them alone.
        b->Repetitions(Repetitions)->ReportAggregatesOnly(false)->Unit(benchmark::kMillisecond);
    }
}

} // namespace
} // namespace qx

int main(int argc, char** argv) {
    // Read once and handed to both registration and printing, so that their sizes agree.
    const int divisor = qx::Divisor();
    qx::RegisterAll(divisor);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qx::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintExponents(divisor);
    benchmark::Shutdown();
    return 0;
}
