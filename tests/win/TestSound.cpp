/*
 * Tests sndPlaySound from the name it is given to the samples that reach a sink. The fixture fills
 * a scratch drive C:, mounts it and starts the window system on a headless backend, whose clock
 * the tests set or run forward and whose recorder keeps the events and the last samples. A
 * synchronous call moves that clock by the sound's length, so durations can be checked to the
 * millisecond without real waiting. Later tests shut the system down and start it again with
 * another backend, to check timing without a sink and the conversion done by SDL.
 */
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlAudio.h"
#include "rtl/Drives.h"
#include "support/ScratchDrive.h"
#include "tools/wavgen/Sounds.h"
#include "win/Sound.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDrive;

// 2866 * 1000 / 11025 is 259.95, so the length is rounded and not cut off, which would give 259.
// The tests stop one millisecond before this value and then step onto it.
constexpr std::uint32_t WalkMs = 260; // 2866 frames at 11025 Hz

fs::path SourceWalk() {
    return fs::path(QX_SOURCE_DIR) / "resources" / "drive" / "WALK.WAV";
}

// A temporary drive C: with WALK.WAV and the hostile sound files, and the headless system.
class SoundTest : public ::testing::Test {
protected:
    // The files are in place before the drive is mounted and the system started, so each test
    // finds a complete drive and a clock at 0.
    void SetUp() override {
        fs::copy_file(SourceWalk(), Dir / "WALK.WAV");
        for (const auto& e : fs::directory_iterator(fs::path(QX_TEST_DATA) / "sound"))
            fs::copy_file(e.path(), Dir / e.path().filename());
        // A folder whose name looks like a sound file; the lookup must not take it for one.
        fs::create_directory(Dir / "FOLDER.WAV");
        Drive.Mount();
        StartSystem(std::make_unique<HeadlessBackend>());
    }
    void TearDown() override {
        // Observers capture local variables of the test body by reference, and those are gone by
        // now. The observer has to be removed before anything else can report a sound.
        SetSoundObserver(nullptr);
        // A test may have shut the system down itself and returned early through a skip.
        if (WindowSystem::Running()) WindowSystem::Shutdown();
    }
    void StartSystem(std::unique_ptr<HeadlessBackend> backend) {
        // The plain pointer is taken before the move, which leaves `backend` empty. The window
        // system owns the object from then on, so FBackend is of use only while that system runs.
        FBackend = backend.get();
        WindowSystem::Start(std::move(backend));
    }
    HeadlessBackend& Backend() { return *FBackend; }
    RecordingAudio& Recorder() { return FBackend->Recorder(); }
    // The WaitWAV poll: true when nothing plays.
    static bool Quiet() { return sndPlaySound(nullptr, SND_SYNC | SND_NODEFAULT | SND_NOSTOP); }

    ScratchDrive Drive{"qx-sound"};
    // A reference into Drive, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path& Dir = Drive.Folder();

private:
    // Not owned; replaced whenever a test starts the system again.
    HeadlessBackend* FBackend = nullptr;
};

TEST_F(SoundTest, FileNamesAreFoundWithoutRegardToCase) {
    for (const char* name : {"Walk.WAV", "walk.WAV", "WALK.WAV", "c:\\walk.wav", "\\Walk.wav"}) {
        SCOPED_TRACE(name);
        // Each round looks at entry 0, so the records of the round before have to go.
        Recorder().ClearRecords();
        EXPECT_TRUE(sndPlaySound(name, SND_ASYNC | SND_NODEFAULT));
        ASSERT_EQ(Recorder().Records().size(), 1u);
        const SoundEvent& e = Recorder().Records()[0];
        EXPECT_EQ(e.Source, SoundSource::File);
        EXPECT_EQ(e.What, "C:\\WALK.WAV") << "the host's spelling";
        EXPECT_EQ(e.Name, name) << "the name as given";
        EXPECT_EQ(e.LengthMs, WalkMs);
    }
}

