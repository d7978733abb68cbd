// Files that cannot be played: each is an audio::Error naming the file and the fault, never a
// crash or a half-open player.
#include "TestSounds.h"

#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

using testsounds::Bytes;

// Takes its own copy, so the caller's bytes stay as they were. The size must be below the current
// one: resize() would otherwise append zeros and lengthen the file.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Overwrites bytes in place and never grows the file, so the offset plus the count of new bytes
// must stay within it. WAV fields are given low byte first, MIDI fields high byte first.
Bytes patched(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// One row of the table. The bytes come from a function, so a file is built only when its own test
// runs, which matters for the row of a megabyte.
struct BadFile {
    const char* name;             // also the test's name
    const char* file;             // the file name: its extension picks WAV or MIDI
    std::function<Bytes()> bytes; // empty: the file is not created
    const char* expected;         // part of the error text
};

// Offsets into testsounds::toneWav: format tag 20, channels 22, rate 24, block align 32,
// bits 34, data size 40. Into shortMidi: division 12, track size 18, track data from 22.
const BadFile kBadFiles[] = {
    {"MissingWav", "none.wav", nullptr, "No such file or directory"},
    {"MissingMidi", "none.mid", nullptr, "No such file or directory"},
    {"EmptyWav", "empty.wav", [] { return Bytes{}; }, "empty"},
    {"EmptyMidi", "empty.mid", [] { return Bytes{}; }, "empty"},
    {"TextAsWav", "text.wav", [] { return text("just some text, not a sound\n"); }, "not a WAV"},
    {"MidiAsWav", "tune.wav", [] { return testsounds::shortMidi(96); }, "not a WAV"},
    {"WavCutInTheHeader", "cut.wav", [] { return cut(testsounds::toneWav(0.1, 440, 0.5), 30); },
     "format chunk"},
    {"WavCutInTheData", "cut.wav", [] { return cut(testsounds::toneWav(0.1, 440, 0.5), 1000); },
     "truncated"},
    {"WavWithoutData", "nodata.wav", [] { return cut(testsounds::toneWav(0.1, 440, 0.5), 36); },
     "no sound data"},
    {"CompressedWav", "adpcm.wav",
     [] {
         // Tag 2 in place of 1, plain PCM; the rest of the header stays valid, so only the format
         // can be refused.
         return patched(testsounds::toneWav(0.1, 440, 0.5), 20, {2, 0});
     },
     "unsupported"},
    {"WavWithoutChannels", "mute.wav",
     [] {
         return patched(testsounds::toneWav(0.1, 440, 0.5), 22, {0, 0});
     },
     "channels"},
    {"WavWithRateZero", "rate.wav",
     [] {
         return patched(testsounds::toneWav(0.1, 440, 0.5), 24, {0, 0, 0, 0});
     },
     "sample rate"},
    {"WavWithWrongBlockSize", "block.wav",
     [] {
         return patched(testsounds::toneWav(0.1, 440, 0.5), 32, {7, 0});
     },
     "block size"},
    {"WavWithHugeDataSize", "huge.wav",
     [] {
         // The largest 32-bit size, 4294967295: adding an offset to it in 32 bits would wrap round
         // and make the chunk seem to fit.
         return patched(testsounds::toneWav(0.1, 440, 0.5), 40, {0xFF, 0xFF, 0xFF, 0xFF});
     },
     "truncated"},
    {"WavTooLongForASound", "long.wav",
     [] {
         // 8-bit mono at 1000 Hz: 17 minutes in a megabyte, 360 MB once decoded.
         Bytes b = patched(testsounds::toneWav(0, 440, 0.5), 24, {0xE8, 3, 0, 0});
         // Block align 1 and 8 bits go in together, as they are neighbours at 32 and 34; the two
         // must agree, or the block size would be the fault found.
         b = patched(b, 32, {1, 0, 8, 0});
         // The tone of zero seconds has no samples, so these bytes are all the data; 0x80 is
         // silence in unsigned 8-bit sound.
         b.resize(b.size() + 1'020'000, 0x80);
         // 0x000F9060 is 1,020,000, exactly the bytes appended. A larger size would be reported as
         // truncated before the length is of interest.
         return patched(b, 40, {0x60, 0x90, 0x0F, 0});
     },
     "too long"},
    {"TextAsMidi", "text.mid", [] { return text("MIDI? no, just text\n"); }, "not a MIDI"},
    {"WavAsMidi", "tone.mid", [] { return testsounds::toneWav(0.1, 440, 0.5); }, "not a MIDI"},
    {"MidiCutInTheTrack", "cut.mid", [] { return cut(testsounds::shortMidi(96), 26); },
     "truncated"},
    {"MidiWithoutTrackEnd", "open.mid",
     [] {
         Bytes b = testsounds::shortMidi(96);
         // Drops the closing end-of-track event, FF 2F 00.
         b.resize(b.size() - 3);
         // The low byte of the track size shrinks by the same 3, so the track still fills its
         // stated size and is not reported as truncated. The byte must be at least 3, since
         // nothing is borrowed from the next one.
         b[21] = static_cast<std::uint8_t>(b[21] - 3);
         return b;
     },
     "end-of-track"},
    {"MidiInTimecode", "smpte.mid",
     [] {
         // A set top bit means timecode instead of ticks per beat: 0xE7 is -25, for 25 frames a
         // second, and 0x28 is 40 ticks a frame.
         return patched(testsounds::shortMidi(96), 12, {0xE7, 0x28});
     },
     "time division"},
    {"MidiWithoutTracks", "notracks.mid",
     [] {
         return patched(testsounds::shortMidi(96), 10, {0, 0});
     },
     "0 tracks"},
    {"MidiWithMissingTrack", "twotracks.mid",
     [] {
         // The header at 10 promises two tracks while the file still holds one.
         return patched(testsounds::shortMidi(96), 10, {0, 2});
     },
     "1 of 2 tracks"},
    {"MidiWithTempoZero", "tempo.mid",
     [] {
         // Written out whole: the track size 11 covers the tempo event with its delta time (7
         // bytes) and the end of track with its own (4). Keep it in step when changing events.
         return Bytes{'M', 'T', 'h', 'd', 0,  0, 0,    6,    0, 0, 0, 1, 0, 96,   'M',  'T', 'r',
                      'k', 0,   0,   0,   11, 0, 0xFF, 0x51, 3, 0, 0, 0, 0, 0xFF, 0x2F, 0};
     },
     "tempo of zero"},
    {"MidiWithStrayDataByte", "stray.mid",
     [] { return patched(testsounds::shortMidi(96), 23, {0x40}); }, "without a status"},
};

// Found by gtest through the argument's namespace; without it a failing test would print the
// struct as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.file;
}

