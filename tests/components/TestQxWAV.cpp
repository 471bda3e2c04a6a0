/*
 * Checks a wave-file control on the headless backend, where sounds are recorded instead of heard
 * and time is a clock the tests can read and set. The fixture puts a copy of WALK.WAV into a
 * scratch folder mounted as a drive, then places a probe subclass of the control on a form.
 * Playback tests drive the control and read back the recorder's entries and the clock. Drawing
 * tests write small files with known bytes, paint the control into a bitmap and look at single
 * pixels or count colours. Setting the file name paints at once, so open counts and errors from
 * the view already exist when the setter returns.
 */
#include "backends/headless/HeadlessBackend.h"
#include "components/QxWAV.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "rtl/UntypedFile.h"
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/Timer.h"
#include "win/Sound.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ScratchDrive;
using test::UiTest;

// Playing time of WALK.WAV on the backend's clock. The synchronous play and WaitWAV tests both
// rely on it, so it has to change together with that resource file.
constexpr std::uint64_t WalkMs = 260;
constexpr int ViewW = 40;
constexpr int ViewH = 30;
// Row 15, where a sample of 128 lands; smaller samples are drawn above it and larger ones below.
constexpr int Mid = ViewH / 2;

// Counts its paints and the files its view opens; can make the file vanish just before.
class TProbeWAV : public TQxWAV {
public:
    using TQxWAV::TQxWAV;
    int Paints = 0;
    int Opens = 0;
    // An empty path switches the removal off.
    fs::path VanishBeforeOpen;

protected:
    void WMPaint(TMessage& m) override {
        ++Paints;
        TQxWAV::WMPaint(m);
    }
    void OpenWaveFile(TFile& f) override {
        ++Opens;
        // Runs after the control has decided to open the file and before the real open, which is
        // the gap needed to make that open fail.
        if (!VanishBeforeOpen.empty()) fs::remove(VanishBeforeOpen);
        TQxWAV::OpenWaveFile(f);
    }
};

// Holds the scratch drive, the form and the probe control for each test. The control gets the form
// as its owner, so no test deletes it.
class QxWAVTest : public UiTest {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(QX_SOURCE_DIR) / "resources" / "drive" / "WALK.WAV",
                      Dir / "WALK.WAV");
        // The file is copied in first, so the drive already holds WALK.WAV once it is mounted.
        Drive.Mount();
        // FileMode is a global that the control's painting changes, so its value is kept from
        // before any control exists.
        OldFileMode = FileMode;
        UiTest::SetUp();
        Form = NewFormAt(Bounds(100, 100, 300, 200));
        Wav = new TProbeWAV(Form);
        Wav->SetBounds(10, 10, ViewW, ViewH);
        Wav->SetParent(Form);
        // Works off the messages left from creating and placing the control, so that a test's
        // paint counts start from a settled state.
        HeadlessBackend::Pump();
    }
    void TearDown() override {
        // The windows go first: a paint during teardown could otherwise change FileMode again
        // after it was restored.
        UiTest::TearDown();
        FileMode = OldFileMode;
    }
    void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(Dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file: a 45-byte head of 0x55, then the samples.
    void WriteSamples(const char* name, const std::vector<std::uint8_t>& samples) {
        // The head is filler, not a real wave header, so these files work just because the view
        // reads samples from offset 45 on. A head byte mistaken for a sample would show: 0x55 is
        // 85, and 15 + 30 * (85 - 128) / 256 gives row 10, off the centre line.
        std::vector<std::uint8_t> bytes(45, 0x55);
        bytes.insert(bytes.end(), samples.begin(), samples.end());
        WriteFile(name, bytes);
    }
    // Paints the control into a fresh bitmap of its size, filled with white first.
    std::unique_ptr<TBitmap> PaintToBitmap(TQxWAV* w) {
        auto bmp = std::make_unique<TBitmap>();
        // A control of width 0 still needs a bitmap with at least one column.
        bmp->SetWidth(std::max(w->Width(), 1));
        bmp->SetHeight(std::max(w->Height(), 1));
        // White is not a colour of the view's background, lines or trace, so white pixels left
        // afterwards mark places the control did not paint.
        bmp->Canvas()->Brush()->SetColor(clWhite);
        bmp->Canvas()->FillRect(TRect{0, 0, bmp->Width(), bmp->Height()});
        // The canvas handle travels in WPARAM, which makes the control draw into the bitmap
        // instead of its window. This goes through WMPaint, so it raises Paints, and Opens too
        // when the file is opened.
        w->Perform(WM_PAINT, WPARAM(bmp->Canvas()->Handle()), 0);
        return bmp;
    }
    int CountColor(TBitmap& bmp, TColor c, int x0 = 0, int x1 = -1) {
        // x1 is exclusive, and a negative value stands for the bitmap's full width.
        if (x1 < 0) x1 = bmp.Width();
        int n = 0;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += bmp.Canvas()->Pixels(x, y) == c;
        return n;
    }
    // Returns the live log, not a copy: ClearRecords empties what an earlier call returned.
    const TRingLog<SoundEvent>& Sounds() { return Backend().Recorder().Records(); }

    // Must stay declared before Dir, which is initialised from it.
    ScratchDrive Drive{"qx-wav"};
    const fs::path& Dir = Drive.Folder();
    Byte OldFileMode = 0;
    TForm* Form = nullptr;
    TProbeWAV* Wav = nullptr;
};

