#include "gfx/DeviceContext.h"

#include <benchmark/benchmark.h>

namespace qx {
namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
// Twenty characters, the length of a typical caption.
constexpr const char* Caption = "Verzeichnis wechseln";

// Each call on other rows of the screen, so the pixels written are rarely in the nearest caches;
// `rowStep` 0 redraws one place, as a caption repainted in a timer does.
void TextOutOf(benchmark::State& state, const LogFont& lf, int bkMode, int rowStep = 17) {
    Surface screen(ScreenWidth, ScreenHeight, 0xC0C0C0);
    DeviceContext dc(&screen);
    dc.SetFont(Font::Create(lf));
    dc.SetBkMode(bkMode);
    dc.TextOut(0, 0, Caption); // warms the glyph cache
    int y = 0;
    for (auto _ : state) {
        dc.TextOut(100, y, Caption);
        y = (y + rowStep) % (ScreenHeight - 40);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextOutSansSerif11(benchmark::State& state) {
    TextOutOf(state, {"MS Sans Serif", -11}, int(state.range(0)));
}
void BM_TextOutTimes20(benchmark::State& state) {
    TextOutOf(state, {"Times New Roman", -20}, int(state.range(0)));
}
void BM_TextOutTimes20Bold(benchmark::State& state) {
    TextOutOf(state, {"Times New Roman", -20, true}, int(state.range(0)));
}

void BM_TextOutSamePlaceSansSerif11(benchmark::State& state) {
    TextOutOf(state, {"MS Sans Serif", -11}, OPAQUE, 0);
}
void BM_TextOutSamePlaceTimes20(benchmark::State& state) {
    TextOutOf(state, {"Times New Roman", -20}, OPAQUE, 0);
}

// Partly clipped: the text runs over the right edge of the screen.
void BM_TextOutClipped(benchmark::State& state) {
    Surface screen(ScreenWidth, ScreenHeight, 0xC0C0C0);
    DeviceContext dc(&screen);
    dc.SetFont(Font::Create({"Times New Roman", -20}));
    dc.TextOut(0, 0, Caption);
    for (auto _ : state) {
        dc.TextOut(ScreenWidth - 60, 100, Caption);
        benchmark::ClobberMemory();
    }
}

void BM_TextExtent(benchmark::State& state) {
    DeviceContext dc;
    dc.SetFont(Font::Create({"Times New Roman", -20}));
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.TextExtent(Caption));
}

void BM_DrawTextWordBreak(benchmark::State& state) {
    Surface screen(ScreenWidth, ScreenHeight, 0xC0C0C0);
    DeviceContext dc(&screen);
    dc.SetFont(Font::Create({"Times New Roman", -32, true}));
    dc.SetBkMode(TRANSPARENT);
    for (auto _ : state) {
        TRect r{8, 8, 257, 121};
        benchmark::DoNotOptimize(
            dc.DrawText("Qx3DLabel mit Relief\n\rin zwei Zeilen", r, DT_CENTER | DT_WORDBREAK));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_TextOutSansSerif11)->Arg(OPAQUE)->Arg(TRANSPARENT);
BENCHMARK(BM_TextOutTimes20)->Arg(OPAQUE)->Arg(TRANSPARENT);
BENCHMARK(BM_TextOutTimes20Bold)->Arg(OPAQUE)->Arg(TRANSPARENT);
BENCHMARK(BM_TextOutSamePlaceSansSerif11);
BENCHMARK(BM_TextOutSamePlaceTimes20);
BENCHMARK(BM_TextOutClipped);
BENCHMARK(BM_TextExtent);
BENCHMARK(BM_DrawTextWordBreak);

} // namespace
} // namespace qx

BENCHMARK_MAIN();
