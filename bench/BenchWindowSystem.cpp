// Messages dispatched per second, and composing and presenting a full screen.
#include "backends/headless/HeadlessBackend.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qx;

struct System {
    System() {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        WNDCLASS cls;
        cls.ClassName = "Bench";
        cls.Background = clSilver;
        // The procedure captures this to count in Handled, so the object must stay at its address
        // until the destructor has shut the system down.
        cls.WndProc = MakeWndProc([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER) {
                ++Handled;
                return 0;
            }
            return DefWindowProc(h, m, w, l);
        });
        RegisterClass(cls);
        Top = CreateWindowEx(0, "Bench", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768,
                             NullWnd);
        // The children stand in one row from x = 10 to 805, five pixels apart, so none overlaps
        // another.
        for (int i = 0; i < 20; ++i)
            CreateWindowEx(0, "Bench", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10 + i * 40, 10,
                           35, 30, Top);
        HeadlessBackend::Pump();
    }
    ~System() { WindowSystem::Shutdown(); }
    HWND Top;
    long long Handled = 0;
};

void PostAndDispatch(benchmark::State& state) {
    System sys;
    const int batch = 1000;
    for (auto _ : state) {
        // The batch is posted in full first and then drained until the queue is empty, so no
        // iteration leaves messages to the next. Rates count single messages, hence the factor
        // batch below.
        for (int i = 0; i < batch; ++i)
            PostMessage(sys.Top, WM_USER);
        MSG msg;
        while (PeekMessage(msg, PM_REMOVE))
            DispatchMessage(msg);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["messages/s"] =
        benchmark::Counter(double(state.iterations() * batch), benchmark::Counter::kIsRate);
}
BENCHMARK(PostAndDispatch);

void ComposeFullScreen(benchmark::State& state) {
    System sys;
    WindowSystem& ws = WindowSystem::Get();
    for (auto _ : state) {
        // Marks the screen itself as changed and composes directly, with no window invalidated and
        // no messages pumped in the loop.
        ws.InvalidateScreen(ws.Screen().BoundsRect());
        ws.Compose();
    }
}
BENCHMARK(ComposeFullScreen);

void RepaintFullWindow(benchmark::State& state) {
    System sys;
    for (auto _ : state) {
        // Unlike ComposeFullScreen, this takes the way through the window: invalidate, pump the
        // messages, then compose the result.
        InvalidateRect(sys.Top, nullptr, true);
        HeadlessBackend::Pump();
        WindowSystem::Get().Compose();
    }
}
BENCHMARK(RepaintFullWindow);

} // namespace

BENCHMARK_MAIN();
