#include "WavVoice.h"

#include <algorithm>

namespace audio {

void WavVoice::render(float* out, int frames) {
    if (!playing_) {
        return;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(frames), this->frames() - frame_);
    const float* in = samples_.data() + frame_ * 2;
    for (std::size_t i = 0; i < n * 2; ++i) {
        out[i] += in[i];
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
