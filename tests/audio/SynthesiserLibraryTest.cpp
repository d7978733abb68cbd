// The synthesiser's library is loaded at run time: for the start-up check of the tune, then again
// when the tune is first played.
#include "TestSounds.h"

#include "audio/Error.h"
#include "audio/FluidSynthLibrary.h"
#include "audio/MidiVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool libraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(audio::kFluidSynthFile) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(SynthesiserLibrary, ThatCannotBeLoadedIsAnErrorNamingTheFault) {
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"libzorviki-none-such.so.1", "libzorviki-none-such.so.1: cannot open shared object"},
        {"libm.so.6", "libm.so.6 has no fluid_set_log_function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            audio::loadFluidSynth(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const audio::Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("cannot load the synthesiser"), std::string::npos) << text;
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        }
    }
}

// Loaded, unloaded and loaded again twice over: the libraries it brings must survive that.
TEST(SynthesiserLibrary, IsMappedOnlyFromTheFirstPlayUntilTheTuneGoes) {
    const auto tune = testsounds::readBytes(std::filesystem::path(ZORVIKI_SOUND_DIR) / "SL.mid");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            audio::MidiVoice voice(tune, testsounds::kRate);
            EXPECT_FALSE(libraryMapped()) << "kept after the start-up check";
            voice.prepare();
            EXPECT_TRUE(libraryMapped());
            voice.play();
            std::vector<float> out(2 * 512);
            float loudest = 0;
            for (int block = 0; block < 400 && loudest < 0.01f; ++block) {
                std::fill(out.begin(), out.end(), 0.0f);
                voice.render(out.data(), 512);
                for (float v : out) {
                    loudest = std::max(loudest, std::abs(v));
                }
            }
            EXPECT_GE(loudest, 0.01f) << "the tune is silent";
        }
        EXPECT_FALSE(libraryMapped());
    }
}

} // namespace
