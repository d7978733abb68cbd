#pragma once

#include <stdexcept>

namespace audio {

// A sound file that cannot be opened, or no output device. The text is the audio system's.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace audio
