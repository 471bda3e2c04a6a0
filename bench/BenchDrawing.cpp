// Drawing speed of the device context against pixman on the same 32-bit surfaces, in one run.
// Each case is registered as <Case>/qx and <Case>/pixman (or <Case>/memset); after the runs the
// ratios qx / reference are printed with their goals.

#include "gfx/DeviceContext.h"

#include <benchmark/benchmark.h>

#if QX_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qx {
namespace {

// Also the stride, in pixels, handed to pixman_fill and pixman_blt, so a row of Screen and Other
// has to span exactly this many pixels.
constexpr int ScreenW = 1024;
constexpr int ScreenH = 768;
constexpr Pixel FillValue = 0x00C0C0C0;
// The whole set runs Rounds times with a few repetitions each, and the fastest repetition
// counts: a busy machine then disturbs a case and its reference alike, not one of them.
constexpr int Rounds = 4;
constexpr int Repetitions = 3;

// The uint8_t casts wrap the channels round: x = 100 gives 300, stored as 44. Neighbouring pixels
// therefore differ along a row, unlike in a plain fill.
Surface Patterned(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, MakePixel(std::uint8_t(x * 3), std::uint8_t(y), 0x40));
    return s;
}

// MaxRatio is the upper limit for the qx time divided by the reference time: 1.1 allows 10 % more
// time than the reference, 0.9 demands 10 % less.
struct Goal {
    const char* Case;
    const char* Reference; // "pixman" or "memset"
    double MaxRatio;
};

// The case names have to match the ones RegisterAll builds, letter for letter. PrintRatios looks
// the times up by name and leaves out a case it has no times for.
const Goal Goals[] = {
    {"Fill1024x768", "pixman", 1.1},
    {"Fill100x50", "pixman", 1.0},
    {"Fill16x16", "pixman", 1.0},
    {"Fill1x100", "pixman", 1.0},
    {"Copy1024x768", "pixman", 1.1},
    {"Copy172x172", "pixman", 1.1},
    // In the context's default stretch mode (BLACKONWHITE: the shrink ANDs the dropped
    // columns in), which the canvas's CopyRect and StretchDraw use, and in COLORONCOLOR.
    {"Stretch172x172to165x177", "pixman", 0.9},
    {"Stretch50x50to123x110", "pixman", 0.9},
    {"Stretch172x172to165x177ColorOnColor", "pixman", 0.9},
    {"Stretch50x50to123x110ColorOnColor", "pixman", 0.9},
    {"Invert161x5", "memset", 1.3},
    {"Invert1024x768", "memset", 1.3},
};

// The body is copied into the benchmark and runs long after this call returns, so whatever it
// refers to must still exist then. Single repetitions have to be reported, not just aggregates,
// because RatioReporter takes its times from them alone.
void Register(const std::string& name, std::function<void()> body) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [body](benchmark::State& state) {
                                     for (auto _ : state) {
                                         body();
                                         // Makes the compiler treat the pixels as read by someone,
                                         // so that it can't drop or merge the writes of successive
                                         // iterations.
                                         benchmark::ClobberMemory();
                                     }
                                 })
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(false);
}

#if QX_HAVE_PIXMAN
// The image draws on the surface's own pixels and holds no copy, so the surface must outlive it.
// The x8 format ignores the top byte of each pixel.
pixman_image_t* Wrap(Surface& s) {
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, s.Width(), s.Height(), s.Data(),
                                    int(s.PitchBytes()));
}
#endif

// Surfaces live for the whole run; every case of one kind draws on the same ones.
struct Fixture {
    // The surfaces must stay declared ahead of the contexts and images, which are initialised in
    // member order from their addresses and pixels.
    Surface Screen{ScreenW, ScreenH};
    Surface Other = Patterned(ScreenW, ScreenH);
    Surface Frame = Patterned(172, 172);
    Surface Small = Patterned(50, 50);
    DeviceContext ScreenDC{&Screen};
    DeviceContext OtherDC{&Other};
    DeviceContext FrameDC{&Frame};
    DeviceContext SmallDC{&Small};
#if QX_HAVE_PIXMAN
    pixman_image_t* ScreenImg = Wrap(Screen);
    pixman_image_t* OtherImg = Wrap(Other);
#endif
};