TEST_F(SoundTest, SystemSoundsAreOurOwnAndAudible) {
    std::vector<std::uint32_t> lengths;
    for (const char* name :
         {"SystemDefault", "SystemAsterisk", "SystemExclamation", "SystemHand", "systemquestion"}) {
        SCOPED_TRACE(name);
        Recorder().ClearRecords();
        EXPECT_TRUE(sndPlaySound(name, SND_ASYNC | SND_NODEFAULT));
        ASSERT_EQ(Recorder().Records().size(), 1u);
        EXPECT_EQ(Recorder().Records()[0].Source, SoundSource::System);
        const auto& data = Recorder().LastSound();
        ASSERT_TRUE(data);
        EXPECT_GE(data->LengthMs, 200u) << "short, but long enough to hear";
        EXPECT_LE(data->LengthMs, 500u);
        // 16-bit samples: some of them far from silence.
        int loudest = 0;
        // Puts each sample together from its low and high byte and widens it to int before taking
        // the absolute value. The bytes 18 FC give FC18, which is -1000 as a signed value and
        // counts as 1000. The test on i + 1 keeps an odd last byte from being read as half a
        // sample.
        for (std::size_t i = 0; i + 1 < data->Samples.size(); i += 2)
            loudest = std::max(
                loudest, std::abs(int(std::int16_t(data->Samples[i] | data->Samples[i + 1] << 8))));
        EXPECT_GT(loudest, 4000) << "not silent";
        EXPECT_LT(loudest, 32767) << "not clipped";
        lengths.push_back(data->LengthMs);
    }
    // The last name in the loop was written in lower case, so this shows that the record holds the
    // table's spelling and not the caller's.
    EXPECT_EQ(Recorder().Records()[0].What, "SystemQuestion") << "the system sound's own name";
    EXPECT_EQ(SystemSound("SystemBeep"), nullptr);
}

TEST_F(SoundTest, ANameThatIsNeitherPlaysTheDefaultChime) {
    // Each name fails in its own way: empty, missing, in a missing folder, a folder itself, broken
    // contents, a wildcard, or another drive. Without SND_NODEFAULT they all end in the same
    // chime, and the call still succeeds.
    for (const char* name : {"#", "", "NOFILE.WAV", "C:\\NODIR\\WALK.WAV", "FOLDER.WAV",
                             "NOTAWAV.WAV", "NOCHAN.WAV", "BIGCHUNK.WAV", "*.WAV", "A:\\X.WAV"}) {
        SCOPED_TRACE(name);
        Recorder().ClearRecords();
        EXPECT_TRUE(sndPlaySound(name, SND_ASYNC));
        ASSERT_EQ(Recorder().Records().size(), 1u);
        const SoundEvent& e = Recorder().Records()[0];
        EXPECT_EQ(e.Source, SoundSource::Default);
        EXPECT_EQ(e.What, "SystemDefault");
        // Compares pointers, not samples: the default sound is the one shared object and not a
        // copy.
        EXPECT_EQ(Recorder().LastSound(), SystemSound("SystemDefault"));
    }
}

