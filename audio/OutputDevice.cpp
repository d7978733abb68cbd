#include "OutputDevice.h"

#include "Error.h"
#include "Voice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace audio {

namespace {

// About 12 ms: a sound starts promptly after play().
constexpr Uint16 kBufferFrames = 512;
// Long enough that the sounds of one throw share one opening of the output.
constexpr int kIdleFrames = 3 * OutputDevice::kRate;
// How often an open output is looked at (lost? idle?), and an output that a sound wants but that
// cannot be opened is tried again.
constexpr int kCheckMs = 250;

// Players are created and destroyed on the user-interface thread only.
std::weak_ptr<OutputDevice>& shared() {
    static std::weak_ptr<OutputDevice> device;
    return device;
}

} // namespace

std::shared_ptr<OutputDevice> OutputDevice::acquire() {
    if (auto device = shared().lock()) {
        return device;
    }
    // Owned before SDL sees it: should opening fail half-way, the destructor closes what is open.
    std::shared_ptr<OutputDevice> device(new OutputDevice());
    std::string error;
    if (!device->open(&error)) {
        throw Error(error);
    }
    device->watch_.start();
    shared() = device;
    return device;
}

OutputDevice::OutputDevice() {
    watch_.setInterval(kCheckMs);
    QObject::connect(&watch_, &QTimer::timeout, &watch_, [this] { service(); });
}

OutputDevice::~OutputDevice() {
    close();
}

bool OutputDevice::open(std::string* error) {
    const bool kept = started_;
    if (!start(error)) {
        return false;
    }
    SDL_AudioDeviceID id = openOutput(error);
    if (id == 0 && kept) {
        // Kept over a silence, the driver may hold a connection to a server that has gone since:
        // it only lets go of it when shut down.
        stop();
        id = start(error) ? openOutput(error) : 0;
    }
    if (id == 0) {
        stop();
        return false;
    }
    {
        const std::lock_guard lock(mixLock_);
        silentFrames_ = 0;
    }
    id_ = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

bool OutputDevice::start(std::string* error) {
    if (started_) {
        return true;
    }
    // The audio subsystem brings SDL's event subsystem along, which would otherwise turn SIGINT and
    // SIGTERM into events that nobody reads, and the game could no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = std::string("Cannot start the audio system: ") + SDL_GetError();
        }
        return false;
    }
    started_ = true;
    return true;
}

void OutputDevice::stop() {
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started_ = false;
    }
}

SDL_AudioDeviceID OutputDevice::openOutput(std::string* error) {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &OutputDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so we always mix float
    // stereo at kRate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0 && error != nullptr) {
        *error = std::string("Cannot open the audio output: ") + SDL_GetError();
    }
    return id;
}

void OutputDevice::close(bool forSilence) {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    // Keeping the subsystem saves the next sound its start (on a sound server, connecting to it),
    // but only where an idle subsystem has no thread that wakes up now and then.
    if (!forSilence || !quietWhenIdle()) {
        stop();
    }
}

bool OutputDevice::quietWhenIdle() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr) {
        return false;
    }
    for (const char* quiet : {"pulseaudio", "disk", "dummy"}) {
        if (std::strcmp(driver, quiet) == 0) {
            return true;
        }
    }
    return false;
}

void OutputDevice::add(Voice* voice) {
    Lock lock(*this);
    voices_.push_back(voice);
}

void OutputDevice::remove(Voice* voice) {
    Lock lock(*this);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void OutputDevice::wake() {
    if (id_ != 0 && !lost()) {
        return;
    }
    {
        const std::lock_guard mix(mixLock_);
        if (!sounding()) {
            return; // paused
        }
    }
    if (id_ != 0) {
        close(); // lost
    }
    // Failing (the sound server may be restarting), the timer tries again.
    open(nullptr);
    watch_.start();
}

bool OutputDevice::sounding() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const Voice* v) { return v->sounding(); });
}

void OutputDevice::callback(void* self, Uint8* stream, int len) {
    auto* device = static_cast<OutputDevice*>(self);
    const int frames = len / static_cast<int>(sizeof(float) * kChannels);
    std::memset(stream, 0, static_cast<std::size_t>(len));
    const std::lock_guard lock(device->mixLock_);
    device->mix(reinterpret_cast<float*>(stream), frames);
    device->silentFrames_ = device->sounding() ? 0 : device->silentFrames_ + frames;
}

bool OutputDevice::lost() const {
    return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED;
}

// Closes an output that is lost, or idle with nothing about to sound; opens one for a sound that
// wants it. The timer stops once the output is closed and nothing wants it.
void OutputDevice::service() {
    if (id_ != 0) {
        const bool gone = lost();
        if (!gone) {
            const std::lock_guard mix(mixLock_);
            if (silentFrames_ < kIdleFrames || sounding()) {
                return;
            }
        }
        close(!gone);
    }
    bool wanted = false;
    {
        const std::lock_guard mix(mixLock_);
        wanted = sounding();
    }
    if (wanted) {
        open(nullptr);
    } else {
        watch_.stop();
    }
}

void OutputDevice::mix(float* out, int frames) {
    for (Voice* voice : voices_) {
        voice->render(out, frames);
    }
    // Several loud sounds at once: bend the peaks down softly above the knee instead of clipping.
    constexpr float kKnee = 0.8f;
    constexpr float kRoom = 1.0f - kKnee;
    for (int i = 0; i < frames * kChannels; ++i) {
        const float magnitude = std::abs(out[i]);
        if (magnitude > kKnee) {
            out[i] = std::copysign(kKnee + kRoom * std::tanh((magnitude - kKnee) / kRoom), out[i]);
        }
    }
}

} // namespace audio
