#include "MidiFile.h"

#include "Error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace audio {

namespace {

// The synthesiser's own limit.
constexpr int kMaxTracks = 128;
constexpr std::int64_t kMaxTicks = std::numeric_limits<std::int32_t>::max();

std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

int be16(const std::uint8_t* p) {
    return p[0] << 8 | p[1];
}

// Reads one track chunk's events; returns the tick of its end.
class TrackReader {
public:
    TrackReader(const std::uint8_t* data, std::size_t size, int number)
        : data_(data), size_(size), number_(number) {}

    std::int64_t read() {
        std::int64_t tick = 0;
        int status = 0;
        while (true) {
            tick += varLen();
            if (tick > kMaxTicks) {
                fail("too long");
            }
            int byte = next();
            if (byte < 0x80) {
                if (status == 0) {
                    fail("data byte without a status");
                }
                --at_; // running status: the byte is the first data byte
                byte = status;
            }
            if (byte < 0xF0) {
                status = byte;
                const int dataBytes = (byte & 0xF0) == 0xC0 || (byte & 0xF0) == 0xD0 ? 1 : 2;
                for (int i = 0; i < dataBytes; ++i) {
                    if (next() >= 0x80) {
                        fail("bad channel message");
                    }
                }
            } else if (byte == 0xF0 || byte == 0xF7) {
                status = 0;
                skip(varLen());
            } else if (byte == 0xFF) {
                status = 0;
                const int type = next();
                if (type >= 0x80) {
                    fail("bad meta event");
                }
                const std::uint32_t length = varLen();
                checkMetaLength(type, length);
                skip(length);
                if (type == 0x51 && data_[at_ - 1] == 0 && data_[at_ - 2] == 0 &&
                    data_[at_ - 3] == 0) {
                    fail("tempo of zero"); // the synthesiser would divide by it
                }
                if (type == 0x2F) {
                    return tick;
                }
            } else {
                fail("bad status byte");
            }
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw Error("damaged MIDI file (track " + std::to_string(number_) + ": " + what + ")");
    }

    int next() {
        if (at_ >= size_) {
            fail("ends without an end-of-track event");
        }
        return data_[at_++];
    }

    std::uint32_t varLen() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int byte = next();
            value = value << 7 | static_cast<std::uint32_t>(byte & 0x7F);
            if (byte < 0x80) {
                return value;
            }
        }
        fail("bad variable-length number");
    }

    void skip(std::uint32_t length) {
        if (length > size_ - at_) {
            fail("an event runs past the end of the track");
        }
        at_ += length;
    }

    void checkMetaLength(int type, std::uint32_t length) const {
        std::uint32_t expected = 0;
        switch (type) {
        case 0x2F:
            expected = 0;
            break; // end of track
        case 0x51:
            expected = 3;
            break; // tempo
        case 0x54:
            expected = 5;
            break; // SMPTE offset
        case 0x58:
            expected = 4;
            break; // time signature
        case 0x59:
            expected = 2;
            break; // key signature
        default:
            return;
        }
        if (length != expected) {
            fail("meta event " + std::to_string(type) + " of length " + std::to_string(length));
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    int number_;
};

} // namespace

MidiInfo checkMidi(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    if (size == 0) {
        throw Error("the file is empty");
    }
    if (size < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        throw Error("not a MIDI file (no MThd header)");
    }
    const std::uint32_t headerSize = be32(bytes.data() + 4);
    if (headerSize < 6 || headerSize > size - 8) {
        throw Error("damaged MIDI file (bad header)");
    }
    MidiInfo info;
    info.format = be16(bytes.data() + 8);
    info.tracks = be16(bytes.data() + 10);
    info.division = be16(bytes.data() + 12);
    if (info.format > 1) {
        throw Error("unsupported MIDI file format " + std::to_string(info.format));
    }
    if (info.tracks < 1 || info.tracks > kMaxTracks) {
        throw Error("damaged MIDI file (" + std::to_string(info.tracks) + " tracks)");
    }
    if (info.division == 0 || (info.division & 0x8000) != 0) {
        throw Error("unsupported MIDI time division");
    }
    std::size_t at = 8 + headerSize;
    int found = 0;
    while (found < info.tracks) {
        if (size - at < 8) {
            throw Error("truncated MIDI file (" + std::to_string(found) + " of " +
                        std::to_string(info.tracks) + " tracks)");
        }
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t chunkSize = be32(chunk + 4);
        if (chunkSize > size - at - 8) {
            throw Error("truncated MIDI file (a chunk runs past the end)");
        }
        if (std::memcmp(chunk, "MTrk", 4) == 0) {
            ++found;
            TrackReader track(chunk + 8, chunkSize, found);
            info.totalTicks = std::max(info.totalTicks, track.read());
        }
        at += 8 + chunkSize;
    }
    return info;
}

} // namespace audio