TEST_F(SoundTest, NoDefaultFailsAndLeavesThePlayingSoundAlone) {
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    Backend().RunFor(100);
    EXPECT_FALSE(sndPlaySound("NOFILE.WAV", SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound("NOTAWAV.WAV", SND_SYNC | SND_NODEFAULT));
    EXPECT_EQ(Backend().NowMs(), 100u) << "a failed sync call does not wait";
    EXPECT_EQ(Recorder().Records().size(), 1u) << "nothing new played";
    // The clock stands at 100, and 100 + 159 = 259 is the last millisecond of the 260 the walk
    // lasts. If either failed call had stopped or restarted the sound, one of the two checks
    // around the end would fail.
    Backend().RunFor(WalkMs - 101);
    EXPECT_FALSE(Quiet()) << "the first sound plays on";
    Backend().RunFor(1);
    EXPECT_TRUE(Quiet());
}

TEST_F(SoundTest, TruncatedFileGivesNoMoreThanItHolds) {
    Recorder().ClearRecords();
    EXPECT_TRUE(sndPlaySound("TRUNC.WAV", SND_ASYNC));
    ASSERT_EQ(Recorder().Records().size(), 1u);
    const SoundEvent& e = Recorder().Records()[0];
    // Both outcomes are accepted, playing what is there or falling back to the default. What may
    // not happen is a sound with more samples than the file has bytes for.
    if (e.Source == SoundSource::File)
        EXPECT_LE(Recorder().LastSound()->Samples.size(), 100u) << "only the bytes there are";
    else
        EXPECT_EQ(e.Source, SoundSource::Default);
}

TEST_F(SoundTest, HugeFileIsNotReadButReplacedByTheDefault) {
    { std::ofstream(Dir / "HUGE.WAV").put('R'); }
    // Grows the one-byte file to a single byte over the limit without writing the contents, so the
    // test needs no large buffer.
    fs::resize_file(Dir / "HUGE.WAV", MaxSoundFileBytes + 1);
    EXPECT_FALSE(sndPlaySound("HUGE.WAV", SND_ASYNC | SND_NODEFAULT));
}

// An 8-bit mono PCM WAV of `frames` samples of `value` at `rate`.
std::vector<std::uint8_t> PcmWav(std::uint32_t rate, std::uint32_t frames, std::uint8_t value) {
    // Builds the whole file in memory. One byte per frame keeps the arithmetic simple: `frames` is
    // also the size of the data, and the length in milliseconds is frames * 1000 / rate.
    std::vector<std::uint8_t> w;
    // Takes exactly four characters, so the tag "fmt " needs its trailing space.
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            w.push_back(std::uint8_t(t[i]));
    };
    // Lowest byte first, as RIFF requires: 800, which is 320 in hexadecimal, becomes 20 03 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        w.push_back(std::uint8_t(v));
        w.push_back(std::uint8_t(v >> 8));
    };
    text("RIFF");
    // The size counts what follows this field: 4 bytes for "WAVE", 8 + 16 for the format chunk and
    // 8 for the header of the data chunk make 36, and then the samples.
    u32(36 + frames);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1);
    u32(rate);
    // Bytes per second, equal to the rate because a frame is one channel of one byte. The next two
    // values, 1 byte per frame and 8 bits per sample, have to agree with it.
    u32(rate);
    u16(1);
    u16(8);
    text("data");
    u32(frames);
    w.insert(w.end(), frames, value);
    return w;
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    // Truncates, so writing to an existing name replaces the file instead of leaving old bytes at
    // its end.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(SoundTest, AFileIsDecodedOnceForItsContent) {
    WriteBytes(Dir / "STEP.WAV", PcmWav(8000, 800, 100));
    ASSERT_TRUE(sndPlaySound("STEP.WAV", SND_ASYNC));
    const std::shared_ptr<const SoundData> first = Recorder().LastSound();
    ASSERT_TRUE(first);
    ASSERT_TRUE(sndPlaySound("step.wav", SND_ASYNC));
    // The same pointer means the decoded sound was kept, and the other spelling of the name leads
    // to the same entry.
    EXPECT_EQ(Recorder().LastSound(), first) << "played again: the same samples, not read anew";

    // The same name and size with other samples: other content, read again.
    WriteBytes(Dir / "STEP.WAV", PcmWav(8000, 800, 200));
    // Name and size are unchanged, so a cache that looked only at these would hand back the old
    // samples.
    ASSERT_TRUE(sndPlaySound("STEP.WAV", SND_ASYNC));
    const std::shared_ptr<const SoundData> second = Recorder().LastSound();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Samples.front(), 200) << "the new content";
    // Another file played in between must not push the decoded STEP.WAV out.
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    ASSERT_TRUE(sndPlaySound("STEP.WAV", SND_ASYNC));
    EXPECT_EQ(Recorder().LastSound(), second) << "kept beside another file";
}

