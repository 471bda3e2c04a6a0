// The waveform view of TQxWAV, 100 x 50, for a 1 KB file and for a 1 GB sparse one: it reads
// one byte per column (a seek and a one-byte read), so both should cost about the same.

#include "backends/headless/HeadlessBackend.h"
#include "components/QxWAV.h"
#include "rtl/Drives.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace qx {
namespace {

constexpr int ViewW = 100;
constexpr int ViewH = 50;
constexpr off_t SmallBytes = 1024;
constexpr off_t HugeBytes = off_t(1) << 30;

// A drive folder with both files, the headless system and a view painting into a bitmap.
struct WaveBench {
    std::filesystem::path Dir;
    std::string OldDrive;
    std::unique_ptr<TQxWAV> Wav;
    TBitmap Target;

    WaveBench() {
        char templ[] = "/tmp/qx-wavbench-XXXXXX";
        Dir = mkdtemp(templ);
        for (auto [name, size] : {std::pair{"SMALL.WAV", SmallBytes}, {"HUGE.WAV", HugeBytes}}) {
            const int fd = ::open((Dir / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            // Some bytes that are not silence at the start; the rest of the huge file is a hole.
            const unsigned char head[64] = {0, 255, 30, 220};
            (void)!::write(fd, head, sizeof head);
            (void)!::ftruncate(fd, size);
            ::close(fd);
        }
        OldDrive = DriveRoot('C');
        SetDriveRoot("C", Dir.string());
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        Wav = std::make_unique<TQxWAV>(nullptr);
        Wav->SetBounds(0, 0, ViewW, ViewH);
        Target.SetWidth(ViewW);
        Target.SetHeight(ViewH);
    }
    ~WaveBench() {
        Wav.reset();
        WindowSystem::Shutdown();
        SetDriveRoot("C", OldDrive);
        std::filesystem::remove_all(Dir);
    }
    void Paint() { Wav->Perform(WM_PAINT, WPARAM(Target.Canvas()->Handle()), 0); }
};

void PaintWave(benchmark::State& state, const char* file) {
    WaveBench bench;
    bench.Wav->SetFileName(file);
    for (auto _ : state) {
        bench.Paint();
        benchmark::ClobberMemory();
    }
}

void BM_WaveView1KB(benchmark::State& state) {
    PaintWave(state, "SMALL.WAV");
}
void BM_WaveView1GBSparse(benchmark::State& state) {
    PaintWave(state, "HUGE.WAV");
}

BENCHMARK(BM_WaveView1KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveView1GBSparse)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qx

BENCHMARK_MAIN();
