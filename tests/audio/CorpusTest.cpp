// Damaged files found by fuzzing (and a few made by hand): each one either opens cleanly or is an
// audio::Error; none may crash, hang or leak.
#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

const std::filesystem::path kCorpus = ZORVIKI_AUDIO_CORPUS;

TEST(DamagedFiles, OpenCleanlyOrFailWithAnError) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << kCorpus;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        try {
            audio::SoundPlayer player(file.string());
            player.play();
            player.stop();
        } catch (const audio::Error& e) {
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

} // namespace
