#pragma once

#include <cstdint>

namespace audio {

// A sound source of the output device. The device calls render() from its own thread; every other
// member is called with the device locked, so the two never overlap.
class Voice {
public:
    virtual ~Voice() = default;
    // Adds `frames` frames of interleaved stereo float samples to `out`.
    virtual void render(float* out, int frames) = 0;

    // Called without the device lock before play() and togglePause(): slow set-up that may be
    // put off until a sound is first wanted goes here, so the other voices keep sounding.
    virtual void prepare() {}
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void rewind() = 0;
    virtual void togglePause() = 0;
    virtual std::int64_t position() const = 0;
    virtual std::int64_t length() const = 0;
    virtual bool playing() const = 0;
    // Whether render() adds anything now: while not, the output may be closed.
    virtual bool sounding() const = 0;
};

} // namespace audio