TEST_F(SoundTest, ASoundLongerThanTheServicePlaysIsRefusedWithItsReason) {
    constexpr std::uint32_t rate = 8000;
    // With a limit of 600 s this is 600 * 8000 + 8000 = 4,808,000 frames, or 601 s. FITS.WAV below
    // has exactly 600 s and must still play, so the limit itself is allowed.
    const std::uint32_t frames = MaxSoundMs / 1000 * rate + rate; // a second too long
    WriteBytes(Dir / "LONG.WAV", PcmWav(rate, frames, 128));
    WriteBytes(Dir / "FITS.WAV", PcmWav(rate, MaxSoundMs / 1000 * rate, 128));
    std::vector<std::string> lines;
    SetSoundObserver([&](const SoundEvent& e) { lines.push_back(SoundEventText(e)); });
    for (int again = 0; again < 2; ++again) {
        EXPECT_FALSE(sndPlaySound("LONG.WAV", SND_ASYNC | SND_NODEFAULT)) << "fails as not found";
        EXPECT_TRUE(sndPlaySound("LONG.WAV", SND_ASYNC)) << "the default sound instead";
    }
    EXPECT_TRUE(sndPlaySound("FITS.WAV", SND_ASYNC | SND_NODEFAULT)) << "ten minutes play";
    const std::string reason = "(C:\\LONG.WAV: 601 s, longer than the 600 s the service plays)";
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "\"LONG.WAV\" ASYNC|NODEFAULT none " + reason);
    // The reason is also given when the default sound plays; otherwise the log would not tell a
    // refused file from a missing one.
    EXPECT_EQ(lines[1], "\"LONG.WAV\" ASYNC default SystemDefault " +
                            std::to_string(SystemSound("SystemDefault")->LengthMs) + "ms " +
                            reason);
    EXPECT_EQ(lines[2], lines[0]) << "the refusal is remembered with the file";
    EXPECT_EQ(lines[4], "\"FITS.WAV\" ASYNC|NODEFAULT file C:\\FITS.WAV 600000ms");
}

TEST_F(SoundTest, SyncReturnsAfterTheSoundWhileMessagesWait) {
    const HWND none{};
    // Posted before the call, so it is in the queue during the whole wait. A wait that dispatched
    // messages would have taken it out.
    PostMessage(none, WM_USER + 1);
    Backend().SetNow(1000);
    EXPECT_TRUE(sndPlaySound("walk.WAV", SND_SYNC));
    EXPECT_EQ(Backend().NowMs(), 1000u + WalkMs) << "the sound's length passed on the clock";
    EXPECT_TRUE(Quiet()) << "over when the call returns";
    MSG msg;
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE)) << "the message still waits";
    EXPECT_EQ(msg.Message, UINT(WM_USER + 1));
}

TEST_F(SoundTest, AsyncReturnsAtOnceAndPlaysForItsLength) {
    Backend().SetNow(500);
    EXPECT_TRUE(sndPlaySound("Walk.WAV", SND_ASYNC));
    EXPECT_EQ(Backend().NowMs(), 500u);
    EXPECT_FALSE(Quiet());
    Backend().RunFor(WalkMs - 1);
    EXPECT_FALSE(Quiet()) << "one millisecond before its end";
    Backend().RunFor(1);
    EXPECT_TRUE(Quiet());
}

TEST_F(SoundTest, NewSoundReplacesThePlayingOne) {
    const std::uint32_t asterisk = SystemSound("SystemAsterisk")->LengthMs;
    ASSERT_TRUE(sndPlaySound("SystemHand", SND_ASYNC));
    Backend().RunFor(100);
    ASSERT_TRUE(sndPlaySound("SystemAsterisk", SND_ASYNC));
    // The new sound starts at 100 and ends at 100 + asterisk. The clock stops one millisecond
    // short of that and then reaches it, so an end kept from SystemHand would show unless the two
    // happened to coincide.
    Backend().RunFor(asterisk - 1);
    EXPECT_FALSE(Quiet());
    Backend().RunFor(1);
    EXPECT_TRUE(Quiet()) << "the new sound's end counts, not the old one's";
    ASSERT_EQ(Recorder().Records().size(), 2u);
    EXPECT_EQ(Recorder().Records()[1].StartMs, 100u);
}

