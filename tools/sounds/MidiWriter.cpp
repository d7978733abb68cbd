/*
 * Turns events collected in any order into the bytes of a MIDI file. The public methods of a track
 * encode each event at once and store it through add() with its absolute tick and a rank for ties.
 * Sorting and the change to delta times wait until chunk(), which midiFile() calls for each track
 * after writing the header. Since chunk() leaves the stored events as they are, a track can be
 * written more than once.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cstring>

namespace soundgen {

namespace {

// Writes a variable-length quantity: seven bits per byte, highest group first, with the top bit
// set on all but the last byte. The groups are found lowest first and then written backwards. 480
// splits into 0x60 and 3 and comes out as 83 60; zero still gives one byte.
void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    // Five groups are enough for 32 bits, since four hold just 28.
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) {
        out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    }
    out.push_back(groups[0]);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift & 0xFF));
    }
}

std::uint8_t byte(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

// The running count becomes the sequence number, which keeps events of equal tick and order as
// they were added.
void MidiTrack::add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes) {
    events_.push_back({tick, order, static_cast<std::uint32_t>(events_.size()), std::move(bytes)});
}

// The note-on has the highest rank, 2, so program and control changes at the same tick take effect
// before the note sounds.
void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    add(tick, 2, {byte(0x90 | channel), byte(key), byte(velocity)});
    add(tick + length, 0, {byte(0x80 | channel), byte(key), 0});
}

void MidiTrack::program(std::uint32_t tick, int channel, int program) {
    add(tick, 1, {byte(0xC0 | channel), byte(program)});
}

void MidiTrack::control(std::uint32_t tick, int channel, int controller, int value) {
    add(tick, 1, {byte(0xB0 | channel), byte(controller), byte(value)});
}

void MidiTrack::tempo(std::uint32_t tick, int bpm) {
    // MIDI stores the tempo as microseconds per quarter note in three bytes: 144 bpm gives 416666,
    // or 06 5B 9A. Below 4 bpm the value no longer fits.
    const std::uint32_t micros = 60000000u / static_cast<std::uint32_t>(bpm);
    add(tick, 1, {0xFF, 0x51, 3, byte(micros >> 16), byte(micros >> 8), byte(micros)});
}

// The lower number of the signature is given as a power of two, so 4 and 2 mean 4/4.
void MidiTrack::timeSignature(std::uint32_t tick, int beats, int beatPower) {
    add(tick, 1, {0xFF, 0x58, 4, byte(beats), byte(beatPower), 24, 8});
}

void MidiTrack::name(const char* text) {
    const auto length = std::strlen(text);
    // The length takes a single byte here, so the text must stay below 128 bytes.
    std::vector<std::uint8_t> bytes{0xFF, 0x03, byte(static_cast<int>(length))};
    bytes.insert(bytes.end(), text, text + length);
    add(0, 0, std::move(bytes));
}

std::vector<std::uint8_t> MidiTrack::chunk(std::uint32_t endTick) const {
    std::vector<const Event*> sorted;
    for (const Event& e : events_) {
        sorted.push_back(&e);
    }
    // std::sort does not keep equal elements in order, hence the final comparison by sequence.
    std::sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) {
            return a->tick < b->tick;
        }
        if (a->order != b->order) {
            return a->order < b->order;
        }
        return a->sequence < b->sequence;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event* e : sorted) {
        putVarLen(body, e->tick - now);
        now = e->tick;
        body.insert(body.end(), e->bytes.begin(), e->bytes.end());
    }
    // If the last event lies beyond endTick, the end marker follows it at once; the unsigned
    // subtraction would otherwise wrap round.
    putVarLen(body, endTick > now ? endTick - now : 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
    // The length covers the events and the end marker but not the eight bytes of tag and length.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> midiFile(const std::vector<MidiTrack>& tracks, int division,
                                   std::uint32_t endTick) {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    out.push_back(byte(static_cast<int>(tracks.size()) >> 8));
    out.push_back(byte(static_cast<int>(tracks.size())));
    out.push_back(byte(division >> 8));
    out.push_back(byte(division));
    for (const MidiTrack& track : tracks) {
        const auto chunk = track.chunk(endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

} // namespace soundgen
