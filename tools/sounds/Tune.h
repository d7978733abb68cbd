#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// SL.mid: the cheerful background tune, about 53 seconds of General MIDI in C major that ends
// on the tonic so that it starts over smoothly.
std::vector<std::uint8_t> backgroundTune();

} // namespace soundgen
