#pragma once

#include <SDL_audio.h>

#include <QTimer>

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
//
// Everything here but the mixing runs on the thread that made the device, which must run a Qt
// event loop: a timer on it looks at the output while it is open, or wanted and not yet openable,
// and stops once it is closed. SDL's own audio thread only runs the callback, which mixes and calls
// no SDL function.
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
    // A voice has been started: opens the output unless it is open and working (a lost one is
    // opened afresh). Call without a Lock held.
    void wake();
    // Whether the SDL output is open now.
    bool isOpen() const { return id_ != 0; }
    // Whether the timer runs: while the output is open, or a sound wants it.
    bool watching() const { return watch_.isActive(); }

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
    bool open(std::string* error);
    bool start(std::string* error);
    void stop();
    SDL_AudioDeviceID openOutput(std::string* error);
    // Closing for silence may leave the audio subsystem started for the next opening.
    void close(bool forSilence = false);
    static bool quietWhenIdle();
    bool lost() const;
    void service();

    // Taken by SDL's audio thread for each mixed buffer: never held while the output is opened or
    // closed.
    mutable std::mutex mixLock_;
    std::vector<Voice*> voices_;
    int silentFrames_ = 0;

    SDL_AudioDeviceID id_ = 0;
    bool started_ = false; // SDL's audio subsystem
    QTimer watch_;
};

} // namespace audio
