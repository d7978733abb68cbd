// The five committed sound files: what the generator makes, and what the game gets from them.
#include "TestSounds.h"

#include "audio/MidiVoice.h"
#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSoundDir = ZORVIKI_SOUND_DIR;

struct SoundFile {
    const char* name;
    double minSeconds; // for the WAV files; the tune is checked by ticks
    double maxSeconds;
};

const SoundFile kFiles[] = {
    {"druck.wav", 0.1, 0.3}, {"Put.wav", 0.05, 0.3}, {"SL.mid", 0, 0},
    {"type.wav", 0.2, 1.5},  {"tada.wav", 2.0, 6.0},
};

void PrintTo(const SoundFile& file, std::ostream* out) {
    *out << file.name;
}

class SoundFileTest : public testing::TestWithParam<SoundFile> {};

TEST_P(SoundFileTest, OpensWithALengthThatFitsItsUse) {
    const SoundFile& file = GetParam();
    audio::SoundPlayer player((kSoundDir / file.name).string());
    if (file.maxSeconds > 0) {
        const double seconds = static_cast<double>(player.length()) / testsounds::kRate;
        EXPECT_GE(seconds, file.minSeconds);
        EXPECT_LE(seconds, file.maxSeconds);
    } else {
        EXPECT_GT(player.length(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, SoundFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<SoundFile>& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

// Timed by the sequencer itself, without instruments, as fast as it goes.
TEST(BackgroundTune, LastsBetween40And90Seconds) {
    audio::MidiVoice tune(testsounds::readBytes(kSoundDir / "SL.mid"), testsounds::kRate,
                          audio::MidiVoice::Instruments::None);
    std::vector<float> out(2 * 512);
    std::int64_t frames = 0;
    tune.play();
    while (tune.playing() && frames < 100 * testsounds::kRate) {
        tune.render(out.data(), 512);
        frames += 512;
    }
    const double seconds = static_cast<double>(frames) / testsounds::kRate;
    EXPECT_GE(seconds, 40);
    EXPECT_LE(seconds, 90);
}

TEST(SoundGenerator, MakesExactlyTheCommittedFiles) {
    testsounds::TempDir dir;
    const std::string command = std::string(ZORVIKI_SOUNDGEN) + " " + dir.path().string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const SoundFile& file : kFiles) {
        SCOPED_TRACE(file.name);
        const auto made = testsounds::readBytes(dir.path() / file.name);
        const auto committed = testsounds::readBytes(kSoundDir / file.name);
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == committed)
            << "sound/" << file.name << " differs from the generator's output; run "
            << "zorviki_soundgen sound";
    }
}

} // namespace
