// What reaches the output. Run with SDL's disk driver (SDL_AUDIODRIVER=disk), which writes the
// mixed float stereo to a file, and with a driver that does not exist (no output device).
#include "TestSounds.h"

#include "audio/OutputDevice.h"
#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsounds::TempDir;

bool driverIs(const char* name) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::strcmp(driver, name) == 0;
}

struct Frame {
    float left;
    float right;
};

// Captures the output of everything played inside one test into a file of its own.
class DiskOutput : public testing::Test {
protected:
    void SetUp() override {
        if (!driverIs("disk")) {
            GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk";
        }
        output_ = dir_.path() / "output.raw";
        // Read when the output device opens, that is when the first player of the test opens.
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    }

    std::string write(const std::string& name, const testsounds::Bytes& bytes) {
        return dir_.write(name, bytes);
    }

    // The whole output so far; call once every player is gone, so the device has closed it.
    std::vector<Frame> frames() const {
        const auto bytes = testsounds::readBytes(output_);
        std::vector<Frame> out(bytes.size() / sizeof(Frame));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Frame));
        return out;
    }

    // Until the device has written something: then whatever comes next follows silence.
    void waitForOutput() const {
        testsounds::waitFor(
            [&] {
                std::error_code missing;
                const auto size = std::filesystem::file_size(output_, missing);
                return !missing && size > 0;
            },
            5s);
    }

    static void playThrough(audio::SoundPlayer& player) {
        player.play();
        testsounds::waitFor([&] { return !player.playing(); }, 10s);
    }

private:
    TempDir dir_;
    std::filesystem::path output_;
};

std::size_t firstSound(const std::vector<Frame>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (std::abs(frames[i].left) > 1e-4f || std::abs(frames[i].right) > 1e-4f) {
            return i;
        }
    }
    return frames.size();
}

std::size_t lastSound(const std::vector<Frame>& frames) {
    for (std::size_t i = frames.size(); i > 0; --i) {
        if (std::abs(frames[i - 1].left) > 1e-4f || std::abs(frames[i - 1].right) > 1e-4f) {
            return i;
        }
    }
    return 0;
}

float peak(const std::vector<Frame>& frames, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) {
        p = std::max({p, std::abs(frames[i].left), std::abs(frames[i].right)});
    }
    return p;
}

// The amplitude of one frequency in the left channel over a stretch (Goertzel).
double amplitudeAt(const std::vector<Frame>& frames, std::size_t from, std::size_t count,
                   double freq) {
    const double w = 2 * std::numbers::pi * freq / testsounds::kRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double s = frames[i].left + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(count);
}

TEST_F(DiskOutput, APlayedSoundReachesTheOutputWhole) {
    {
        audio::SoundPlayer player(write("tone.wav", testsounds::toneWav(0.3, 440, 0.5)));
        waitForOutput(); // silence first
        playThrough(player);
        std::this_thread::sleep_for(50ms);
    }
    const auto out = frames();
    const std::size_t start = firstSound(out);
    ASSERT_LT(start, out.size()) << "only silence reached the output";
    EXPECT_GT(start, 0u);
    const std::size_t length = lastSound(out) - start;
    EXPECT_NEAR(static_cast<double>(length), 0.3 * testsounds::kRate, 0.01 * testsounds::kRate);
    EXPECT_NEAR(peak(out, start, start + length), 0.5, 0.01);
    EXPECT_NEAR(amplitudeAt(out, start, length, 440), 0.5, 0.05);
    EXPECT_EQ(out[start + 100].left, out[start + 100].right); // mono on both sides
}

TEST_F(DiskOutput, TwoPlayersAreMixed) {
    {
        audio::SoundPlayer low(write("low.wav", testsounds::toneWav(1.0, 440, 0.3)));
        audio::SoundPlayer high(write("high.wav", testsounds::toneWav(1.0, 660, 0.3)));
        low.play();
        playThrough(high);
        std::this_thread::sleep_for(50ms);
    }
    const auto out = frames();
    const std::size_t start = firstSound(out);
    ASSERT_LT(start, out.size());
    // Well inside the stretch where both sound.
    const std::size_t from = start + testsounds::kRate / 10;
    const std::size_t count = testsounds::kRate / 2;
    ASSERT_LE(from + count, out.size());
    EXPECT_NEAR(amplitudeAt(out, from, count, 440), 0.3, 0.03);
    EXPECT_NEAR(amplitudeAt(out, from, count, 660), 0.3, 0.03);
    EXPECT_GT(peak(out, from, from + count), 0.5f);
}

// Loud sounds together stay under full scale; below the knee nothing changes.
TEST_F(DiskOutput, LoudSoundsTogetherStayUnderFullScale) {
    {
        audio::SoundPlayer a(write("a.wav", testsounds::toneWav(0.3, 440, 0.9)));
        audio::SoundPlayer b(write("b.wav", testsounds::toneWav(0.3, 440, 0.9)));
        a.play();
        b.play();
        playThrough(a);
        playThrough(b);
        std::this_thread::sleep_for(50ms);
    }
    const auto out = frames();
    const float loudest = peak(out, 0, out.size());
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.9f);
}

