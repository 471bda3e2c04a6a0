#include "backends/sdl/SdlAudio.h"

#include "rtl/ScopeExit.h"
#include "win/WindowSystem.h"

#include "win/SdlLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <dlfcn.h>

namespace qx {

namespace {

// How long WaitForEnd waits beyond a sound's length before it takes the device for stuck.
constexpr std::uint64_t StuckDeviceMs = 2000;

// The idle close needs only a steady clock; SDL's would load the library for it.
std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return std::uint64_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t ClockNow() {
    return WindowSystem::Running() ? WindowSystem::Get().Now() : SteadyMs();
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA's library prints eight lines of its configuration errors to
// stderr while SDL looks for a device; the program goes on with the silent sink all the same,
// so they only alarm. SDL loads the library by the same name, which gives it this instance.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&IgnoreAlsaMessage);
        return true; // the library stays loaded: SDL uses it
    }();
    (void)done;
}

} // namespace

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
    {
        std::lock_guard<std::mutex> dl(FDeviceLock);
        FQuit = true;
    }
    FDeviceChanged.notify_all();
    if (FCloser.joinable()) FCloser.join();
    std::lock_guard<std::mutex> dl(FDeviceLock);
    CloseDeviceLocked();
    if (FInitDone) QX_SDL(SDL_QuitSubSystem)(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenDevice() {
    if (FDevice) return true;
    if (FTried) return false;
    if (!FInitDone) {
        if (!SdlAvailable()) {
            FTried = true;
            return false;
        }
        QuietAlsa();
        if (QX_SDL(SDL_InitSubSystem)(SDL_INIT_AUDIO) != 0) {
            FTried = true;
            return false;
        }
        FInitDone = true;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = DeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = DeviceChannels;
    want.samples = DeviceBufferFrames;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    FDevice = QX_SDL(SDL_OpenAudioDevice)(nullptr, 0, &want, &have,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                              SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!FDevice) {
        // No device now means none later: the silent sink takes every sound.
        FTried = true;
        QX_SDL(SDL_QuitSubSystem)(SDL_INIT_AUDIO);
        FInitDone = false;
        return false;
    }
    FFormat = {have.format, have.freq, have.channels};
    FSilenceByte = have.silence;
    QX_SDL(SDL_PauseAudioDevice)(FDevice, 0);
    if (!FCloser.joinable()) FCloser = std::thread([this] { CloserLoop(); });
    return true;
}

void SdlAudio::CloseDeviceLocked() {
    if (!FDevice) return;
    // Waits for the audio thread, which takes only FLock.
    QX_SDL(SDL_CloseAudioDevice)(FDevice);
    FDevice = 0;
    std::lock_guard<std::mutex> l(FLock);
    if (FActive) {
        FActive = false;
        FEnded.notify_all();
    }
    FIdleSince = SteadyMs();
}

void SdlAudio::CloseDevice() {
    std::lock_guard<std::mutex> dl(FDeviceLock);
    CloseDeviceLocked();
}

void SdlAudio::CloserLoop() {
    std::unique_lock<std::mutex> dl(FDeviceLock);
    while (!FQuit) {
        if (!FDevice) {
            FDeviceChanged.wait(dl);
            continue;
        }
        bool idle;
        std::uint64_t since;
        {
            std::lock_guard<std::mutex> l(FLock);
            idle = !FActive;
            since = FIdleSince;
        }
        const std::uint64_t now = SteadyMs();
        if (idle && now >= since + IdleCloseMs) {
            CloseDeviceLocked();
            continue;
        }
        const std::uint64_t wait = idle ? since + IdleCloseMs - now : IdleCloseMs;
        FDeviceChanged.wait_for(dl, std::chrono::milliseconds(wait));
    }
}

bool SdlAudio::DeviceOpen() {
    std::lock_guard<std::mutex> dl(FDeviceLock);
    return FDevice != 0;
}

SdlAudio::DeviceFormat SdlAudio::Format() {
    std::lock_guard<std::mutex> dl(FDeviceLock);
    return FFormat;
}

std::vector<std::uint8_t> SdlAudio::Convert(const SoundData& sound, const DeviceFormat& to,
                                            std::size_t limit) {
    if (sound.Samples.empty() || sound.Channels <= 0 || sound.Channels > UCHAR_MAX ||
        to.Channels <= 0 || to.Channels > UCHAR_MAX || sound.Rate <= 0 || to.Rate <= 0 ||
        sound.Rate < MinConvertRate || to.Rate < MinConvertRate || sound.Rate > MaxConvertRate ||
        to.Rate > MaxConvertRate)
        return {};
    const std::size_t fromFrame = SDL_AUDIO_BITSIZE(sound.Format) / 8 * std::size_t(sound.Channels);
    const std::size_t toFrame = SDL_AUDIO_BITSIZE(to.Format) / 8 * std::size_t(to.Channels);
    if (fromFrame == 0 || toFrame == 0) return {};
    // What the result will take, known before anything is allocated (a frame of slack for the
    // resampler's rounding).
    const std::uint64_t frames = sound.Samples.size() / fromFrame;
    const std::uint64_t expected =
        (frames * std::uint64_t(to.Rate) / std::uint64_t(sound.Rate) + 2) * toFrame;
    if (expected > limit) return {};
    if (sound.Format == to.Format && sound.Channels == to.Channels && sound.Rate == to.Rate)
        return sound.Samples;

    if (!SdlAvailable()) return {};
    SDL_AudioStream* stream = QX_SDL(SDL_NewAudioStream)(
        sound.Format, Uint8(sound.Channels), sound.Rate, to.Format, Uint8(to.Channels), to.Rate);
    if (!stream) return {};
    auto free = OnScopeExit([stream] { QX_SDL(SDL_FreeAudioStream)(stream); });
    // The result has exactly this many frames; the resampler keeps some back until silence
    // follows, so silence goes in after the sound and what comes out past them is dropped.
    const std::size_t wanted =
        std::size_t((frames * std::uint64_t(to.Rate) + std::uint64_t(sound.Rate) - 1) /
                    std::uint64_t(sound.Rate)) *
        toFrame;
    // In pieces of about a fixed output length, so that SDL's working buffers stay small
    // whatever the sound's length and the ratio of the rates.
    constexpr std::uint64_t pieceOutFrames = 16384;
    const std::size_t pieceFrames = std::size_t(std::clamp<std::uint64_t>(
        pieceOutFrames * std::uint64_t(sound.Rate) / std::uint64_t(to.Rate), 1, pieceOutFrames));
    std::vector<std::uint8_t> out;
    out.reserve(wanted);
    std::vector<std::uint8_t> piece(std::size_t(pieceOutFrames) * 2 * toFrame);
    auto drain = [&]() {
        for (;;) {
            const int got = QX_SDL(SDL_AudioStreamGet)(stream, piece.data(), int(piece.size()));
            if (got < 0) return false;
            if (got == 0) return true;
            const std::size_t take = std::min(std::size_t(got), wanted - out.size());
            out.insert(out.end(), piece.begin(), piece.begin() + std::ptrdiff_t(take));
        }
    };
    const std::size_t bytes = std::size_t(frames) * fromFrame;
    for (std::size_t pos = 0; pos < bytes; pos += pieceFrames * fromFrame) {
        const std::size_t n = std::min(pieceFrames * fromFrame, bytes - pos);
        if (QX_SDL(SDL_AudioStreamPut)(stream, sound.Samples.data() + pos, int(n)) != 0 || !drain())
            return {};
    }
    // The resampler holds back up to this many input frames (SDL's 512 samples per zero
    // crossing, scaled when it reduces the rate); silence pushes them out.
    const std::uint64_t heldBack =
        512 * ((std::uint64_t(sound.Rate) + std::uint64_t(to.Rate) - 1) / std::uint64_t(to.Rate));
    // Unsigned formats are silent at their middle value, signed ones at 0.
    std::vector<std::uint8_t> silence(pieceFrames * fromFrame, 0);
    if (sound.Format == AUDIO_U8)
        std::fill(silence.begin(), silence.end(), 0x80);
    else if (sound.Format == AUDIO_U16LSB || sound.Format == AUDIO_U16MSB)
        for (std::size_t i = sound.Format == AUDIO_U16LSB ? 1 : 0; i < silence.size(); i += 2)
            silence[i] = 0x80;
    for (std::uint64_t padded = 0; out.size() < wanted && padded <= heldBack; padded += pieceFrames)
        if (QX_SDL(SDL_AudioStreamPut)(stream, silence.data(), int(silence.size())) != 0 ||
            !drain())
            return {};
    // A flush pads with a whole resampler's width of silence at once: only when still short.
    if (out.size() < wanted && (QX_SDL(SDL_AudioStreamFlush)(stream) != 0 || !drain())) return {};
    return out;
}

std::size_t SdlAudio::Conversions() {
    std::lock_guard<std::mutex> dl(FDeviceLock);
    return FConversionCount;
}

std::shared_ptr<const std::vector<std::uint8_t>>
SdlAudio::DeviceSamples(const std::shared_ptr<const SoundData>& sound) {
    auto same = [&](const Conversion& c) {
        return c.Source == sound && c.Format.Format == FFormat.Format &&
               c.Format.Rate == FFormat.Rate && c.Format.Channels == FFormat.Channels;
    };
    auto it = std::find_if(FConversions.begin(), FConversions.end(), same);
    if (it == FConversions.end()) {
        ++FConversionCount;
        std::vector<std::uint8_t> pcm = Convert(*sound, FFormat);
        Conversion c{sound, FFormat, nullptr};
        if (!pcm.empty() || sound->Samples.empty())
            c.Pcm = std::make_shared<const std::vector<std::uint8_t>>(std::move(pcm));
        FConversions.insert(FConversions.begin(), std::move(c));
        // The newest few, and together no more than one sound may take.
        std::size_t bytes = 0, keep = 0;
        for (const Conversion& k : FConversions) {
            bytes += k.Pcm ? k.Pcm->size() : 0;
            if (keep > 0 && (keep == CachedConversions || bytes > MaxConvertedBytes)) break;
            ++keep;
        }
        FConversions.resize(keep);
        return FConversions.front().Pcm;
    }
    std::rotate(FConversions.begin(), it, it + 1);
    return FConversions.front().Pcm;
}

void SdlAudio::Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound, bool loop) {
    bool onDevice = false;
    {
        std::lock_guard<std::mutex> dl(FDeviceLock);
        if (sound && OpenDevice()) {
            if (auto pcm = DeviceSamples(sound)) {
                std::lock_guard<std::mutex> l(FLock);
                FPcm = std::move(pcm);
                FPos = 0;
                FLoop = loop;
                FDrained = false;
                FActive = !FPcm->empty();
                FIdleSince = SteadyMs();
                onDevice = true;
            }
        }
    }
    FDeviceChanged.notify_all();
    if (onDevice) {
        FSilent.Stop();
        return;
    }
    // No device, or samples SDL cannot convert: the timing stays.
    {
        std::lock_guard<std::mutex> l(FLock);
        FActive = false;
    }
    FSilent.Start(event, std::move(sound), loop);
}

void SdlAudio::Stop() {
    {
        std::lock_guard<std::mutex> l(FLock);
        if (FActive) {
            FActive = false;
            FIdleSince = SteadyMs();
            FEnded.notify_all();
        }
    }
    FSilent.Stop();
}

bool SdlAudio::Playing() {
    {
        std::lock_guard<std::mutex> l(FLock);
        if (FActive) return true;
    }
    return FSilent.Playing();
}

std::optional<std::uint64_t> SdlAudio::EndsAt() {
    {
        std::lock_guard<std::mutex> l(FLock);
        if (FActive) {
            if (FLoop) return std::nullopt;
            const std::uint64_t bytesPerSecond = std::uint64_t(FFormat.Rate) *
                                                 std::uint64_t(FFormat.Channels) *
                                                 (SDL_AUDIO_BITSIZE(FFormat.Format) / 8);
            std::uint64_t ms = DeviceBufferFrames * 1000ull / std::uint64_t(FFormat.Rate);
            if (bytesPerSecond) ms += (FPcm->size() - FPos) * 1000 / bytesPerSecond;
            return ClockNow() + std::max<std::uint64_t>(ms, 1);
        }
    }
    return FSilent.EndsAt();
}

void SdlAudio::WaitForEnd() {
    {
        std::unique_lock<std::mutex> l(FLock);
        if (FActive) {
            if (FLoop) return;
            const std::uint64_t bytesPerSecond = std::uint64_t(FFormat.Rate) *
                                                 std::uint64_t(FFormat.Channels) *
                                                 (SDL_AUDIO_BITSIZE(FFormat.Format) / 8);
            const std::uint64_t left =
                bytesPerSecond ? (FPcm->size() - FPos) * 1000 / bytesPerSecond : 0;
            if (!FEnded.wait_for(l, std::chrono::milliseconds(left + StuckDeviceMs),
                                 [this] { return !FActive; })) {
                FActive = false;
                FIdleSince = SteadyMs();
            }
            return;
        }
    }
    FSilent.WaitForEnd();
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int len) {
    static_cast<SdlAudio*>(self)->Fill(stream, len);
}

void SdlAudio::Fill(std::uint8_t* stream, int len) {
    std::lock_guard<std::mutex> l(FLock);
    if (FActive && FDrained) {
        // The last samples were handed over one buffer ago: now they have sounded.
        FActive = false;
        FDrained = false;
        FIdleSince = SteadyMs();
        FEnded.notify_all();
    }
    std::size_t off = 0;
    const std::size_t total = std::size_t(std::max(len, 0));
    while (FActive && !FDrained && off < total) {
        const std::size_t n = std::min(total - off, FPcm->size() - FPos);
        std::memcpy(stream + off, FPcm->data() + FPos, n);
        FPos += n;
        off += n;
        if (FPos == FPcm->size()) {
            if (FLoop)
                FPos = 0;
            else
                FDrained = true;
        }
    }
    std::memset(stream + off, FSilenceByte, total - off);
}

} // namespace qx
