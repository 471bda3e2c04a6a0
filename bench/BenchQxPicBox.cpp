// One paint of every visible item of the picture demo window's middle box (369 x 241, three
// columns of 110-pixel cells, 64 x 32 thumbnails over a 50 x 50 background, names in Small
// Fonts): a repaint of unchanged files, and a paint after the files changed, which reads and
// decodes them all; beside them, only resolving, reading and decoding the same files. Then
// opening three boxes, and the picture window, on folders of growing size.

#include "backends/headless/HeadlessBackend.h"
#include "components/QxPicBox.h"
#include "demo/Picbox.h"
#include "demo/Varuzev.h"
#include "gfx/Bmp.h"
#include "rtl/Drives.h"
#include "rtl/FileSearch.h"
#include "rtl/HostFile.h"
#include "rtl/HostPath.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace qx {
namespace {

namespace fs = std::filesystem;

constexpr int BoxW = 369, BoxH = 241;
constexpr int BoxColumns = 3, BoxItemHeight = 110;
constexpr Integer BoxPicW = 64, BoxPicH = 32;
constexpr int FontHeight = -8;
constexpr int PlateSize = 50;
constexpr int ButtonFiles = 162; // the demo folder's pictures
constexpr int ButtonSize = 20;

const fs::path SourceDir = fs::path(__FILE__).parent_path().parent_path();
const char* const Pattern = "\\DEVKIT\\IMAGES\\BUTTONS\\*.BMP";

fs::path DemoFolder() {
    return SourceDir / "resources" / "drive" / "DEVKIT" / "IMAGES" / "BUTTONS";
}

int CountBmps(const fs::path& dir) {
    std::error_code ec;
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir, ec))
        n += e.path().extension() == ".BMP";
    return n;
}

std::vector<std::uint8_t> ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The box, recording which items its paints draw.
class TCountingPicBox : public TQxPicBox {
public:
    using TQxPicBox::TQxPicBox;
    std::set<int> Drawn;

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override {
        Drawn.insert(index);
        TQxPicBox::DrawItem(index, rect, state);
    }
};

