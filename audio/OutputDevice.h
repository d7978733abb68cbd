#pragma once

#include <SDL_audio.h>
#include <SDL_thread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace audio {

class Voice;

// The one output device, shared by every open player: set up on first use, gone when the last
// user lets go. It mixes every registered voice into float stereo.
//
// The SDL output itself is open only while something sounds: after a few seconds of silence it is
// closed, so a quiet game costs no CPU, and the next sound opens it again. An output that is lost
// (the sound server restarted, the card unplugged) is closed and opened afresh.
class OutputDevice {
public:
    static constexpr int kChannels = 2;
    static constexpr int kRate = 44100;

    // The shared device, checked by opening the output if nobody holds it. Throws audio::Error
    // with SDL's text.
    static std::shared_ptr<OutputDevice> acquire();

    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;
    ~OutputDevice();

    int rate() const { return kRate; }

    void add(Voice* voice);
    void remove(Voice* voice);
    // A voice has been started: opens the output unless it is open, or leaves that to the keeper
    // thread if it is busy closing it. Never waits for a closing. Call without a Lock held.
    void wake();
    // Whether the SDL output is open now.
    bool isOpen() const;

    // Holds off the mixing; a change made under it is seen by the next mixed buffer.
    class Lock {
    public:
        explicit Lock(const OutputDevice& device) : lock_(device.mixLock_) {}

    private:
        std::lock_guard<std::mutex> lock_;
    };

private:
    OutputDevice();
    static void callback(void* self, Uint8* stream, int len);
    void mix(float* out, int frames);
    bool sounding() const;
    // With openLock_ held.
    bool open(std::string* error);
    bool start(std::string* error);
    void stop();
    SDL_AudioDeviceID openOutput(std::string* error);
    // Closing for silence may leave the audio subsystem started for the next opening.
    void close(bool forSilence = false);
    static bool quietWhenIdle();
    // Has the keeper look at the output: close it, or open it for a sound that wants it.
    void ask();
    void keep();
    bool service();

    // Taken by the output thread: never held while the output is opened or closed.
    mutable std::mutex mixLock_;
    std::vector<Voice*> voices_;
    int silentFrames_ = 0;

    // Opening and closing, by the user-interface thread and the keeper thread.
    mutable std::mutex openLock_;
    std::atomic<SDL_AudioDeviceID> id_ = 0;
    bool started_ = false; // SDL's audio subsystem

    // The output thread asks the keeper thread to close an idle or lost output.
    std::mutex askLock_;
    std::condition_variable asked_;
    bool request_ = false;
    bool quit_ = false;
    std::atomic<bool> requested_ = false;
    // An SDL thread: SDL frees what it keeps for a thread only for its own.
    SDL_Thread* keeper_ = nullptr;
};

} // namespace audio