TEST_F(QxWAVTest, CreatedWithItsDefaultsAndPublishedInOrder) {
    TQxWAV w(nullptr);
    EXPECT_EQ(w.Width(), 25);
    EXPECT_EQ(w.Height(), 25);
    EXPECT_EQ(w.Flags(), SYNC);
    EXPECT_EQ(w.FileName(), "");
    EXPECT_FALSE(w.Play());
    EXPECT_TRUE(w.Visible());
    const TClassInfo& info = TQxWAV::StaticClassInfo();
    std::vector<String> own;
    for (const TPropInfo& p : info.Properties)
        own.push_back(p.Name);
    EXPECT_EQ(own, (std::vector<String>{"Flags", "FileName", "Play", "ShowHint", "Visible"}));
    for (const char* name : {"Flags", "FileName", "Play"})
        EXPECT_FALSE(info.FindProperty(name)->HasDefault) << name << " is always written";
    for (const char* name : {"Beep", "PlayWAV", "WaitWAV"})
        EXPECT_NE(info.FindMethod(name), nullptr) << name << " found by name";
}

TEST_F(QxWAVTest, FlagsRedrawsNothingFileNameRedrawsAtOnce) {
    const int before = Wav->Paints;
    Wav->SetFlags(ASYNC);
    // A repaint that was merely queued would arrive here, so the unchanged count rules out a
    // delayed paint as well. After SetFileName there is no pump on purpose, to prove that its
    // paint is immediate.
    HeadlessBackend::Pump();
    EXPECT_EQ(Wav->Paints, before) << "Flags only stores";
    Wav->SetFileName("WALK.WAV");
    EXPECT_EQ(Wav->Paints, before + 1) << "painted before the setter returns";
    EXPECT_EQ(Wav->Opens, 1);
}

TEST_F(QxWAVTest, PlayReadsBackFalseSyncWaitsAsyncDoesNot) {
    struct Case {
        tFlags Flags;
        const char* Name;
        std::uint64_t Waited;
        UINT Passed;
    };
    for (const Case& c :
         {Case{SYNC, "walk.WAV", WalkMs, SND_SYNC}, Case{ASYNC, "Walk.WAV", 0, SND_ASYNC}}) {
        SCOPED_TRACE(c.Name);
        Backend().Recorder().ClearRecords();
        // Stops whatever is still playing, so each case starts in silence. The call leaves no
        // record, as the count of 1 below confirms.
        sndPlaySound(nullptr, SND_SYNC);
        const std::uint64_t t0 = Backend().NowMs();
        Wav->SetFlags(c.Flags);
        Wav->SetFileName(c.Name);
        Wav->SetPlay(true);
        EXPECT_FALSE(Wav->Play());
        EXPECT_EQ(Backend().NowMs() - t0, c.Waited);
        ASSERT_EQ(Sounds().size(), 1u);
        // The name is recorded as it was given, while the File source shows that the drive found
        // WALK.WAV despite the different case.
        EXPECT_EQ(Sounds()[0].Name, c.Name);
        EXPECT_EQ(Sounds()[0].Flags, c.Passed) << "no NODEFAULT";
        EXPECT_EQ(Sounds()[0].Source, SoundSource::File);
        Wav->SetPlay(false);
        EXPECT_EQ(Sounds().size(), 1u) << "False plays nothing";
    }
}