// The registered bodies hold the fixture by reference and everything local by value, since they
// first run after this function has returned.
void RegisterAll(Fixture& f) {
    for (TSize size : {TSize{1024, 768}, TSize{100, 50}, TSize{16, 16}, TSize{1, 100}}) {
        const std::string name = "Fill" + std::to_string(size.cx) + "x" + std::to_string(size.cy);
        // Flush with the right edge: 100x50 starts at x = 924, 1x100 at x = 1023.
        const TRect r = Bounds(ScreenW - size.cx, 0, size.cx, size.cy);
        Register(name + "/qx", [&f, r] { f.ScreenDC.FillRect(r, PixelToColor(FillValue)); });
#if QX_HAVE_PIXMAN
        Register(name + "/pixman", [&f, r] {
            // pixman counts the stride in 32-bit units here, not in bytes, hence the width rather
            // than PitchBytes.
            pixman_fill(f.Screen.Data(), ScreenW, 32, r.Left, r.Top, r.Width(), r.Height(),
                        FillValue);
        });
#endif
    }
    for (TSize size : {TSize{1024, 768}, TSize{172, 172}}) {
        const std::string name = "Copy" + std::to_string(size.cx) + "x" + std::to_string(size.cy);
        // Centred, with the same offset in source and target: 172x172 goes from (426, 298) to
        // (426, 298).
        const int x = (ScreenW - size.cx) / 2, y = (ScreenH - size.cy) / 2;
        Register(name + "/qx", [&f, size, x, y] {
            f.ScreenDC.BitBlt(x, y, size.cx, size.cy, f.OtherDC, x, y, SRCCOPY);
        });
#if QX_HAVE_PIXMAN
        Register(name + "/pixman", [&f, size, x, y] {
            pixman_blt(f.Other.Data(), f.Screen.Data(), ScreenW, ScreenW, 32, 32, x, y, x, y,
                       size.cx, size.cy);
        });
        // The name has to begin with the case and "/pixman", as PrintRatios collects the variants
        // of a reference by that prefix.
        Register(name + "/pixman_composite", [&f, size, x, y] {
            pixman_image_composite32(PIXMAN_OP_SRC, f.OtherImg, nullptr, f.ScreenImg, x, y, 0, 0, x,
                                     y, size.cx, size.cy);
        });
#endif
    }
    struct StretchCase {
        const char* Name;
        Surface* Src;
        DeviceContext* SrcDC;
        TSize To;
    };
    const StretchCase stretches[] = {
        {"Stretch172x172to165x177", &f.Frame, &f.FrameDC, {165, 177}},
        {"Stretch50x50to123x110", &f.Small, &f.SmallDC, {123, 110}},
    };
    for (const StretchCase& c : stretches) {
        const int sw = c.Src->Width(), sh = c.Src->Height();
        DeviceContext* src = c.SrcDC;
        const TSize to = c.To;
        for (const int mode : {BLACKONWHITE, COLORONCOLOR}) {
            const std::string name =
                std::string(c.Name) + (mode == COLORONCOLOR ? "ColorOnColor" : "");
            Register(name + "/qx", [&f, src, sw, sh, to, mode] {
                // Set in every iteration because all cases share ScreenDC and the other mode's
                // case may have run in between.
                f.ScreenDC.SetStretchBltMode(mode);
                f.ScreenDC.StretchBlt(40, 30, to.cx, to.cy, *src, 0, 0, sw, sh, SRCCOPY);
            });
        }
#if QX_HAVE_PIXMAN
        // A private source image: the transform and filter belong to it.
        pixman_image_t* img = pixman_image_create_bits(PIXMAN_x8r8g8b8, sw, sh, c.Src->Data(),
                                                       int(c.Src->PitchBytes()));
        pixman_transform_t t;
        // pixman's transform leads from target to source coordinates, so the scale is source over
        // target: 50 to 123 columns gives about 0.407 source pixels per step.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(sw) / to.cx),
                                    pixman_double_to_fixed(double(sh) / to.cy));
        pixman_image_set_transform(img, &t);
        pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
        // The same nearest-pixel reference for both modes.
        for (const char* suffix : {"", "ColorOnColor"})
            Register(std::string(c.Name) + suffix + "/pixman", [&f, img, to] {
                // Source and mask start at 0, 0; the target position 40, 30 is the one StretchBlt
                // draws to above.
                pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, f.ScreenImg, 0, 0, 0, 0, 40,
                                         30, to.cx, to.cy);
            });