TEST_F(DiskOutput, TheTuneIsSynthesisedIntoTheOutput) {
    {
        audio::SoundPlayer tune(write("tune.mid", testsounds::shortMidi(96)));
        playThrough(tune);
        std::this_thread::sleep_for(100ms);
    }
    const auto out = frames();
    const std::size_t start = firstSound(out);
    ASSERT_LT(start, out.size()) << "only silence reached the output";
    const std::size_t count = std::min<std::size_t>(testsounds::kRate / 4, out.size() - start);
    double energy = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        energy += static_cast<double>(out[i].left) * out[i].left;
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(count)), 0.005);
    EXPECT_LT(peak(out, 0, out.size()), 1.0f);
}

// The music loop rewinds the tune and plays it again: the notes at its very start must sound
// again, not only the later ones.
TEST_F(DiskOutput, ATuneReplayedFromItsStartSoundsFromItsFirstNote) {
    {
        audio::SoundPlayer tune(write("tune.mid", testsounds::shortMidi(96)));
        playThrough(tune);
        std::this_thread::sleep_for(1s); // the note's release dies away
        tune.rewind();
        playThrough(tune);
        std::this_thread::sleep_for(100ms);
    }
    const auto out = frames();
    const std::size_t span = testsounds::kRate / 10;
    const std::size_t first = firstSound(out);
    ASSERT_LT(first + span, out.size());
    // The first playing and its release, then silence, then the second playing.
    std::size_t quiet = first;
    while (quiet + span < out.size() && peak(out, quiet, quiet + span) > 1e-4f) {
        quiet += span;
    }
    const std::vector<Frame> rest(out.begin() + static_cast<std::ptrdiff_t>(quiet), out.end());
    const std::size_t second = quiet + firstSound(rest);
    ASSERT_LT(second + span, out.size()) << "the replay is silent";
    EXPECT_GT(peak(out, second, second + span), 0.5f * peak(out, first, first + span));
}

// The output closes after a few seconds of silence, and its timer stops with it; the next sound
// opens it again in play(). That sound must come out from its first sample and whole, led by no
// more than the one period of silence SDL may write before the output is unpaused; also when it
// is asked for at once, in the turn of the event loop that closed the output. Each opening starts
// the output file afresh.
TEST_F(DiskOutput, TheFirstSoundAfterTheOutputClosedComesWholeFromItsStart) {
    struct Case {
        const char* name;
        bool atOnce; // asked for as soon as the output is seen closed
    };
    constexpr std::size_t kPeriodFrames = 512;
    const std::size_t toneFrames = testsounds::kRate * 3 / 10;
    const float firstSample = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 /
                                              static_cast<float>(testsounds::kRate));
    for (const Case c : {Case{"after a silence", false}, Case{"at once", true}}) {
        SCOPED_TRACE(c.name);
        {
            audio::SoundPlayer player(write("tone.wav", testsounds::toneWav(0.3, 440, 0.5)));
            auto device = audio::OutputDevice::acquire();
            playThrough(player);
            ASSERT_TRUE(testsounds::waitFor([&] { return !device->isOpen(); }, 10s))
                << "the output stays open in silence";
            EXPECT_FALSE(device->watching()) << "the timer runs on with the output closed";
            if (!c.atOnce) {
                EXPECT_FALSE(testsounds::waitFor(
                    [&] { return device->isOpen() || device->watching(); }, 200ms))
                    << "the closed output woke up in silence";
            }
            player.rewind();
            player.play();
            EXPECT_TRUE(device->isOpen()) << "play() left the opening to later";
            EXPECT_TRUE(device->watching()) << "nothing watches the output just opened";
            EXPECT_TRUE(testsounds::waitFor([&] { return !player.playing(); }, 10s))
                << "the sound never ended";
            std::this_thread::sleep_for(50ms);
        }
        const auto out = frames();
        const std::size_t start = firstSound(out);
        ASSERT_LT(start, out.size()) << "only silence reached the output";
        EXPECT_LE(start, kPeriodFrames + 1) << "the sound waited for more than one period";
        EXPECT_NEAR(out[start].left, firstSample, 1e-3f) << "the sound lost its start";
        EXPECT_NEAR(static_cast<double>(lastSound(out) - start), static_cast<double>(toneFrames),
                    0.01 * testsounds::kRate);
        EXPECT_NEAR(peak(out, start, out.size()), 0.5, 0.01);
    }
}

TEST(NoOutputDevice, OpeningAPlayerIsAnErrorWithTheAudioSystemsText) {
    if (!driverIs("none-such")) {
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=none-such";
    }
    TempDir dir;
    const std::string path = dir.write("tone.wav", testsounds::toneWav(0.1, 440, 0.5));
    try {
        audio::SoundPlayer player(path);
        FAIL() << "opened without an output device";
    } catch (const audio::Error& e) {
        EXPECT_NE(std::string(e.what()).find("none-such"), std::string::npos) << e.what();
    }
}

} // namespace
