#include "win/Sound.h"

#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"
#include "rtl/HostPath.h"
#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "win/SdlLibrary.h"
#include "win/SilentAudio.h"
#include "win/WindowSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

namespace qx {

namespace {

// The system sounds are made at this rate, 16-bit mono.
constexpr int SynthRate = 22050;
constexpr double SynthPeak = 12000.0; // of 32767: loud enough, never clipping when partials add

// A decaying tone: frequency in Hz, start and length in seconds, the time in which it fades
// to a third, and its share of SynthPeak.
struct Tone {
    double Hz;
    double Start;
    double Length;
    double Decay;
    double Level;
};

std::shared_ptr<const SoundData> Synthesize(double seconds, std::initializer_list<Tone> tones,
                                            bool square = false) {
    auto data = std::make_shared<SoundData>();
    data->Format = AUDIO_S16SYS;
    data->Rate = SynthRate;
    data->Channels = 1;
    const int frames = int(seconds * SynthRate);
    std::vector<double> mix(std::size_t(frames), 0.0);
    for (const Tone& t : tones) {
        const int from = int(t.Start * SynthRate);
        const int count = std::min(frames - from, int(t.Length * SynthRate));
        for (int i = 0; i < count; ++i) {
            const double s = double(i) / SynthRate;
            double wave = std::sin(2 * std::numbers::pi * t.Hz * s);
            if (square) wave = wave >= 0 ? 0.6 : -0.6;
            // A short attack keeps the start from clicking.
            const double attack = std::min(1.0, s / 0.004);
            mix[std::size_t(from + i)] += t.Level * attack * std::exp(-s / t.Decay) * wave;
        }
    }
    data->Samples.resize(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = Sint16(std::lround(std::clamp(mix[std::size_t(i)], -1.0, 1.0) * SynthPeak));
        std::memcpy(&data->Samples[std::size_t(i) * 2], &v, 2);
    }
    data->LengthMs = std::uint32_t((std::int64_t(frames) * 1000 + SynthRate - 1) / SynthRate);
    return data;
}

struct NamedSound {
    const char* Name;
    std::shared_ptr<const SoundData> Data;
};

const std::array<NamedSound, 5>& SystemSounds() {
    static const std::array<NamedSound, 5> sounds{{
        // Two bell strokes, high then lower, each with its octave.
        {"SystemDefault", Synthesize(0.45, {{1318.5, 0.0, 0.45, 0.12, 0.7},
                                            {2637.0, 0.0, 0.2, 0.05, 0.2},
                                            {1046.5, 0.15, 0.3, 0.12, 0.7},
                                            {2093.0, 0.15, 0.2, 0.05, 0.2}})},
        {"SystemAsterisk",
         Synthesize(0.3, {{880.0, 0.0, 0.3, 0.1, 0.8}, {1760.0, 0.0, 0.3, 0.04, 0.2}})},
        {"SystemExclamation",
         Synthesize(0.25, {{740.0, 0.0, 0.09, 0.2, 0.8}, {740.0, 0.13, 0.09, 0.2, 0.8}})},
        {"SystemHand", Synthesize(0.35, {{196.0, 0.0, 0.35, 0.2, 0.9}}, true)},
        {"SystemQuestion",
         Synthesize(0.3, {{523.3, 0.0, 0.14, 0.15, 0.8}, {784.0, 0.14, 0.16, 0.15, 0.8}})},
    }};
    return sounds;
}

constexpr const char* DefaultSoundName = "SystemDefault";

SoundObserver& Observer() {
    static SoundObserver observer;
    return observer;
}

void Notify(const SoundEvent& e) {
    // A copy: the observer may replace itself.
    if (SoundObserver o = Observer()) o(e);
}

AudioSink& CurrentSink() {
    static SilentAudio silent;
    if (WindowSystem::Running())
        if (AudioSink* sink = WindowSystem::Get().GetBackend().Audio()) return *sink;
    return silent;
}

std::uint64_t Now() {
    return WindowSystem::Running() ? WindowSystem::Get().Now() : 0;
}

std::uint32_t ReadLE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// A WAV image in memory is as long as its RIFF header says.
std::shared_ptr<const SoundData> DecodeMemoryImage(const char* image) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(image);
    constexpr std::size_t headerBytes = 8;
    if (std::memcmp(p, "RIFF", 4) != 0) return nullptr;
    const std::size_t total = std::size_t(ReadLE32(p + 4)) + headerBytes;
    if (total > MaxSoundFileBytes) return nullptr;
    return DecodeWav({p, total});
}

// What a file's content is known by on the host: another size, time of change or file there
// means other content.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& st) {
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

// A file decoded once: its samples, or why it cannot be played.
struct DecodedFile {
    FileIdentity Identity;
    std::shared_ptr<const SoundData> Data;
    std::string Problem;
};

// The files decoded last, newest first: a sound that plays again (the walker's step twice a
// second) is neither read nor decoded again, and hands the sink the same samples, which it
// converts only once. At most CachedSoundFiles entries and MaxSoundSampleBytes of samples.
constexpr std::size_t CachedSoundFiles = 4;

std::vector<DecodedFile>& DecodedFiles() {
    static std::vector<DecodedFile> files;
    return files;
}

const DecodedFile* FindDecoded(const FileIdentity& id) {
    std::vector<DecodedFile>& files = DecodedFiles();
    auto it = std::find_if(files.begin(), files.end(),
                           [&](const DecodedFile& f) { return f.Identity == id; });
    if (it == files.end()) return nullptr;
    std::rotate(files.begin(), it, it + 1);
    return &files.front();
}

const DecodedFile& RememberDecoded(DecodedFile file) {
    std::vector<DecodedFile>& files = DecodedFiles();
    files.insert(files.begin(), std::move(file));
    std::size_t bytes = 0, keep = 0;
    for (const DecodedFile& f : files) {
        bytes += f.Data ? f.Data->Samples.size() : 0;
        if (keep > 0 && (keep == CachedSoundFiles || bytes > MaxSoundSampleBytes)) break;
        ++keep;
    }
    files.resize(keep);
    return files.front();
}

std::string TooLongProblem(std::string_view what, std::uint32_t lengthMs) {
    return std::string(what) + ": " + std::to_string(lengthMs / 1000) + " s, longer than the " +
           std::to_string(MaxSoundMs / 1000) + " s the service plays";
}

std::shared_ptr<const SoundData> LoadFile(std::string_view name, std::string& dosName,
                                          std::string& problem) {
    const THostPath path = ResolveDosPath(name, TResolveMode::Existing);
    if (path.Error != 0 || path.Name.empty()) return nullptr;
    // Opened beneath the drive folder and without waiting: a FIFO or a link swapped in
    // after the resolve is no sound file.
    THostFile f;
    try {
        f = THostFile::OpenIfRegular(path, O_RDONLY);
    } catch (const EInOutError&) {
        return nullptr;
    }
    if (!f.IsOpen()) return nullptr;
    std::string fullName = std::string(1, path.Drive) + ":" + path.DosDir;
    if (fullName.back() != '\\') fullName += '\\';
    fullName += path.Name;

    // Known by what was opened, so that the cache never answers for another file.
    struct stat st {};
    const bool known = fstat(f.Handle(), &st) == 0 && S_ISREG(st.st_mode);
    const DecodedFile* decoded = known ? FindDecoded(IdentityOf(st)) : nullptr;
    if (!decoded) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = f.ReadAll(MaxSoundFileBytes);
        } catch (const EInOutError&) {
            return nullptr; // unreadable, or too long
        }
        // A short read (a file changing under us, a failing disk) is not remembered.
        const bool whole = known && bytes.size() == std::uint64_t(st.st_size);
        DecodedFile file;
        file.Identity = known ? IdentityOf(st) : FileIdentity{};
        file.Data = DecodeWav(bytes);
        if (file.Data && file.Data->LengthMs > MaxSoundMs) {
            file.Problem = TooLongProblem(fullName, file.Data->LengthMs);
            file.Data = nullptr;
        }
        if (!whole) {
            problem = file.Problem;
            if (file.Data) dosName = fullName;
            return file.Data;
        }
        decoded = &RememberDecoded(std::move(file));
    }
    problem = decoded->Problem;
    if (decoded->Data) dosName = fullName;
    return decoded->Data;
}