TEST_F(QxWAVTest, MissingFilePlaysTheDefaultSystemSoundNameToo) {
    Wav->SetFlags(ASYNC);
    Wav->SetFileName("NOSUCH.WAV");
    Wav->SetPlay(true);
    Wav->SetFileName("SystemExclamation");
    Wav->SetPlay(true);
    ASSERT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(Sounds()[0].Source, SoundSource::Default);
    EXPECT_EQ(Sounds()[1].Source, SoundSource::System);
    auto bmp = PaintToBitmap(Wav);
    // All 1200 pixels are black, so not even the red centre line is drawn when the name matches no
    // file.
    EXPECT_EQ(CountColor(*bmp, clBlack), ViewW * ViewH) << "no file: the view stays black";
    EXPECT_EQ(Wav->Opens, 0);
}

TEST_F(QxWAVTest, BeepPlaysTheDefaultSoundAtOnce) {
    // A start value other than 0 makes it visible if Beep waited or reset the clock.
    Backend().SetNow(77);
    Wav->Beep();
    EXPECT_EQ(Backend().NowMs(), 77u);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].Name, "#");
    EXPECT_EQ(Sounds()[0].Flags, UINT(SND_ASYNC));
    EXPECT_EQ(Sounds()[0].Source, SoundSource::Default);
}

TEST_F(QxWAVTest, PlayWAVPassesItsFlagsAndLeavesTheControlAlone) {
    Wav->SetFileName("WALK.WAV");
    Wav->PlayWAV("NOSUCH.WAV", SND_ASYNC | SND_NODEFAULT);
    EXPECT_TRUE(Sounds().empty()) << "NODEFAULT passed through: nothing played";
    Wav->PlayWAV("Walk.WAV", SND_ASYNC);
    ASSERT_EQ(Sounds().size(), 1u);
    // What holds the resolved path with the file's own spelling, unlike Name, which keeps the
    // caller's.
    EXPECT_EQ(Sounds()[0].What, "C:\\WALK.WAV");
    EXPECT_EQ(Wav->FileName(), "WALK.WAV");
    // Still the default, although both calls passed SND_ASYNC.
    EXPECT_EQ(Wav->Flags(), SYNC);
}

TEST_F(QxWAVTest, NamesOf80OrMoreCharactersAreRefusedNotCut) {
    // C:\D\D\...\WALK.WAV of exactly 79 characters names a file; one character more would
    // name that same file if the name were cut to the buffer.
    constexpr int depth = 34;
    fs::path dir = Dir;
    String fitting = "C:\\";
    for (int i = 0; i < depth; ++i) {
        dir /= "D";
        fitting += "D\\";
    }
    fitting += "WALK.WAV";
    // 3 for the drive, 34 * 2 = 68 for the folders and 8 for the file name make 79. A change to
    // depth or to the buffer size breaks this sum and stops the test here.
    ASSERT_EQ(fitting.size(), TQxWAV::NameBufferSize - 1);
    fs::create_directories(dir);
    fs::copy_file(Dir / "WALK.WAV", dir / "WALK.WAV");

    Wav->SetFlags(ASYNC);
    Wav->SetFileName(fitting);
    Wav->SetPlay(true);
    Wav->PlayWAV(fitting, SND_ASYNC);
    ASSERT_EQ(Sounds().size(), 2u) << "79 characters play as they are";
    EXPECT_EQ(Sounds()[0].Source, SoundSource::File);
    EXPECT_EQ(Sounds()[1].Name, fitting);

    // Gives names of 80, 81, 200 and 255 characters, from the first refused length upwards.
    for (std::size_t extra : {1u, 2u, 121u, 176u}) {
        const String name = fitting + String(extra, 'X');
        SCOPED_TRACE(name.size());
        Backend().Recorder().ClearRecords();
        Wav->SetFileName(name);
        EXPECT_EQ(Wav->FileName(), ShortStr(name)) << "stored as it is";
        // Both ways of playing are tried, since Play takes the stored name and PlayWAV takes its
        // argument.
        for (const bool viaPlay : {true, false}) {
            try {
                if (viaPlay)
                    Wav->SetPlay(true);
                else
                    Wav->PlayWAV(name, SND_ASYNC);
                ADD_FAILURE() << (viaPlay ? "Play" : "PlayWAV") << ": no error";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.ErrorCode(), TQxWAV::NameTooLongError);
                EXPECT_NE(e.Message().find("79"), String::npos) << "says why";
            }
        }
        EXPECT_FALSE(Wav->Play()) << "Play reads False after the refusal too";
        EXPECT_TRUE(Sounds().empty()) << "nothing played, the cut name least of all";
    }
}

