#pragma once

#include "Voice.h"
#include "WavFile.h"

#include <cstddef>
#include <utility>

namespace audio {

// A sound decoded once into memory, played from its own position.
class WavVoice final : public Voice {
public:
    // At the device's rate.
    explicit WavVoice(WavSound sound) : sound_(std::move(sound)) {}

    void render(float* out, int frames) override;
    void play() override;
    void stop() override;
    void rewind() override;
    void togglePause() override;
    std::int64_t position() const override { return static_cast<std::int64_t>(frame_); }
    std::int64_t length() const override { return static_cast<std::int64_t>(frames()); }
    bool playing() const override { return playing_; }
    bool sounding() const override { return playing_; }

private:
    std::size_t frames() const { return sound_.frames(); }

    WavSound sound_;
    std::size_t frame_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace audio
