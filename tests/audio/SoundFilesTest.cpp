// The five committed sound files: what the generator makes, and what the game gets from them.
#include "TestSounds.h"

#include "audio/MidiVoice.h"
#include "audio/SoundPlayer.h"
#include "audio/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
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

// How loud the wave gets above 19 kHz, in dB below its own peak. No partial of a tonal sound lies
// there, but a jump in the wave or in its slope (a click) spreads energy up to half the rate.
double clickLevel(const std::vector<double>& wave) {
    // A windowed-sinc high-pass: its stopband reaches up to 16 kHz at some -70 dB.
    constexpr int kTaps = 101;
    constexpr int kMid = kTaps / 2;
    constexpr double kCut = 19000.0 / testsounds::kRate;
    constexpr double kPi = std::numbers::pi;
    std::vector<double> taps(kTaps);
    for (int n = 0; n < kTaps; ++n) {
        const int k = n - kMid;
        const double lowPass = k == 0 ? 2 * kCut : std::sin(2 * kPi * kCut * k) / (kPi * k);
        const double window = 0.42 - 0.5 * std::cos(2 * kPi * n / (kTaps - 1)) +
                              0.08 * std::cos(4 * kPi * n / (kTaps - 1));
        taps[static_cast<std::size_t>(n)] = ((k == 0 ? 1.0 : 0.0) - lowPass) * window;
    }
    double peak = 0;
    for (double v : wave) {
        peak = std::max(peak, std::abs(v));
    }
    double high = 0;
    for (std::size_t i = kMid; i + kMid < wave.size(); ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < kTaps; ++j) {
            sum += taps[j] * wave[i - kMid + j];
        }
        high = std::max(high, std::abs(sum));
    }
    return 20 * std::log10(std::max(high, 1e-12) / peak);
}

// The left channel of a committed WAV file, as the game decodes it.
std::vector<double> committedWave(const char* name) {
    const audio::WavSound sound =
        audio::decodeWav(testsounds::readBytes(kSoundDir / name), testsounds::kRate);
    std::vector<double> wave;
    for (std::size_t i = 0; i < sound.samples.size();
         i += static_cast<std::size_t>(sound.channels)) {
        wave.push_back(sound.samples[i] / 32768.0);
    }
    return wave;
}

// A ringing C6 with a smooth attack. With `cutCycle` > 0 its envelope drops to zero at that
// point of its waveform (x.25 a crest, x.5 a zero crossing) and ramps back over 3 ms, as an
// attack applied to the whole mix instead of one note does.
std::vector<double> ringingTone(double cutCycle) {
    const int rate = testsounds::kRate;
    const double freq = 1046.5;
    std::vector<double> wave(static_cast<std::size_t>(0.3 * rate));
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.2);
        const double cut = cutCycle / freq;
        if (cutCycle > 0 && t >= cut) {
            env *= std::min(1.0, (t - cut) / 0.003);
        }
        wave[i] = 0.7 * env * std::sin(2 * std::numbers::pi * freq * t);
    }
    return wave;
}

struct ClickCase {
    const char* name;
    std::function<std::vector<double>()> wave;
    bool clicks;
};

TEST(SoundGenerator, TonalSoundsHaveNoClicks) {
    const ClickCase cases[] = {
        {"smooth tone", [] { return ringingTone(0); }, false},
        {"tone cut at a crest", [] { return ringingTone(146.25); }, true},
        {"tone cut at a zero crossing", [] { return ringingTone(146.5); }, true},
        {"type.wav", [] { return committedWave("type.wav"); }, false},
        {"tada.wav", [] { return committedWave("tada.wav"); }, false},
    };
    for (const ClickCase& c : cases) {
        const double level = clickLevel(c.wave());
        if (c.clicks) {
            EXPECT_GT(level, -70) << c.name << " should show its click";
        } else {
            EXPECT_LT(level, -70) << c.name << " clicks: " << level << " dB above 19 kHz";
        }
    }
}

} // namespace
