#include "backends/sdl/SdlAudio.h"

#include "win/WindowSystem.h"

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

std::uint64_t ClockNow() {
    return WindowSystem::Running() ? WindowSystem::Get().Now() : SDL_GetTicks64();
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
    if (FInitDone) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenDevice() {
    if (FDevice) return true;
    if (FTried) return false;
    if (!FInitDone) {
        QuietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
    FDevice =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!FDevice) {
        // No device now means none later: the silent sink takes every sound.
        FTried = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        FInitDone = false;
        return false;
    }
    FFormat = {have.format, have.freq, have.channels};
    FSilenceByte = have.silence;
    SDL_PauseAudioDevice(FDevice, 0);
    if (!FCloser.joinable()) FCloser = std::thread([this] { CloserLoop(); });
    return true;
}

void SdlAudio::CloseDeviceLocked() {
    if (!FDevice) return;
    // Waits for the audio thread, which takes only FLock.
    SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
    std::lock_guard<std::mutex> l(FLock);
    if (FActive) {
        FActive = false;
        FEnded.notify_all();
    }
    FIdleSince = SDL_GetTicks64();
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
        const std::uint64_t now = SDL_GetTicks64();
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

std::vector<std::uint8_t> SdlAudio::Convert(const SoundData& sound, const DeviceFormat& to) {
    if (sound.Samples.empty() || sound.Channels <= 0 || sound.Channels > UCHAR_MAX ||
        to.Channels <= 0 || to.Channels > UCHAR_MAX)
        return {};
    SDL_AudioCVT cvt;
    const int r = SDL_BuildAudioCVT(&cvt, sound.Format, Uint8(sound.Channels), sound.Rate,
                                    to.Format, Uint8(to.Channels), to.Rate);
    if (r < 0) return {};
    if (r == 0) return sound.Samples;
    const std::size_t size = sound.Samples.size();
    if (cvt.len_mult <= 0 || size > std::size_t(INT_MAX / cvt.len_mult)) return {};
    std::vector<std::uint8_t> buffer(size * std::size_t(cvt.len_mult));
    std::memcpy(buffer.data(), sound.Samples.data(), size);
    cvt.buf = buffer.data();
    cvt.len = int(size);
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    buffer.resize(std::size_t(cvt.len_cvt));
    return buffer;
}

void SdlAudio::Start(const SoundEvent& event, std::shared_ptr<const SoundData> sound, bool loop) {
    bool onDevice = false;
    {
        std::lock_guard<std::mutex> dl(FDeviceLock);
        if (sound && OpenDevice()) {
            std::vector<std::uint8_t> pcm = Convert(*sound, FFormat);
            if (!pcm.empty() || sound->Samples.empty()) {
                std::lock_guard<std::mutex> l(FLock);
                FPcm = std::move(pcm);
                FPos = 0;
                FLoop = loop;
                FDrained = false;
                FActive = !FPcm.empty();
                FIdleSince = SDL_GetTicks64();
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
            FIdleSince = SDL_GetTicks64();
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
            if (bytesPerSecond) ms += (FPcm.size() - FPos) * 1000 / bytesPerSecond;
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
                bytesPerSecond ? (FPcm.size() - FPos) * 1000 / bytesPerSecond : 0;
            if (!FEnded.wait_for(l, std::chrono::milliseconds(left + StuckDeviceMs),
                                 [this] { return !FActive; })) {
                FActive = false;
                FIdleSince = SDL_GetTicks64();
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
        FIdleSince = SDL_GetTicks64();
        FEnded.notify_all();
    }
    std::size_t off = 0;
    const std::size_t total = std::size_t(std::max(len, 0));
    while (FActive && !FDrained && off < total) {
        const std::size_t n = std::min(total - off, FPcm.size() - FPos);
        std::memcpy(stream + off, FPcm.data() + FPos, n);
        FPos += n;
        off += n;
        if (FPos == FPcm.size()) {
            if (FLoop)
                FPos = 0;
            else
                FDrained = true;
        }
    }
    std::memset(stream + off, FSilenceByte, total - off);
}

} // namespace qx
