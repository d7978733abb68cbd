#include "FluidSynthLibrary.h"

#include "Error.h"

#include <mutex>
#include <string>

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVIKI_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIKI_LEAK_CHECKED 1
#endif
#endif
#if defined(ZORVIKI_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace audio {

static_assert(FLUIDSYNTH_VERSION_MAJOR == 2, "the headers do not match libfluidsynth.so.3");

namespace {

std::mutex loadLock;
std::weak_ptr<const FluidSynthLibrary> loaded;

// Libraries that are unsafe to unload and load again: libinstpatch registers GObject types,
// which cannot be unregistered (loaded again, it registers them twice and hangs); the OpenMP
// runtime keeps state for each thread that rendered, the output thread among them; JACK's client
// library crashes in its static initialisers after some hundreds of reloads. Kept once the
// synthesiser has loaded them.
constexpr const char* kKeptLibraries[] = {"libinstpatch-1.0.so.2", "libgomp.so.1", "libjack.so.0"};

void keepLibrariesWithState() {
    for (const char* file : kKeptLibraries) {
        // Not loaded (a synthesiser built without it): nothing to keep.
        if (void* kept = dlopen(file, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(kept);
        }
    }
}

} // namespace

std::shared_ptr<const FluidSynthLibrary> loadFluidSynth(const char* file) {
    const std::lock_guard lock(loadLock);
    if (auto library = loaded.lock()) {
        return library;
    }
    void* handle = nullptr;
    {
#if defined(ZORVIKI_LEAK_CHECKED)
        // Some of its libraries allocate as they load and never free: once unloaded, the leak
        // checker would blame us for that.
        const __lsan::ScopedDisabler ownAllocationsOnly;
#endif
        handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
        const char* why = dlerror();
        throw Error(std::string("cannot load the synthesiser (") + (why ? why : file) + ")");
    }
    keepLibrariesWithState();
    std::shared_ptr<FluidSynthLibrary> library(new FluidSynthLibrary,
                                               [handle](const FluidSynthLibrary* l) {
                                                   delete l;
                                                   dlclose(handle);
                                               });
#define ZORVIKI_FLUIDSYNTH_LOOKUP(name)                                                            \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name));               \
    if (library->name == nullptr) {                                                                \
        throw Error(std::string("cannot load the synthesiser (") + file + " has no " #name ")");   \
    }
    ZORVIKI_FLUIDSYNTH_FUNCTIONS(ZORVIKI_FLUIDSYNTH_LOOKUP)
#undef ZORVIKI_FLUIDSYNTH_LOOKUP
    loaded = library;
    return library;
}

} // namespace audio