TEST_F(QxWAVTest, WaitWAVWithNothingPlayingProcessesMessagesOnce) {
    // A cursor other than the default tells a reset to crDefault apart from a restore of the
    // previous cursor.
    Screen()->SetCursor(crCross);
    PostMessage(Form->Handle(), WM_NULL);
    const std::uint64_t t0 = Backend().NowMs();
    Wav->WaitWAV();
    MSG msg;
    // PM_NOREMOVE just looks at the queue; finding nothing means that WaitWAV took out the WM_NULL
    // posted above.
    EXPECT_FALSE(PeekMessage(msg, PM_NOREMOVE)) << "the posted message was processed";
    EXPECT_EQ(Backend().NowMs(), t0) << "no waiting";
    EXPECT_EQ(Screen()->Cursor(), crDefault) << "not the cursor from before";
}

TEST_F(QxWAVTest, WaitWAVWaitsForTheSoundRunningTimersMeanwhile) {
    Screen()->SetCursor(crCross);
    TTimer* timer = new TTimer(Form);
    std::vector<std::uint64_t> ticks;
    std::vector<TCursor> cursors;
    timer->SetInterval(100);
    // Notes the time and the cursor from inside the wait, the one moment when the hourglass can be
    // seen.
    timer->SetOnTimer([&](TObject*) {
        ticks.push_back(Backend().NowMs());
        cursors.push_back(Screen()->Cursor());
    });
    Wav->PlayWAV("WALK.WAV", SND_ASYNC);
    Wav->WaitWAV();
    // Compares with the clock itself, not a difference, so the test relies on the clock standing
    // at 0 when the sound starts.
    EXPECT_EQ(Backend().NowMs(), WalkMs) << "returns at the sound's end";
    // With an interval of 100 and a sound of 260 ms, the third tick at 300 would come too late.
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{100, 200})) << "the loop ran the timer";
    EXPECT_EQ(cursors, (std::vector<TCursor>{crHourGlass, crHourGlass}));
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    // SND_NOSTOP makes the call fail while another sound is playing, so success shows that the
    // sound is really over.
    EXPECT_TRUE(sndPlaySound(nullptr, SND_SYNC | SND_NODEFAULT | SND_NOSTOP));
}

TEST_F(QxWAVTest, SilentFileTracesTheCentreLine) {
    // 128 is the resting level of unsigned 8-bit samples, so the trace covers the centre line.
    WriteSamples("SILENT.WAV", std::vector<std::uint8_t>(4000, 128));
    Wav->SetFileName("SILENT.WAV");
    auto bmp = PaintToBitmap(Wav);
    for (int x : {1, 20, ViewW - 2})
        EXPECT_EQ(bmp->Canvas()->Pixels(x, Mid), clLime) << "trace on the centre line at " << x;
    EXPECT_EQ(bmp->Canvas()->Pixels(20, Mid - 3), clBlack) << "above it";
    EXPECT_EQ(bmp->Canvas()->Pixels(20, Mid + 3), clBlack) << "below it";
    EXPECT_EQ(CountColor(*bmp, clWhite), 0) << "all of the view is painted";
}

TEST_F(QxWAVTest, SamplesAboveAndBelowTheCentre) {
    // Width 40, 45 + 4000 bytes: step 101; sample k at 45 + 101k. All 0 or all 255.
    for (Byte value : {Byte(0), Byte(255)}) {
        SCOPED_TRACE(int(value));
        WriteSamples("LOUD.WAV", std::vector<std::uint8_t>(4000, value));
        Wav->SetFileName("LOUD.WAV");
        auto bmp = PaintToBitmap(Wav);
        // For 0 this is 15 + 30 * -128 / 256 = 0, the top row. For 255 it is 15 + 3810 / 256 = 15
        // + 14 = 29, the bottom row, so the extremes just fit into the 30 rows.
        const int y = Mid + ViewH * (int(value) - 128) / 256;
        EXPECT_EQ(bmp->Canvas()->Pixels(20, y), clLime) << "the trace at " << y;
        EXPECT_EQ(bmp->Canvas()->Pixels(20, Mid), clRed) << "the centre line under it";
    }
}

