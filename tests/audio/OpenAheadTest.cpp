// Files opened ahead on a second thread: the players then open, or fail, exactly as they would
// opening the files themselves one after another.
#include "TestSounds.h"

#include "audio/OpenAhead.h"
#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsounds::Bytes;

struct Listing {
    const char* name;
    std::vector<std::string> ahead;   // opened ahead, in this order
    std::vector<std::string> players; // then opened by players, in this order
};

// What opening each player gave: its length, or its error text.
std::vector<std::string> openAll(const std::vector<std::string>& paths) {
    std::vector<std::string> outcome;
    std::vector<std::unique_ptr<audio::SoundPlayer>> players;
    for (const std::string& path : paths) {
        try {
            players.push_back(std::make_unique<audio::SoundPlayer>(path));
            outcome.push_back("length " + std::to_string(players.back()->length()));
        } catch (const audio::Error& e) {
            outcome.push_back(e.what());
        }
    }
    return outcome;
}

class OpenAheadTest : public testing::TestWithParam<Listing> {
protected:
    void SetUp() override {
        dir_.write("tone.wav", testsounds::toneWav(0.2, 440, 0.5));
        dir_.write("long.wav", testsounds::toneWav(0.5, 660, 0.5));
        dir_.write("tune.mid", testsounds::shortMidi(96));
        dir_.write("bad.wav", Bytes{'R', 'I', 'F', 'F', 0, 0});
        // gone.wav is never written
    }
    std::vector<std::string> paths(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const std::string& name : names) {
            out.push_back((dir_.path() / name).string());
        }
        return out;
    }

private:
    testsounds::TempDir dir_;
};

TEST_P(OpenAheadTest, PlayersOpenAsTheyWouldOneAfterAnother) {
    const Listing& listing = GetParam();
    const auto players = paths(listing.players);
    const std::vector<std::string> alone = openAll(players);
    std::vector<std::string> ahead;
    {
        const audio::OpenAhead opening(paths(listing.ahead));
        ahead = openAll(players);
    }
    EXPECT_EQ(ahead, alone);
}

// The start-up goes on after wait(): it must fail exactly when opening the listed files one
// after another would, with the first failure's text.
TEST_P(OpenAheadTest, WaitFailsWithTheFirstFailureOfTheListedFiles) {
    const auto listed = paths(GetParam().ahead);
    std::string firstFailure;
    for (const std::string& outcome : openAll(listed)) {
        if (outcome.rfind("length ", 0) != 0) {
            firstFailure = outcome;
            break;
        }
    }
    audio::OpenAhead opening(listed);
    std::string waited;
    try {
        opening.wait();
    } catch (const audio::Error& e) {
        waited = e.what();
    }
    EXPECT_EQ(waited, firstFailure);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, OpenAheadTest,
    testing::Values(
        Listing{
            "AllThere", {"tone.wav", "tune.mid", "long.wav"}, {"tone.wav", "tune.mid", "long.wav"}},
        Listing{"MissingInTheMiddle",
                {"tone.wav", "gone.wav", "long.wav"},
                {"tone.wav", "gone.wav", "long.wav"}},
        Listing{"DamagedFirst", {"bad.wav", "tune.mid"}, {"bad.wav", "tune.mid"}},
        // Players of files not listed, or not all taken, open by themselves.
        Listing{"OthersOpenThemselves", {"tone.wav", "tune.mid"}, {"long.wav", "tone.wav"}},
        Listing{"SameFileTwice", {"tone.wav", "tone.wav"}, {"tone.wav", "tone.wav", "tone.wav"}}),
    [](const testing::TestParamInfo<Listing>& info) { return info.param.name; });

} // namespace
