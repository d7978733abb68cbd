// The player operations on the dummy output, for a WAV and a MIDI player alike.
#include "TestSounds.h"

#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsounds::TempDir;
using testsounds::waitFor;

enum class Kind { Wav, Midi };

void PrintTo(Kind kind, std::ostream* out) {
    *out << (kind == Kind::Wav ? "WAV" : "MIDI");
}

// Both sounds last one second.
constexpr double kSeconds = 1.0;
// A beat at 120 bpm lasts half a second and has 96 ticks, so 192 ticks last as long as kSeconds.
// Change both together.
constexpr std::uint32_t kMidiTicks = 192; // two beats at 120 bpm

// Five times the length of the sounds: a slow machine still passes, and an output that stands
// still fails the test instead of hanging it.
constexpr auto kLimit = 5s;

// Each test runs once per Kind with a new folder and a newly opened player, so no position or
// pause carries over from another test.
class PlayerTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        const std::string path =
            GetParam() == Kind::Wav
                ? dir_.write("tone.wav", testsounds::toneWav(kSeconds, 440, 0.5))
                : dir_.write("tune.mid", testsounds::shortMidi(kMidiTicks));
        player_ = std::make_unique<audio::SoundPlayer>(path);
    }

    audio::SoundPlayer& player() { return *player_; }

    // Returns with the position above zero, which the tests need to tell holding a position from
    // going back to the start. An ASSERT failing here leaves this helper only, not the test that
    // called it.
    void playUntilUnderway() {
        player().play();
        ASSERT_TRUE(waitFor([&] { return player().position() > 0; }, kLimit));
    }

    // Plays on from wherever the player is. Since playing() is also false after a stop or pause,
    // the position must equal the length to prove that the end was reached.
    void playToTheEnd() {
        player().play();
        ASSERT_TRUE(waitFor([&] { return !player().playing(); }, kLimit));
        ASSERT_EQ(player().position(), player().length());
    }

private:
    TempDir dir_;
    // Declared after dir_, so it is destroyed first and the player is gone before the folder that
    // holds its file.
    std::unique_ptr<audio::SoundPlayer> player_;
};

TEST_P(PlayerTest, OpensAtTheStartWithItsLength) {
    EXPECT_EQ(player().position(), 0);
    EXPECT_FALSE(player().playing());
    // Positions and lengths count sample frames for a WAV but ticks for a MIDI file, so compare
    // them only within one player.
    const std::int64_t expected = GetParam() == Kind::Wav
                                      ? static_cast<std::int64_t>(kSeconds * testsounds::kRate)
                                      : kMidiTicks;
    EXPECT_EQ(player().length(), expected);
}

TEST_P(PlayerTest, PlaysToItsEndAndStopsThere) {
    player().play();
    EXPECT_TRUE(player().playing());
    // Calls play() a second time on the running player, which must simply go on.
    playToTheEnd();
    // Time for a player that loops or runs past its end to show it.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(player().position(), player().length());
    EXPECT_FALSE(player().playing());
}

TEST_P(PlayerTest, PlayAtTheEndStartsFromTheBeginning) {
    playToTheEnd();
    player().play();
    EXPECT_TRUE(player().playing());
    // A player left at its end would fail here. Half the length allows for the time that passes
    // between play() and this check.
    EXPECT_LT(player().position(), player().length() / 2);
    EXPECT_TRUE(waitFor([&] { return player().position() > 0; }, kLimit));
}

TEST_P(PlayerTest, PlayWhilePlayingGoesOn) {
    playUntilUnderway();
    // Above zero by now, so a play() that started over would fall below it.
    const auto before = player().position();
    player().play();
    EXPECT_GE(player().position(), before);
    EXPECT_TRUE(player().playing());
}

TEST_P(PlayerTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    playUntilUnderway();
    player().togglePause();
    EXPECT_FALSE(player().playing());
    const auto held = player().position();
    // Shows that the pause, and not the end of the sound, made playing() false.
    EXPECT_LT(held, player().length());
    // Long enough for a sound still running to move visibly, yet well short of its one second.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(player().position(), held);

    player().togglePause();
    EXPECT_TRUE(player().playing());
    EXPECT_GE(player().position(), held);
    EXPECT_TRUE(waitFor([&] { return player().position() > held; }, kLimit));
}

TEST_P(PlayerTest, StopHoldsThePositionAndPlayGoesOnFromIt) {
    playUntilUnderway();
    player().stop();
    EXPECT_FALSE(player().playing());
    const auto held = player().position();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(player().position(), held);

    player().play();
    EXPECT_GE(player().position(), held);
    EXPECT_TRUE(waitFor([&] { return player().position() > held; }, kLimit));
}