TEST_F(SoundTest, NoStopRefusesWhileASoundPlaysAndPlaysWhenQuiet) {
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    EXPECT_FALSE(sndPlaySound("SystemAsterisk", SND_ASYNC | SND_NOSTOP));
    // A refused synchronous call must not wait either, which the clock still at 0 confirms.
    EXPECT_FALSE(sndPlaySound("SystemAsterisk", SND_SYNC | SND_NOSTOP));
    EXPECT_EQ(Backend().NowMs(), 0u);
    EXPECT_EQ(Recorder().Records().size(), 1u);
    EXPECT_FALSE(Quiet()) << "nothing was stopped";
    Backend().RunFor(WalkMs);
    EXPECT_TRUE(sndPlaySound("SystemAsterisk", SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(Recorder().Records().size(), 2u);
}

TEST_F(SoundTest, NullNameStopsTheSoundUnlessNoStopAsks) {
    // Quiet passes a null name together with SND_NOSTOP, which turns the stop request into a
    // question. That is why it can be called twice in a row below without ending the sound.
    EXPECT_TRUE(Quiet()) << "nothing plays at the start";
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    EXPECT_FALSE(Quiet());
    EXPECT_FALSE(Quiet()) << "asking stops nothing";
    EXPECT_TRUE(sndPlaySound(nullptr, SND_ASYNC));
    EXPECT_TRUE(Quiet()) << "stopped";
    ASSERT_EQ(Recorder().Records().size(), 2u);
    EXPECT_EQ(Recorder().Records()[1].Source, SoundSource::Stop);
    EXPECT_TRUE(sndPlaySound(nullptr, SND_SYNC)) << "stopping nothing is harmless";
    // The second stop found nothing playing, so it succeeds but leaves no record: still the start
    // and the one stop.
    EXPECT_EQ(Recorder().Records().size(), 2u);
}

TEST_F(SoundTest, LoopPlaysUntilStoppedAndOnlyWithAsync) {
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC | SND_LOOP));
    // Ten full lengths, 2600 ms, after which a sound played once would be long over.
    Backend().RunFor(10 * WalkMs);
    EXPECT_FALSE(Quiet()) << "still looping";
    sndPlaySound(nullptr, SND_ASYNC);
    EXPECT_TRUE(Quiet());
    Backend().SetNow(0);
    // SND_LOOP has no effect here. If it had, a synchronous call would never see an end and would
    // not return.
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_SYNC | SND_LOOP));
    EXPECT_EQ(Backend().NowMs(), WalkMs) << "a sync loop plays once";
}

TEST_F(SoundTest, MemoryImagePlaysAsTheFileWould) {
    const std::vector<std::uint8_t> image = ReadBytes(SourceWalk());
    // With SND_MEMORY the name argument is the address of the image. No length is passed, so only
    // the image's own header can tell how long it is.
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<const char*>(image.data()), SND_ASYNC | SND_MEMORY));
    ASSERT_EQ(Recorder().Records().size(), 1u);
    EXPECT_EQ(Recorder().Records()[0].Source, SoundSource::Memory);
    EXPECT_EQ(Recorder().Records()[0].LengthMs, WalkMs);
    const char junk[16] = "not a riff head";
    EXPECT_FALSE(sndPlaySound(junk, SND_ASYNC | SND_MEMORY | SND_NODEFAULT));
}

TEST_F(SoundTest, WaitEndsAtTheNextTimerOrTheSoundsEnd) {
    HWND none{};
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    WaitMessageOrSoundEnd();
    EXPECT_EQ(Backend().NowMs(), WalkMs) << "no timer: until the sound's end";
    Backend().SetNow(0);
    ASSERT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    // Due at 100, well before the sound's end at 260, so the wait must return at the earlier of
    // the two.
    SetTimer(none, 7, 100, nullptr);
    WaitMessageOrSoundEnd();
    EXPECT_EQ(Backend().NowMs(), 100u) << "the timer first";
    // The timer repeats, so it is removed rather than left running for the rest of the test.
    KillTimer(none, 7);
}

