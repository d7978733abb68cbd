#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;

// Mono samples in [-1, 1] as a 16-bit PCM WAV file at kRate. Throws std::runtime_error.
std::vector<std::uint8_t> wavBytes(const std::vector<double>& samples);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Scales the samples so that the loudest one has the given magnitude.
void normalise(std::vector<double>& samples, double peak);

} // namespace soundgen
