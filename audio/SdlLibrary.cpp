// SDL is loaded when the first sound file is checked, on the thread that opens them ahead, not
// before the program's first line: with its thirty dependencies (the sound servers' client
// libraries, the codecs those read) mapping and relocating it would keep the first window back
// by milliseconds. The functions the sound players use are defined here and forward to the
// library. Should it be missing, each call fails as SDL reports a failure, and SDL_GetError()
// says why.

#include <SDL.h>

#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct Library {
    void* handle = nullptr;
    std::string error;
};

const Library& library() {
    static const Library loaded = [] {
        Library l;
        l.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (l.handle == nullptr) {
            const char* why = dlerror();
            // dlerror() names the library.
            l.error = std::string("cannot load ") + (why != nullptr ? why : kLibrary);
        }
        return l;
    }();
    return loaded;
}

template <typename F> F resolve(const char* name) {
    const Library& l = library();
    return l.handle != nullptr ? reinterpret_cast<F>(dlsym(l.handle, name)) : nullptr;
}

} // namespace

// Each definition takes the library's function on its first call.
#define FORWARD(ret, name, params, args, failed)                                                   \
    extern "C" DECLSPEC ret SDLCALL name params {                                                  \
        static const auto real = resolve<decltype(&name)>(#name);                                  \
        if (real == nullptr) {                                                                     \
            failed;                                                                                \
        }                                                                                          \
        return real args;                                                                          \
    }

extern "C" DECLSPEC const char* SDLCALL SDL_GetError(void) {
    static const auto real = resolve<decltype(&SDL_GetError)>("SDL_GetError");
    return real != nullptr ? real() : library().error.c_str();
}

FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), return -1)
FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), return )
FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
        return SDL_FALSE)
FORWARD(void, SDL_LogSetOutputFunction, (SDL_LogOutputFunction callback, void* userdata),
        (callback, userdata), return )

FORWARD(SDL_Thread*, SDL_CreateThread, (SDL_ThreadFunction fn, const char* name, void* data),
        (fn, name, data), return nullptr)
FORWARD(void, SDL_WaitThread, (SDL_Thread * thread, int* status), (thread, status), return )
FORWARD(void, SDL_TLSCleanup, (void), (), return )

FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), (), return nullptr)
FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
        (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
         int allowed_changes),
        (device, iscapture, desired, obtained, allowed_changes), return 0)
FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), return )
FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), return )
FORWARD(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID dev), (dev),
        return SDL_AUDIO_STOPPED)
FORWARD(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev), return )
FORWARD(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev), return )

FORWARD(SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size), return nullptr)
FORWARD(SDL_AudioSpec*, SDL_LoadWAV_RW,
        (SDL_RWops * src, int freesrc, SDL_AudioSpec* format, Uint8** audio_buf, Uint32* audio_len),
        (src, freesrc, format, audio_buf, audio_len), return nullptr)
FORWARD(void, SDL_FreeWAV, (Uint8 * audio_buf), (audio_buf), return )
FORWARD(SDL_AudioStream*, SDL_NewAudioStream,
        (const SDL_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
         const SDL_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate),
        (src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), return nullptr)
FORWARD(int, SDL_AudioStreamPut, (SDL_AudioStream * stream, const void* buf, int len),
        (stream, buf, len), return -1)
FORWARD(int, SDL_AudioStreamGet, (SDL_AudioStream * stream, void* buf, int len), (stream, buf, len),
        return -1)
FORWARD(int, SDL_AudioStreamAvailable, (SDL_AudioStream * stream), (stream), return 0)
FORWARD(int, SDL_AudioStreamFlush, (SDL_AudioStream * stream), (stream), return -1)
FORWARD(void, SDL_FreeAudioStream, (SDL_AudioStream * stream), (stream), return )