// SDL's loader allocates what a chunk's header claims before it reads the chunk: a chunk that
// claims to run past the end of the image is cut to the bytes there (a copy; empty when every
// chunk fits), which is all SDL would have read of it.
std::vector<std::uint8_t> ChunksCutToImage(std::span<const std::uint8_t> image) {
    constexpr std::size_t riffHeaderBytes = 12; // "RIFF", size, "WAVE"
    constexpr std::size_t waveTagBytes = 4;     // SDL also reads chunks after a bare "WAVE"
    constexpr std::size_t chunkHeaderBytes = 8; // tag, size
    std::size_t pos;
    if (image.size() >= riffHeaderBytes && std::memcmp(image.data(), "RIFF", 4) == 0)
        pos = riffHeaderBytes;
    else if (image.size() >= waveTagBytes && std::memcmp(image.data(), "WAVE", 4) == 0)
        pos = waveTagBytes;
    else
        return {};
    while (image.size() - pos >= chunkHeaderBytes) {
        const std::size_t length = ReadLE32(image.data() + pos + 4);
        const std::size_t there = image.size() - pos - chunkHeaderBytes;
        if (length > there) {
            std::vector<std::uint8_t> copy(image.begin(), image.end());
            for (int i = 0; i < 4; ++i)
                copy[pos + 4 + std::size_t(i)] = std::uint8_t(there >> (8 * i));
            return copy;
        }
        // Chunks start on even offsets.
        const std::size_t next = length + (length & 1);
        if (next >= there) break;
        pos += chunkHeaderBytes + next;
    }
    return {};
}

} // namespace