class OpenErrorTest : public testing::TestWithParam<BadFile> {};

TEST_P(OpenErrorTest, IsAnErrorNamingTheFileAndTheFault) {
    const BadFile& bad = GetParam();
    testsounds::TempDir dir;
    // An empty function leaves the path without a file. Each test has its own folder, so rows may
    // share a name such as cut.wav.
    const std::string path =
        bad.bytes ? dir.write(bad.file, bad.bytes()) : (dir.path() / bad.file).string();
    try {
        audio::SoundPlayer player(path);
        FAIL() << "opened " << path;
    } catch (const audio::Error& e) {
        const std::string what = e.what();
        // rfind() from position 0 can match only at the very start, so the text must begin with
        // the full path and a colon.
        EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(bad.expected), std::string::npos) << what;
    }
}

// gtest needs these names to be unique and made of letters, digits and underscores, so that holds
// for the first column of the table.
INSTANTIATE_TEST_SUITE_P(Files, OpenErrorTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(OpenError, FolderIsNotASound) {
    testsounds::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.wav");
    // On some systems a folder opens like a file and fails only when read, so both steps have to
    // end in an audio::Error.
    EXPECT_THROW(audio::SoundPlayer((dir.path() / "folder.wav").string()), audio::Error);
}

// The error leaves nothing behind: the next player opens the device afresh and plays.
TEST(OpenError, LeavesTheOutputUsable) {
    testsounds::TempDir dir;
    EXPECT_THROW(audio::SoundPlayer(dir.write("bad.mid", text("bad"))), audio::Error);
    audio::SoundPlayer player(dir.write("good.wav", testsounds::toneWav(0.1, 440, 0.5)));
    player.play();
    EXPECT_TRUE(player.playing());
}

} // namespace
