#include "OutputDevice.h"

#include "SoundPlayer.h"
#include "Voice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace audio {

namespace {

constexpr int kRate = 44100;
// About 12 ms: a sound starts promptly after play().
constexpr Uint16 kBufferFrames = 512;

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
    std::shared_ptr<OutputDevice> device(new OutputDevice());
    shared() = device;
    return device;
}

OutputDevice::OutputDevice() {
    // The audio subsystem brings SDL's event subsystem along, which would otherwise turn SIGINT and
    // SIGTERM into events that nobody reads, and the game could no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw Error(std::string("Cannot start the audio system: ") + SDL_GetError());
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &OutputDevice::callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, so we always mix float
    // stereo at kRate.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    if (id_ == 0) {
        std::string text = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw Error("Cannot open the audio output: " + text);
    }
    SDL_PauseAudioDevice(id_, 0);
}

OutputDevice::~OutputDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void OutputDevice::add(Voice* voice) {
    Lock lock(*this);
    voices_.push_back(voice);
}

void OutputDevice::remove(Voice* voice) {
    Lock lock(*this);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void OutputDevice::callback(void* self, Uint8* stream, int len) {
    auto* device = static_cast<OutputDevice*>(self);
    const int frames = len / static_cast<int>(sizeof(float) * kChannels);
    std::memset(stream, 0, static_cast<std::size_t>(len));
    device->mix(reinterpret_cast<float*>(stream), frames);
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