#endif
    }
    for (TSize size : {TSize{161, 5}, TSize{1024, 768}}) {
        const std::string name = "Invert" + std::to_string(size.cx) + "x" + std::to_string(size.cy);
        const TRect r = Bounds(ScreenW - size.cx, ScreenH - size.cy, size.cx, size.cy);
        Register(name + "/qx", [&f, r] { f.ScreenDC.InvertRect(r); });
        // The reference only writes the rectangle's part of each row, while an inversion depends
        // on the old pixels as well.
        Register(name + "/memset", [&f, r] {
            for (int y = r.Top; y < r.Bottom; ++y)
                std::memset(f.Screen.Row(y) + r.Left, 0x5A, std::size_t(r.Width()) * sizeof(Pixel));
        });
    }
}

// Keeps the console output and remembers the fastest time of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as mean and median also arrive here and would otherwise be taken for
            // measured times.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            // The accumulated time is in seconds over all iterations of a run; divided, it is
            // seconds per iteration, which PrintRatios multiplies by 1e6 for microseconds.
            const double t = run.real_accumulated_time / double(run.iterations);
            // The function name lacks the suffix for the repetitions, so all repetitions and
            // rounds of a benchmark meet in one entry, which keeps the lowest time.
            auto [it, fresh] = FBest.try_emplace(run.run_name.function_name, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    void PrintRatios() const {
        std::printf("\n%-36s %12s %12s %8s %6s\n", "case", "qx (us)", "ref (us)", "ratio", "goal");
        for (const Goal& g : Goals) {
            const auto qx = FBest.find(std::string(g.Case) + "/qx");
            // Against the fastest of the reference's variants (pixman_blt and composite).
            const std::string prefix = std::string(g.Case) + "/" + g.Reference;
            // 0 stands for no reference time found yet. The slash in the prefix keeps a plain
            // stretch case from picking up the times of its ColorOnColor sibling.
            double ref = 0;
            for (const auto& [name, t] : FBest)
                if (name.starts_with(prefix) && (ref == 0 || t < ref)) ref = t;
            // Happens when a filter on the command line excluded one side, or in a build without
            // pixman.
            if (qx == FBest.end() || ref == 0) continue;
            const double ratio = qx->second / ref;
            std::printf("%-36s %12.2f %12.2f %8.3f <=%.1f %s (vs %s)\n", g.Case, qx->second * 1e6,
                        ref * 1e6, ratio, g.MaxRatio, ratio <= g.MaxRatio ? "ok" : "MISSED",
                        g.Reference);
        }
    }

private:
    std::map<std::string, double> FBest;
};

} // namespace
} // namespace qx

int main(int argc, char** argv) {
    // Declared first so that it outlives all runs: the registered bodies draw on it.
    qx::Fixture fixture;
    qx::RegisterAll(fixture);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // One reporter for all rounds, as its map carries the fastest times from one round to the
    // next.
    qx::RatioReporter reporter;
    for (int round = 0; round < qx::Rounds; ++round)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
