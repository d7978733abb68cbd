#pragma once

#include <cstddef>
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

// A decoded sound at the output's rate, kept as 16-bit samples in the file's own channels (mono,
// or stereo for two or more): a quarter of float stereo or less, mixed into float as it plays.
struct WavSound {
    std::vector<std::int16_t> samples; // interleaved
    int channels = 1;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Decodes a WAV file (checked first) to `rate` frames per second. Throws audio::Error.
WavSound decodeWav(const std::vector<std::uint8_t>& bytes, int rate);

} // namespace audio
