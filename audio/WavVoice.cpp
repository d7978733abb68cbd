#include "WavVoice.h"

#include <algorithm>
#include <cstdint>

namespace audio {

void WavVoice::render(float* out, int frames) {
    if (!playing_) {
        return;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(frames), this->frames() - frame_);
    // As SDL converts 16-bit samples to float.
    constexpr float kScale = 1.0f / 32768.0f;
    if (sound_.channels == 1) {
        const std::int16_t* in = sound_.samples.data() + frame_;
        for (std::size_t i = 0; i < n; ++i) {
            const float v = static_cast<float>(in[i]) * kScale;
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
    } else {
        const std::int16_t* in = sound_.samples.data() + frame_ * 2;
        for (std::size_t i = 0; i < n * 2; ++i) {
            out[i] += static_cast<float>(in[i]) * kScale;
        }
    }
    frame_ += n;
    if (frame_ == this->frames()) {
        playing_ = false;
    }
}

void WavVoice::play() {
    if (frame_ == frames()) {
        frame_ = 0;
    }
    playing_ = frames() > 0;
    paused_ = false;
}

void WavVoice::stop() {
    playing_ = false;
    paused_ = false;
}

void WavVoice::rewind() {
    frame_ = 0;
    playing_ = false;
    paused_ = false;
}

void WavVoice::togglePause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    } else if (paused_) {
        playing_ = true;
        paused_ = false;
    }
}

} // namespace audio