// A temporary folder of the demo's pictures, or, while they are not there yet, of 16-colour
// pictures like them, made once for the run: the bench may touch its files. Used only once the
// folder is more than a second old, as the demo's folder is: a resolve remembers only such
// folders.
class TPictureCopy {
public:
    static const fs::path& Root() {
        static TPictureCopy copy;
        return copy.FTemp;
    }
    ~TPictureCopy() {
        if (!FTemp.empty()) fs::remove_all(FTemp);
    }
    TPictureCopy(const TPictureCopy&) = delete;
    TPictureCopy& operator=(const TPictureCopy&) = delete;

private:
    TPictureCopy() {
        char templ[] = "/tmp/qx-benchpicbox-XXXXXX";
        if (!mkdtemp(templ)) return;
        FTemp = templ;
        const fs::path folder = FTemp / "DEVKIT" / "IMAGES" / "BUTTONS";
        fs::create_directories(folder);
        const fs::path demo = DemoFolder();
        if (CountBmps(demo) >= ButtonFiles) {
            // Copies, as old as the demo's own, so that a first paint may remember them.
            for (const auto& e : fs::directory_iterator(demo)) {
                const fs::path to = folder / e.path().filename();
                fs::copy_file(e.path(), to);
                fs::last_write_time(to, fs::last_write_time(e.path()) - std::chrono::hours(1));
            }
        } else {
            for (int i = 0; i < ButtonFiles; ++i) {
                Surface s(ButtonSize, ButtonSize, Vga16Palette[7]);
                for (int y = 0; y < ButtonSize; ++y)
                    for (int x = 0; x < ButtonSize; ++x)
                        if ((x * y + i) % 5 == 0) s.SetPixel(x, y, Vga16Palette[(x + y + i) % 16]);
                SaveBmpFile(s, (folder / ("PIC" + std::to_string(i) + ".BMP")).string(), 4);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    fs::path FTemp;
};

// Drive C for the bench: the demo's drive folder, or the copy of its pictures.
class TBenchDrive {
public:
    // own: the copy, whose files the bench may touch.
    explicit TBenchDrive(bool own = false) {
        if (!own && CountBmps(DemoFolder()) >= ButtonFiles)
            SetDriveRoot("C", (SourceDir / "resources" / "drive").string());
        else
            SetDriveRoot("C", TPictureCopy::Root().string());
    }
};
// The window system with the demo's middle box on a form, painted once.
class TBenchBox {
public:
    TBenchBox() {
        auto backend = std::make_unique<HeadlessBackend>();
        WindowSystem::Start(std::move(backend));
        Application()->CreateForm(FForm);
        FForm->SetBounds(100, 100, 643, 480);
        FForm->Show();
        HeadlessBackend::Pump();

        Box = new TCountingPicBox(FForm);
        Box->SetBounds(16, 220, BoxW, BoxH);
        Box->SetItemHeight(BoxItemHeight);
        Box->SetColumns(BoxColumns);
        Box->Font()->SetName("Small Fonts");
        Box->Font()->SetHeight(FontHeight);
        Box->BacKPic()->LoadFromBytes(
            ReadHostFile(SourceDir / "resources" / "pictures" / "PLATE.bmp"));
        Box->SetCaption(true);
        Box->SetBorder(false);
        Box->SetPicPattern(Pattern);
        Box->SetPicHeight(BoxPicH);
        Box->SetPicWidth(BoxPicW);
        Box->SetParent(FForm);
        HeadlessBackend::Pump();
    }
    ~TBenchBox() {
        TControlCanvas::FreeDeviceContexts();
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }
    TBenchBox(const TBenchBox&) = delete;
    TBenchBox& operator=(const TBenchBox&) = delete;

    // One paint of the whole box, now.
    void Paint() {
        Box->Invalidate();
        UpdateWindow(Box->Handle());
    }

    TCountingPicBox* Box = nullptr;

private:
    TForm* FForm = nullptr;
};

// The files of the items one paint draws, as DOS names.
std::vector<String> VisibleFiles(TBenchBox& bench) {
    bench.Box->Drawn.clear();
    bench.Paint();
    std::vector<String> names;
    for (int i : bench.Box->Drawn)
        names.push_back(bench.Box->Items()->Strings(i));
    return names;
}

bool Ready(benchmark::State& state, TBenchBox& bench, const std::vector<String>& files) {
    if (bench.Box->Items()->Count() == 0 || files.empty()) {
        state.SkipWithError("the box found no pictures");
        return false;
    }
    if (bench.Box->BacKPic()->Width() != PlateSize) {
        state.SkipWithError("no background picture");
        return false;
    }
    if (!Application()->ErrorLog().empty()) {
        state.SkipWithError("a picture failed");
        return false;
    }
    state.counters["items"] = double(files.size());
    return true;
}

void BM_PaintVisibleItems(benchmark::State& state) {
    TBenchDrive drive;
    TBenchBox bench;
    const std::vector<String> files = VisibleFiles(bench);
    if (!Ready(state, bench, files)) return;
    for (auto _ : state) {
        bench.Paint();
        benchmark::DoNotOptimize(bench.Box->PicWidth());
    }
}
BENCHMARK(BM_PaintVisibleItems)->Unit(benchmark::kMicrosecond);

// A paint of pictures the box has not seen as they are now: before each one the files are
// touched (out of the timing), so that every item is read and decoded again, as in the first
// paint after the window opened or after the files changed.
void BM_PaintChangedItems(benchmark::State& state) {
    TBenchDrive drive(true);
    TBenchBox bench;
    const std::vector<String> files = VisibleFiles(bench);
    if (!Ready(state, bench, files)) return;
    std::vector<std::string> hosts;
    for (const String& name : files)
        hosts.push_back(ResolveDosPath(name, TResolveMode::Existing).Host);
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& host : hosts)
            ::utimensat(AT_FDCWD, host.c_str(), nullptr, 0);
        state.ResumeTiming();
        bench.Paint();
        benchmark::DoNotOptimize(bench.Box->PicWidth());
    }
}
BENCHMARK(BM_PaintChangedItems)->Unit(benchmark::kMicrosecond);

// TBitmap::LoadFromFile of the same files: the DOS name resolved, the file read and decoded.
void BM_LoadFromFileVisibleItems(benchmark::State& state) {
    TBenchDrive drive;
    TBenchBox bench;
    const std::vector<String> files = VisibleFiles(bench);
    if (!Ready(state, bench, files)) return;
    for (auto _ : state) {
        for (const String& name : files) {
            TBitmap picture;
            picture.LoadFromFile(name);
            benchmark::DoNotOptimize(picture.Image().Data());
        }
    }
}
BENCHMARK(BM_LoadFromFileVisibleItems)->Unit(benchmark::kMicrosecond);

// The decoder alone on the host files, their names resolved beforehand.
void BM_LoadBmpFileVisibleItems(benchmark::State& state) {
    TBenchDrive drive;
    TBenchBox bench;
    const std::vector<String> files = VisibleFiles(bench);
    if (!Ready(state, bench, files)) return;
    std::vector<std::string> hosts;
    for (const String& name : files)
        hosts.push_back(ResolveDosPath(name, TResolveMode::Existing).Host);
    for (auto _ : state) {
        for (const std::string& host : hosts) {
            Surface s = LoadBmpFile(host);
            benchmark::DoNotOptimize(s.Data());
        }
    }
}
BENCHMARK(BM_LoadBmpFileVisibleItems)->Unit(benchmark::kMicrosecond);

// The bare work of the paint: each visible file resolved, read with the run-time library's
// reader and decoded by the codec straight at the box's thumbnail size, in the stretch mode of
// the box's canvas, into the same 32-bit surfaces. The paint's goal is a ratio to this.
void BM_ReadAndDecodeVisibleItems(benchmark::State& state) {
    TBenchDrive drive;
    TBenchBox bench;
    const std::vector<String> files = VisibleFiles(bench);
    if (!Ready(state, bench, files)) return;
    const int mode = bench.Box->Canvas()->Handle()->StretchBltMode();
    for (auto _ : state) {
        for (const String& name : files) {
            const THostPath path = ResolveDosPath(name, TResolveMode::Existing);
            const std::vector<std::uint8_t> bytes =
                ReadHostFile(path, std::uint64_t(bench.Box->PicMaxSize()) - 1);
            Surface s = DecodeBmpScaled(bytes, BoxPicW, BoxPicH, nullptr, mode);
            benchmark::DoNotOptimize(s.Data());
        }
    }
}
BENCHMARK(BM_ReadAndDecodeVisibleItems)->Unit(benchmark::kMicrosecond);

// The same on the files touched before each round, as the paint of changed files has them.
void BM_ReadAndDecodeChangedItems(benchmark::State& state) {
    TBenchDrive drive(true);
    TBenchBox bench;
    const std::vector<String> files = VisibleFiles(bench);
    if (!Ready(state, bench, files)) return;
    const int mode = bench.Box->Canvas()->Handle()->StretchBltMode();
    std::vector<std::string> hosts;
    for (const String& name : files)
        hosts.push_back(ResolveDosPath(name, TResolveMode::Existing).Host);
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& host : hosts)
            ::utimensat(AT_FDCWD, host.c_str(), nullptr, 0);
        state.ResumeTiming();
        for (const String& name : files) {
            const THostPath path = ResolveDosPath(name, TResolveMode::Existing);
            const std::vector<std::uint8_t> bytes =
                ReadHostFile(path, std::uint64_t(bench.Box->PicMaxSize()) - 1);
            Surface s = DecodeBmpScaled(bytes, BoxPicW, BoxPicH, nullptr, mode);
            benchmark::DoNotOptimize(s.Data());
        }
    }
}
BENCHMARK(BM_ReadAndDecodeChangedItems)->Unit(benchmark::kMicrosecond);

