#pragma once

// SDL, opened with the first call that needs it instead of with the program. Debian's build
// links the sound servers', ALSA's and Wayland's client libraries, some 3.5 MiB of mapped pages
// and 5 ms of start-up; a desktop program on X11 needs none of them until its first sound.
//
//     QX_SDL(SDL_InitSubSystem)(SDL_INIT_AUDIO)
//
// calls SDL's function through a pointer looked up once per call site. Check SdlAvailable()
// before the first call on a path that can do without SDL: a call without the library (or a
// library without the function) ends the program with a message on stderr.

namespace qx {

// Whether the library could be opened (opens it on the first call).
bool SdlAvailable();
// The address of SDL's function `name`; see above for when it is missing.
void* SdlFunction(const char* name);

} // namespace qx

#define QX_SDL(name)                                                                               \
    ([]() noexcept {                                                                               \
        static const auto function =                                                               \
            reinterpret_cast<decltype(&::name)>(::qx::SdlFunction(#name));                         \
        return function;                                                                           \
    }())
