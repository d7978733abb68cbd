#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// What a standard MIDI file's header and tracks say.
struct MidiInfo {
    int format = 0;
    int tracks = 0;
    int division = 0;
    // The tick of the last track's end.
    std::int64_t totalTicks = 0;
};

// Walks every event of a standard MIDI file (format 0 or 1, ticks per quarter note) and checks
// that it is well formed, so that the synthesiser is only ever given sound files. Throws
// audio::Error describing the first fault.
MidiInfo checkMidi(const std::vector<std::uint8_t>& bytes);

} // namespace audio
