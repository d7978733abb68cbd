#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// One track of a standard MIDI file, built from events at absolute ticks in any order.
class MidiTrack {
public:
    void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
    void program(std::uint32_t tick, int channel, int program);
    void control(std::uint32_t tick, int channel, int controller, int value);
    void tempo(std::uint32_t tick, int bpm);
    void timeSignature(std::uint32_t tick, int beats, int beatPower);
    void name(const char* text);

    // The track chunk, ending at `endTick`.
    std::vector<std::uint8_t> chunk(std::uint32_t endTick) const;

private:
    struct Event {
        std::uint32_t tick;
        // Note-offs sort before anything else at the same tick, so a repeated key restarts.
        int order;
        std::uint32_t sequence;
        std::vector<std::uint8_t> bytes;
    };
    void add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes);

    std::vector<Event> events_;
};

// A format 1 file of the given tracks.
std::vector<std::uint8_t> midiFile(const std::vector<MidiTrack>& tracks, int division,
                                   std::uint32_t endTick);

} // namespace soundgen