std::shared_ptr<const SoundData> DecodeWav(std::span<const std::uint8_t> image) {
    if (image.empty() || image.size() > MaxSoundFileBytes) return nullptr;
    const std::vector<std::uint8_t> cut = ChunksCutToImage(image);
    if (!cut.empty()) image = cut;
    if (!SdlAvailable()) return nullptr;
    SDL_RWops* rw = QX_SDL(SDL_RWFromConstMem)(image.data(), int(image.size()));
    if (!rw) return nullptr;
    SDL_AudioSpec audioFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!QX_SDL(SDL_LoadWAV_RW)(rw, 1, &audioFormat, &buffer, &length)) return nullptr;
    auto free = OnScopeExit([buffer] { QX_SDL(SDL_FreeWAV)(buffer); });
    const int frameBytes = int(SDL_AUDIO_BITSIZE(audioFormat.format) / 8) * audioFormat.channels;
    if (audioFormat.freq <= 0 || frameBytes <= 0 || length > MaxSoundSampleBytes) return nullptr;
    auto data = std::make_shared<SoundData>();
    data->Format = audioFormat.format;
    data->Rate = audioFormat.freq;
    data->Channels = audioFormat.channels;
    // Whole frames only: a sink must never see half of one.
    data->Samples.assign(buffer, buffer + (length / Uint32(frameBytes)) * Uint32(frameBytes));
    const std::uint64_t frames = data->Samples.size() / std::size_t(frameBytes);
    data->LengthMs =
        std::uint32_t((frames * 1000 + std::uint64_t(audioFormat.freq) - 1) / audioFormat.freq);
    return data;
}

std::shared_ptr<const SoundData> SystemSound(std::string_view name) {
    for (const NamedSound& s : SystemSounds())
        if (SameText(name, s.Name)) return s.Data;
    return nullptr;
}