TEST_F(SoundTest, ObserverHearsEveryCallButTheQuery) {
    std::vector<std::string> lines;
    SetSoundObserver([&](const SoundEvent& e) { lines.push_back(SoundEventText(e)); });
    Backend().SetNow(40);
    sndPlaySound("Walk.WAV", SND_ASYNC);
    Quiet();
    // The walk that began at 40 is still playing, so this call is refused, and the refusal is
    // reported as well.
    sndPlaySound("SystemHand", SND_ASYNC | SND_NOSTOP);
    sndPlaySound(nullptr, SND_SYNC);
    // A quote, a backslash and a control character in one name: the text form must escape all
    // three so that a line stays readable and unambiguous.
    sndPlaySound("a\"b\\c\x01.wav", SND_SYNC | SND_NODEFAULT);
    sndPlaySound("X.WAV", SND_ASYNC | SND_LOOP);
    sndPlaySound(nullptr, SND_SYNC);
    sndPlaySound("SystemHand", SND_SYNC);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\"Walk.WAV\" ASYNC file C:\\WALK.WAV 260ms",
                         "\"SystemHand\" ASYNC|NOSTOP refused",
                         "stop",
                         "\"a\\\"b\\\\c\\x01.wav\" SYNC|NODEFAULT none",
                         "\"X.WAV\" ASYNC|LOOP default SystemDefault " +
                             std::to_string(SystemSound("SystemDefault")->LengthMs) + "ms",
                         "stop",
                         "\"SystemHand\" SYNC system SystemHand " +
                             std::to_string(SystemSound("SystemHand")->LengthMs) + "ms",
                     }));
    SetSoundObserver(nullptr);
    sndPlaySound("Walk.WAV", SND_ASYNC);
    // Eight calls were made while the observer was set, and the query among them is not reported,
    // which leaves seven; the call after the removal adds none.
    EXPECT_EQ(lines.size(), 7u) << "removed";
}

TEST_F(SoundTest, TheRecorderKeepsTheLatestWhileTheObserverHearsEverySound) {
    // Enough to go round the bounded store twice and stop three entries past its start, so the
    // order is also checked where old and new entries meet.
    constexpr std::size_t plays = 2 * RecordingAudio::RecordCapacity + 3;
    std::size_t heard = 0;
    SetSoundObserver([&](const SoundEvent&) { ++heard; });
    Recorder().ClearRecords();
    for (std::size_t i = 0; i < plays; ++i) {
        // Gives each sound its own number as the start time, so the kept entries can be
        // recognised. With a capacity of 10 there would be 23 plays, and 13 to 22 would remain.
        Backend().SetNow(i);
        sndPlaySound(i % 2 ? "SystemHand" : "WALK.WAV", SND_ASYNC);
    }
    EXPECT_EQ(heard, plays) << "every sound as it starts";
    ASSERT_EQ(Recorder().Records().size(), RecordingAudio::RecordCapacity) << "bounded";
    EXPECT_EQ(Recorder().Records().Total(), plays);
    EXPECT_EQ(Recorder().Records().back().StartMs, plays - 1) << "the newest kept";
    EXPECT_EQ(Recorder().Records().front().StartMs, plays - RecordingAudio::RecordCapacity);
}

// A backend without a sink: the service keeps the timing itself.
class SinklessBackend : public HeadlessBackend {
public:
    // A null sink is a valid answer; sounds then have no output, but their start and end still
    // count.
    AudioSink* Audio() override { return nullptr; }
};

TEST_F(SoundTest, WithoutASinkTheTimingStays) {
    // The fixture has already started a system with the ordinary backend, which has to end before
    // another can take its place.
    WindowSystem::Shutdown();
    auto backend = std::make_unique<SinklessBackend>();
    SinklessBackend* b = backend.get();
    StartSystem(std::move(backend));
    EXPECT_TRUE(Quiet()) << "nothing from the run before";
    EXPECT_TRUE(sndPlaySound("WALK.WAV", SND_SYNC));
    EXPECT_EQ(b->NowMs(), WalkMs);
    EXPECT_TRUE(sndPlaySound("WALK.WAV", SND_ASYNC));
    EXPECT_FALSE(Quiet());
    b->RunFor(WalkMs);
    EXPECT_TRUE(Quiet());
}

