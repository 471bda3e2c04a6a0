#include "win/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace qx {

namespace {

// The name SDL2's every release keeps for its library.
constexpr const char* LibraryName = "libSDL2-2.0.so.0";

void* Library() {
    // Process-wide, opened once and never closed: its threads and handlers may outlive any user.
    static void* const handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

} // namespace

bool SdlAvailable() {
    return Library() != nullptr;
}

void* SdlFunction(const char* name) {
    void* handle = Library();
    void* f = handle ? dlsym(handle, name) : nullptr;
    if (!f) {
        std::fprintf(stderr, "%s: %s\n", handle ? name : LibraryName,
                     handle ? "missing in the installed SDL2" : dlerror());
        std::abort();
    }
    return f;
}

} // namespace qx