bool sndPlaySound(const char* name, UINT flags) {
    AudioSink& sink = CurrentSink();
    if (!name) {
        if (flags & SND_NOSTOP) return !sink.Playing();
        if (sink.Playing()) {
            sink.Stop();
            SoundEvent e;
            e.Flags = flags;
            e.Source = SoundSource::Stop;
            e.StartMs = Now();
            Notify(e);
        }
        return true;
    }

    SoundEvent e;
    e.Flags = flags;
    e.StartMs = Now();
    const bool memory = flags & SND_MEMORY;
    if (!memory) e.Name = name;
    if ((flags & SND_NOSTOP) && sink.Playing()) {
        e.Source = SoundSource::Refused;
        Notify(e);
        return false;
    }

    std::shared_ptr<const SoundData> data;
    if (memory) {
        data = DecodeMemoryImage(name);
        e.Source = SoundSource::Memory;
    } else if ((data = SystemSound(name))) {
        e.Source = SoundSource::System;
        for (const NamedSound& s : SystemSounds())
            if (s.Data == data) e.What = s.Name;
    } else {
        data = LoadFile(name, e.What, e.Problem);
        e.Source = SoundSource::File;
    }
    if (memory && data && data->LengthMs > MaxSoundMs) {
        e.Problem = TooLongProblem("(memory)", data->LengthMs);
        data = nullptr;
    }
    if (!data) {
        e.What.clear();
        if (flags & SND_NODEFAULT) {
            e.Source = SoundSource::None;
            Notify(e);
            return false;
        }
        data = SystemSound(DefaultSoundName);
        e.Source = SoundSource::Default;
        e.What = DefaultSoundName;
    }
    e.LengthMs = data->LengthMs;

    const bool async = flags & SND_ASYNC;
    // A loop played synchronously would never return: it plays once.
    sink.Start(e, data, async && (flags & SND_LOOP));
    Notify(e);
    if (!async) sink.WaitForEnd();
    return true;
}

void WaitMessageOrSoundEnd() {
    WindowSystem& ws = WindowSystem::Get();
    ws.GetBackend().PollInput();
    if (ws.HasWork()) return;
    ws.Compose();
    std::optional<std::uint64_t> until = ws.NextTimerDue();
    if (auto end = CurrentSink().EndsAt()) until = until ? std::min(*until, *end) : *end;
    ws.GetBackend().WaitInput(until);
}

void SetSoundObserver(SoundObserver observer) {
    Observer() = std::move(observer);
}

std::string SoundFlagsText(UINT flags) {
    std::string r = (flags & SND_ASYNC) ? "ASYNC" : "SYNC";
    static constexpr std::pair<UINT, const char*> names[] = {{SND_NODEFAULT, "NODEFAULT"},
                                                             {SND_MEMORY, "MEMORY"},
                                                             {SND_LOOP, "LOOP"},
                                                             {SND_NOSTOP, "NOSTOP"}};
    for (const auto& [bit, text] : names)
        if (flags & bit) r += std::string("|") + text;
    return r;
}

std::string SoundEventText(const SoundEvent& e) {
    if (e.Source == SoundSource::Stop) return "stop";
    std::string r;
    if (e.Source == SoundSource::Memory) {
        r = "(memory)";
    } else {
        r = "\"";
        for (char ch : e.Name) {
            const auto c = static_cast<unsigned char>(ch);
            if (ch == '"' || ch == '\\') {
                r += '\\';
                r += ch;
            } else if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                r += buf;
            } else {
                r += ch;
            }
        }
        r += '"';
    }
    r += ' ' + SoundFlagsText(e.Flags) + ' ';
    // Why a sound found was not played, after what the call did instead.
    const std::string problem = e.Problem.empty() ? "" : " (" + e.Problem + ")";
    switch (e.Source) {
    case SoundSource::File: r += "file " + e.What; break;
    case SoundSource::System: r += "system " + e.What; break;
    case SoundSource::Default: r += "default " + e.What; break;
    case SoundSource::Memory: r += "memory"; break;
    case SoundSource::None: return r + "none" + problem;
    case SoundSource::Refused: return r + "refused";
    case SoundSource::Stop: break;
    }
    return r + ' ' + std::to_string(e.LengthMs) + "ms" + problem;
}

} // namespace qx
