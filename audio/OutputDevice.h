#pragma once

#include <SDL_audio.h>

#include <memory>
#include <vector>

namespace audio {

class Voice;

// The one output device, shared by every open player: opened on first use, closed when the last
// user lets go. It mixes every registered voice into float stereo.
class OutputDevice {
public:
    static constexpr int kChannels = 2;

    // The shared device, opened if nobody holds it. Throws audio::Error with SDL's text.
    static std::shared_ptr<OutputDevice> acquire();

    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;
    ~OutputDevice();

    int rate() const { return spec_.freq; }

    void add(Voice* voice);
    void remove(Voice* voice);

    // Holds off the mixing thread; a change made under it is seen by the next mixed buffer.
    class Lock {
    public:
        explicit Lock(const OutputDevice& device) : id_(device.id_) { SDL_LockAudioDevice(id_); }
        ~Lock() { SDL_UnlockAudioDevice(id_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID id_;
    };

private:
    OutputDevice();
    static void callback(void* self, Uint8* stream, int len);
    void mix(float* out, int frames);

    SDL_AudioDeviceID id_ = 0;
    SDL_AudioSpec spec_{};
    std::vector<Voice*> voices_;
};

} // namespace audio