TEST(WalkSound, GeneratorMakesTheCommittedFile) {
    // Compares every byte, so a change to the generator or to the file alone fails here.
    EXPECT_EQ(wavgen::WalkWav(), ReadBytes(SourceWalk())) << "regenerate-sounds and commit";
    const auto data = DecodeWav(wavgen::WalkWav());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Rate, wavgen::WalkRate);
    EXPECT_EQ(data->Channels, 1);
    EXPECT_EQ(data->Format, AUDIO_U8);
    EXPECT_EQ(data->LengthMs, WalkMs);
    const auto [lo, hi] = std::minmax_element(data->Samples.begin(), data->Samples.end());
    // Unsigned 8-bit samples rest at 128. The bounds 100 and 156 lie 28 to either side, so the
    // wave must swing clearly in both directions.
    EXPECT_LT(*lo, 100) << "a step you can hear";
    EXPECT_GT(*hi, 156);
    EXPECT_EQ(data->Samples.back(), 128) << "fades to silence";
}

// The SDL sink with the disk driver: what reaches the device goes into a file.
class DiskAudioBackend : public HeadlessBackend {
public:
    // The sink is a member, so the pointer stays good for as long as the backend lives, and the
    // test can read its counters through the backend.
    AudioSink* Audio() override { return &Sink; }
    SdlAudio Sink;
};

TEST_F(SoundTest, TheSdlSinkConvertsASoundOncePerContent) {
    // Set before the new system starts, because SDL picks its driver from the environment when
    // audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowSystem::Shutdown();
    auto backend = std::make_unique<DiskAudioBackend>();
    DiskAudioBackend* b = backend.get();
    StartSystem(std::move(backend));
    WriteBytes(Dir / "STEP.WAV", PcmWav(8000, 800, 100));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sndPlaySound("STEP.WAV", SND_ASYNC));
    // These values are copied out before the shutdown, since `b` is not to be used once the system
    // that owns the backend has ended.
    const bool opened = b->Sink.DeviceOpen();
    const std::size_t once = b->Sink.Conversions();
    WriteBytes(Dir / "STEP.WAV", PcmWav(8000, 800, 200));
    EXPECT_TRUE(sndPlaySound("STEP.WAV", SND_ASYNC));
    EXPECT_TRUE(sndPlaySound("STEP.WAV", SND_ASYNC));
    const std::size_t twice = b->Sink.Conversions();
    WindowSystem::Shutdown();
    // Cleared before the skip below, which returns from the test; otherwise the setting would
    // carry over to the tests that follow.
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL cannot open its dummy audio driver here";
    EXPECT_EQ(once, 1u) << "three plays of one file, one conversion";
    EXPECT_EQ(twice, 2u) << "the changed file converted again, once";
}

TEST_F(SoundTest, WalkSamplesReachTheDiskDriversFile) {
    const fs::path out = Dir / "disk-audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // Tells SDL's disk driver where to write what a sound card would have received.
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    WindowSystem::Shutdown();
    auto backend = std::make_unique<DiskAudioBackend>();
    DiskAudioBackend* b = backend.get();
    StartSystem(std::move(backend));
    EXPECT_TRUE(sndPlaySound("walk.WAV", SND_SYNC));
    const bool opened = b->Sink.DeviceOpen();
    const SdlAudio::DeviceFormat format = b->Sink.Format();
    EXPECT_TRUE(Quiet()) << "the sync call came back after the end";
    WindowSystem::Shutdown(); // closes the device and its file
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!opened) GTEST_SKIP() << "SDL cannot open its disk audio driver here";

    const auto walk = DecodeWav(ReadBytes(SourceWalk()));
    ASSERT_TRUE(walk);
    // The device may run at another rate or sample format than the file, so the walk is converted
    // to the device's format with the sink's own routine before comparing.
    const std::vector<std::uint8_t> expected = SdlAudio::Convert(*walk, format);
    ASSERT_FALSE(expected.empty());
    const std::vector<std::uint8_t> written = ReadBytes(out);
    ASSERT_GE(written.size(), expected.size());
    // Looks for the samples as one unbroken run anywhere in the file, because the device also
    // writes silence before and after the sound.
    EXPECT_NE(std::search(written.begin(), written.end(), expected.begin(), expected.end()),
              written.end())
        << "the converted samples of WALK.WAV, whole and in order";
}

} // namespace
} // namespace qx