TEST_F(QxWAVTest, FileOf45BytesOrFewerShowsNameAndCentreLineOnly) {
    for (std::size_t size : {0u, 10u, 45u}) {
        SCOPED_TRACE(size);
        // Uses WriteFile because these sizes are whole file sizes; WriteSamples would put 45 bytes
        // in front. At 45 bytes the head is complete but no sample follows.
        WriteFile("TINY.WAV", std::vector<std::uint8_t>(size, 0));
        Wav->SetFileName("TINY.WAV");
        Wav->Canvas()->Font()->SetColor(clWhite); // so that the name shows on black
        auto bmp = PaintToBitmap(Wav);
        EXPECT_EQ(CountColor(*bmp, clLime), 0) << "no trace";
        EXPECT_EQ(bmp->Canvas()->Pixels(ViewW - 1, Mid), clRed) << "centre line to the edge";
        EXPECT_EQ(bmp->Canvas()->Pixels(ViewW - 1, ViewH - 1), clBlack) << "background";
        EXPECT_GT(CountColor(*bmp, clWhite), 0) << "the name";
    }
}

TEST_F(QxWAVTest, FileShorterThanTheViewFinishes) {
    // 60 bytes for 40 columns: a step of 0 made at least 1; samples at 45..59.
    WriteSamples("SHORT.WAV", std::vector<std::uint8_t>(15, 0));
    Wav->SetFileName("SHORT.WAV");
    auto bmp = PaintToBitmap(Wav);
    // 15 - 15 = 0, the top row, as the samples are all 0.
    const int top = Mid - ViewH * 128 / 256;
    EXPECT_EQ(bmp->Canvas()->Pixels(10, top), clLime) << "a sample per column";
    // Fifteen samples at one per column cannot reach column 16.
    EXPECT_EQ(CountColor(*bmp, clLime, 16), 0) << "nothing past the end of the file";
}

TEST_F(QxWAVTest, ViewOfNoWidthFinishes) {
    WriteSamples("SILENT.WAV", std::vector<std::uint8_t>(4000, 128));
    Wav->SetFileName("SILENT.WAV");
    // With no width there are no columns to spread the file over; the test passes if painting ends
    // at all.
    Wav->SetBounds(10, 10, 0, ViewH);
    PaintToBitmap(Wav);
    // One open comes from SetFileName at full width, the second from the paint at width 0.
    EXPECT_EQ(Wav->Opens, 2) << "painted and done";
}

TEST_F(QxWAVTest, InvisibleControlNeverOpensItsFile) {
    Wav->SetVisible(false);
    // Painting a file leaves fmOpenRead behind, so starting from another mode reveals whether the
    // view touched the file.
    FileMode = fmOpenReadWrite;
    Wav->SetFileName("WALK.WAV");
    auto bmp = PaintToBitmap(Wav);
    HeadlessBackend::Pump();
    EXPECT_EQ(Wav->Opens, 0);
    EXPECT_EQ(bmp->Canvas()->Pixels(5, 5), clWhite) << "nothing drawn";
    EXPECT_EQ(FileMode, fmOpenReadWrite) << "not touched";
}

TEST_F(QxWAVTest, ViewLeavesTheFileModeReadOnly) {
    FileMode = fmOpenReadWrite;
    Wav->SetFileName("WALK.WAV");
    // The change outlasts the paint and affects later opens in the program that depend on this
    // global; the fixture's TearDown undoes it for the next test.
    EXPECT_EQ(FileMode, fmOpenRead);
}

TEST_F(QxWAVTest, FileVanishingBeforeTheOpenShowsAnErrorBoxAndGoesOn) {
    Wav->VanishBeforeOpen = Dir / "WALK.WAV";
    // Must be arranged before the name is set: the paint, and with it the error box, runs inside
    // that setter.
    AnswerBoxes(Form);
    Wav->SetFileName("WALK.WAV");
    HeadlessBackend::Pump();
    // The failed open ends up in the application's error log rather than as an exception out of
    // SetFileName. The assertion stops the test early if nothing was logged.
    ASSERT_EQ(Application()->ErrorLog().size(), 1u);
    EXPECT_EQ(Application()->ShownMessages().size(), 1u) << "one error box";
    EXPECT_TRUE(IsWindowEnabled(Form->Handle())) << "the window stays usable";
    // The next paint finds no file and stays black, without a new error.
    Wav->Invalidate();
    HeadlessBackend::Pump();
    EXPECT_EQ(Application()->ErrorLog().size(), 1u);
    auto bmp = PaintToBitmap(Wav);
    // The file is gone by now, so this paint takes the same all-black path as a name that matches
    // no file.
    EXPECT_EQ(CountColor(*bmp, clBlack), ViewW * ViewH);
}

} // namespace
} // namespace qx