TEST_P(PlayerTest, RewindStopsAndGoesToTheStart) {
    playUntilUnderway();
    player().rewind();
    EXPECT_FALSE(player().playing());
    EXPECT_EQ(player().position(), 0);
    // Catches a player that reports the start but is still being moved on by the output.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(player().position(), 0);
}

// Only a playing or a paused player reacts to togglePause.
TEST_P(PlayerTest, TogglePauseDoesNothingWhenNeitherPlayingNorPaused) {
    player().togglePause();
    EXPECT_FALSE(player().playing());
    EXPECT_EQ(player().position(), 0);

    playUntilUnderway();
    player().stop();
    const auto stoppedAt = player().position();
    player().togglePause();
    EXPECT_FALSE(player().playing());
    EXPECT_EQ(player().position(), stoppedAt);

    // The stopped player already stands above zero, so the wait is met at once; the toggle that
    // follows relies on play() having taken effect by its return.
    playUntilUnderway();
    player().togglePause(); // paused ...
    player().rewind();      // ... and no longer
    // If rewind() kept the pause, this toggle would resume the sound.
    player().togglePause();
    EXPECT_FALSE(player().playing());
    EXPECT_EQ(player().position(), 0);

    playToTheEnd();
    player().togglePause();
    EXPECT_FALSE(player().playing());
    // A toggle that acted like play() here would have gone back to the beginning.
    EXPECT_EQ(player().position(), player().length());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerTest, testing::Values(Kind::Wav, Kind::Midi),
                         [](const testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Wav ? "Wav" : "Midi";
                         });

// The audio system must leave the signals to the program: a game with its sounds open still ends
// on SIGTERM or Ctrl+C.
TEST(SharedOutputDeathTest, LeavesTerminationSignalsAlone) {
    // This style runs the test program afresh for the child instead of only forking, as a fork
    // would not carry over audio threads already running in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = dir.write("tone.wav", testsounds::toneWav(0.1, 440, 0.5));
    for (int signal : {SIGTERM, SIGINT}) {
        // The block runs in a child process. If a handler swallowed the signal, as SDL's own would
        // by turning it into a quit event, raise() would return and the child would exit with 0,
        // which is not a death by signal.
        EXPECT_EXIT(
            {
                audio::SoundPlayer player(path);
                std::raise(signal);
                std::this_thread::sleep_for(1s);
                std::exit(0);
            },
            testing::KilledBySignal(signal), "");
    }
}

// A WAV file may hold no samples at all: it opens, and playing it ends at once.
TEST(EmptySound, OpensWithLengthZeroAndNeverPlays) {
    TempDir dir;
    audio::SoundPlayer player(dir.write("empty.wav", testsounds::toneWav(0, 440, 0.5)));
    EXPECT_EQ(player.length(), 0);
    player.play();
    // Checked without waiting: start and end are both 0, so play() must not leave the player
    // playing even for a moment.
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.position(), 0);
}

// Several players are open at once and keep their own positions. The tune's first play makes its
// synthesiser, which a busy machine may take longer than a short sound lasts: it goes first.
TEST(SharedOutput, PlayersSoundTogetherWithTheirOwnPositions) {
    TempDir dir;
    audio::SoundPlayer a(dir.write("a.wav", testsounds::toneWav(2.0, 440, 0.3)));
    audio::SoundPlayer b(dir.write("b.wav", testsounds::toneWav(2.0, 660, 0.3)));
    audio::SoundPlayer tune(dir.write("t.mid", testsounds::shortMidi(kMidiTicks)));
    tune.play();
    a.play();
    // Waits for both at once, so the two are known to be underway together; the tune lasts only
    // one second, so its check follows directly.
    ASSERT_TRUE(waitFor([&] { return a.position() > 0 && tune.position() > 0; }, kLimit));
    EXPECT_TRUE(a.playing());
    EXPECT_TRUE(tune.playing());
    EXPECT_FALSE(b.playing());
    EXPECT_EQ(b.position(), 0);
    {
        // A player that goes away leaves the others playing.
        audio::SoundPlayer c(dir.write("c.wav", testsounds::toneWav(0.5, 550, 0.3)));
        // Leaves the scope at once, so c is destroyed in the middle of its half second of sound.
        c.play();
    }
    // Read after c is gone, so any progress beyond it was made without c. The two seconds of a
    // leave room for that.
    const auto at = a.position();
    EXPECT_TRUE(waitFor([&] { return a.position() > at; }, kLimit));
}

} // namespace
