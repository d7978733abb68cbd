#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// What the format chunk of a WAV file says.
struct WavFormat {
    int formatTag = 0;
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    std::uint32_t dataBytes = 0;
};

// Checks the RIFF structure of a WAV file before anything decodes it: a RIFF/WAVE header, a
// plain PCM or float format chunk with sane numbers, and a data chunk that lies inside the file
// and is not too long to decode.
// Throws audio::Error describing the first fault.
WavFormat checkWav(const std::vector<std::uint8_t>& bytes);

// Decodes a WAV file (checked first) to interleaved float stereo at `rate` frames per second.
// Throws audio::Error.
std::vector<float> decodeWav(const std::vector<std::uint8_t>& bytes, int rate);

} // namespace audio
