#pragma once

// The system sound service of the multimedia interface: one sound at a time, played to the
// backend's audio sink (Backend::Audio), or silently with the same timing where it has none.
// Names are system sounds ("SystemAsterisk") or DOS file names, found without regard to case;
// a name that is neither plays the default sound unless SND_NODEFAULT is given.

#include "win/AudioSink.h"
#include "win/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qx {

enum : UINT {
    SND_SYNC = 0x0000,      // returns when the sound has ended
    SND_ASYNC = 0x0001,     // returns at once
    SND_NODEFAULT = 0x0002, // no default sound for a name not found: the call fails
    SND_MEMORY = 0x0004,    // the name points at a WAV image in memory
    SND_LOOP = 0x0008,      // with SND_ASYNC: again and again until stopped
    SND_NOSTOP = 0x0010,    // fails while a sound plays instead of cutting it off
};

// Plays a sound. With SND_SYNC the call returns when the sound has ended; the program's
// messages wait meanwhile. A new sound replaces the one that plays, except with SND_NOSTOP,
// where the call fails and stops nothing. A null name stops the sound that plays; with
// SND_NOSTOP it only asks: true when nothing plays, false while something does.
// False when nothing was played.
bool sndPlaySound(const char* name, UINT flags);

// Waits without spinning until a message is there, a timer is due or the sound that plays
// has ended: the pause of a loop that polls the service.
void WaitMessageOrSoundEnd();

// Told of every call that plays, stops, finds nothing or is refused; the null-name query is
// not reported. One observer at a time (the headless driver's log); empty removes it.
using SoundObserver = std::function<void(const SoundEvent&)>;
void SetSoundObserver(SoundObserver observer);

// An event as one line: `"Walk.WAV" ASYNC file C:\WALK.WAV 240ms`, `stop`, ... (code page
// 1252; quotes, backslashes and control characters in the name escaped).
std::string SoundEventText(const SoundEvent& event);
// "SYNC", "ASYNC|NODEFAULT", ...
std::string SoundFlagsText(UINT flags);

// The system sounds, made by the service itself: "SystemDefault" (the default sound, a
// chime), "SystemAsterisk", "SystemExclamation", "SystemHand", "SystemQuestion". Names
// without regard to case; null for any other name.
std::shared_ptr<const SoundData> SystemSound(std::string_view name);

// A WAV image decoded with SDL's loader; null when it cannot be read or is too large.
std::shared_ptr<const SoundData> DecodeWav(std::span<const std::uint8_t> image);

// The largest WAV file or image the service reads, and the most samples it keeps decoded.
inline constexpr std::size_t MaxSoundFileBytes = 32u << 20;
inline constexpr std::size_t MaxSoundSampleBytes = 64u << 20;
// The longest sound the service plays: a sink converts a whole sound to its device at once,
// and ten minutes at 44.1 kHz, 16-bit stereo are 106 MB. A longer one is treated as a name
// not found (the default sound, or a failure with SND_NODEFAULT), with the reason in its
// event. A file is decoded once for its content: the same file again hands over the same
// samples, a changed one is read anew.
inline constexpr std::uint32_t MaxSoundMs = 10 * 60 * 1000;

} // namespace qx