// What opening the picture window costs as its folder grows: three boxes fill themselves from
// one pattern and paint once, over folders of 162, 1,620 and 16,200 small pictures, the folder
// changed before each opening. The summary after the runs gives the growth.
class TLargeFolder {
public:
    explicit TLargeFolder(int files) {
        char templ[] = "/tmp/qx-benchpicfolder-XXXXXX";
        if (!mkdtemp(templ)) return;
        FTemp = templ;
        const fs::path folder = FTemp / "DEVKIT" / "IMAGES" / "BUTTONS";
        fs::create_directories(folder);
        const std::vector<std::uint8_t> bytes = EncodeBmp(Surface(4, 4, Vga16Palette[9]), 4);
        for (int i = 0; i < files; ++i)
            std::ofstream(folder / ("P" + std::to_string(i) + ".BMP"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A folder as the demo finds it: last changed long before the window opens.
        fs::last_write_time(folder, fs::last_write_time(folder) - std::chrono::hours(1));
    }
    ~TLargeFolder() {
        if (!FTemp.empty()) fs::remove_all(FTemp);
    }
    TLargeFolder(const TLargeFolder&) = delete;
    TLargeFolder& operator=(const TLargeFolder&) = delete;
    std::string Root() const { return FTemp.string(); }
    // Another modification time, an hour or more ago: the folder counts as changed.
    void Touch() {
        const fs::path folder = FTemp / "DEVKIT" / "IMAGES" / "BUTTONS";
        fs::last_write_time(folder, fs::last_write_time(folder) - std::chrono::seconds(1));
    }

private:
    fs::path FTemp;
};

void BM_OpenThreeBoxes(benchmark::State& state) {
    const int files = int(state.range(0));
    TLargeFolder folder(files);
    SetDriveRoot("C", folder.Root());
    TBenchBox bench; // the window system, and a form to open on
    TForm* form = nullptr;
    Application()->CreateForm(form);
    form->SetBounds(0, 0, 643, 480);
    form->Show();
    HeadlessBackend::Pump();
    for (auto _ : state) {
        // A first opening: the folder changed since any listing of it.
        folder.Touch();
        std::vector<TQxPicBox*> boxes;
        for (int i = 0; i < 3; ++i) {
            auto* box = new TQxPicBox(form);
            box->SetBounds(16 + 200 * i, 60, 190, 240);
            box->SetColumns(i == 2 ? 0 : 3);
            box->SetPicPattern(Pattern);
            box->SetParent(form);
            boxes.push_back(box);
        }
        HeadlessBackend::Pump();
        if (boxes[0]->Items()->Count() != files) state.SkipWithError("not every file listed");
        for (TQxPicBox* box : boxes)
            delete box;
    }
}
BENCHMARK(BM_OpenThreeBoxes)->Arg(162)->Arg(1620)->Arg(16200)->Unit(benchmark::kMillisecond);

// The picture demo window itself opened over the same folders: its description loaded (the
// three boxes fill themselves from its pattern), shown and painted, and closed again; the
// folder changed before each opening, or left as it was, so that the remembered listing serves.
void OpenPictureWindow(benchmark::State& state, bool folderChanged) {
    const int files = int(state.range(0));
    TLargeFolder folder(files);
    SetDriveRoot("C", folder.Root());
    TBenchBox bench;
    RegisterDemoClasses();
    TForm* owner = nullptr;
    Application()->CreateForm(owner);
    owner->Show();
    HeadlessBackend::Pump();
    for (auto _ : state) {
        if (folderChanged) folder.Touch();
        auto window = std::make_unique<TfrmQxPicBox>(owner);
        window->Show();
        HeadlessBackend::Pump();
        if (window->QxPicBox3->Items()->Count() != files)
            state.SkipWithError("not every file listed");
        window.reset();
        HeadlessBackend::Pump();
    }
}

void BM_OpenPictureWindow(benchmark::State& state) {
    OpenPictureWindow(state, true);
}
BENCHMARK(BM_OpenPictureWindow)->Arg(162)->Arg(1620)->Arg(16200)->Unit(benchmark::kMillisecond);

// Opened again over a folder unchanged since its last listing: the opening without the listing.
void BM_ReopenPictureWindow(benchmark::State& state) {
    OpenPictureWindow(state, false);
}
BENCHMARK(BM_ReopenPictureWindow)->Arg(162)->Arg(1620)->Arg(16200)->Unit(benchmark::kMillisecond);

// The listing alone, as a box makes it for its pattern: the folder resolved and read, the
// names matched, checked and made into items; the folder changed before each.
void BM_ListFolder(benchmark::State& state) {
    const int files = int(state.range(0));
    TLargeFolder folder(files);
    SetDriveRoot("C", folder.Root());
    std::vector<String> names;
    for (auto _ : state) {
        folder.Touch();
        FindNames(Pattern, faAnyFile, "\\DEVKIT\\IMAGES\\BUTTONS\\", names);
        if (int(names.size()) != files) state.SkipWithError("not every file listed");
    }
}
BENCHMARK(BM_ListFolder)->Arg(162)->Arg(1620)->Arg(16200)->Unit(benchmark::kMillisecond);

// The floor under any listing: one pass of readdir over the same folders, the names only
// counted.
void BM_ReadFolderBare(benchmark::State& state) {
    const int files = int(state.range(0));
    TLargeFolder folder(files);
    const std::string dir = folder.Root() + "/DEVKIT/IMAGES/BUTTONS";
    for (auto _ : state) {
        DIR* d = ::opendir(dir.c_str());
        int n = 0;
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            n += e->d_name[0] != '.';
        if (d) ::closedir(d);
        if (n != files) state.SkipWithError("not every file read");
    }
}
BENCHMARK(BM_ReadFolderBare)->Arg(162)->Arg(1620)->Arg(16200)->Unit(benchmark::kMillisecond);

// The console output, then the growth of each folder case from size to size and the paint's
// ratio to the bare read and decode.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // A single run, or the median of the repetitions where they are summed up.
        for (const Run& run : runs)
            if ((run.run_type == Run::RT_Iteration || run.aggregate_name == "median") &&
                !run.error_occurred && run.iterations > 0)
                FTimes[run.run_name.str()] = run.real_accumulated_time / double(run.iterations);
    }
    void PrintSummary() const {
        const auto paint = FTimes.find("BM_PaintVisibleItems");
        const auto bare = FTimes.find("BM_ReadAndDecodeVisibleItems");
        const auto changed = FTimes.find("BM_PaintChangedItems");
        const auto bareChanged = FTimes.find("BM_ReadAndDecodeChangedItems");
        if (paint != FTimes.end() && bare != FTimes.end())
            std::printf("\nrepaint / bare read and decode: %.2f (goal <= 1.2)\n",
                        paint->second / bare->second);
        if (changed != FTimes.end() && bareChanged != FTimes.end())
            std::printf(
                "paint of changed files / bare read and decode of them: %.2f (goal <= 1.2)\n",
                changed->second / bareChanged->second);
        for (const char* name : {"BM_OpenThreeBoxes", "BM_OpenPictureWindow",
                                 "BM_ReopenPictureWindow", "BM_ListFolder", "BM_ReadFolderBare"}) {
            const std::string base = name;
            const auto a = FTimes.find(base + "/162"), b = FTimes.find(base + "/1620"),
                       c = FTimes.find(base + "/16200");
            if (a == FTimes.end() || b == FTimes.end() || c == FTimes.end()) continue;
            // t ~ N^k from size to size; the goal is 16,200 under 3 x 1,620.
            std::printf("%-22s 1620/162 x%.2f (N^%.2f)  16200/1620 x%.2f (N^%.2f)%s\n", name,
                        b->second / a->second, std::log10(b->second / a->second),
                        c->second / b->second, std::log10(c->second / b->second),
                        base == "BM_ReadFolderBare" || base == "BM_ListFolder" ? ""
                        : c->second / b->second < 3                            ? "  ok"
                                                                               : "  MISSED");
        }
        // Where a first opening's time goes at each size: the kernel's readdir, the rest of
        // the listing (ours), and the rest of the opening.
        std::printf("\nfirst opening, ms:  %8s %10s %10s %10s\n", "files", "readdir", "listing",
                    "the rest");
        for (const char* n : {"162", "1620", "16200"}) {
            const auto open = FTimes.find(std::string("BM_OpenPictureWindow/") + n),
                       list = FTimes.find(std::string("BM_ListFolder/") + n),
                       bare = FTimes.find(std::string("BM_ReadFolderBare/") + n);
            if (open == FTimes.end() || list == FTimes.end() || bare == FTimes.end()) continue;
            std::printf("                    %8s %10.3f %10.3f %10.3f\n", n, bare->second * 1e3,
                        (list->second - bare->second) * 1e3, (open->second - list->second) * 1e3);
        }
    }

private:
    std::map<std::string, double> FTimes;
};

} // namespace
} // namespace qx

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qx::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
