#include "RecordingView.h"

#include "game/Invariants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Seeded random games: throws, returns, ticks (also mid-animation), speed changes and restarts,
// with the table's invariants checked after every operation that leaves the window taking input.
TEST(RandomPlay, InvariantsHoldThroughThousandsOfGames) {
    constexpr int kGames = 2000;
    int finished = 0;
    for (int seed = 1; seed <= kGames; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        RecordingView view;
        game::Game g(view, std::make_unique<game::RandomDice>(static_cast<std::uint64_t>(seed)));
        bool over = false;
        // Odd seeds play on through "&Еще раз" and the names dialog into further games.
        const bool playOn = seed % 2 == 1;
        view.onWinnerDialog = [&] {
            over = true;
            if (playOn) {
                g.playAgainReset();
            }
        };
        g.formCreate();
        g.formShow();
        g.confirmNames("", "");
        int commits = 0;

        for (int step = 0; step < 600 && !over; ++step) {
            const int before = g.throwsLeft();
            switch (pick(10)) {
            case 0:
            case 1:
            case 2:
                if (g.beakerClick()) {
                    EXPECT_EQ(g.throwsLeft(), before - 1);
                }
                break;
            case 3:
            case 4:
                g.throwerTick();
                break;
            case 5:
                g.novoTick();
                break;
            case 6:
                g.diceClick(1 + pick(5));
                break;
            case 7: {
                const int p = g.currentPlayer();
                std::vector<game::Category> open;
                for (auto c : game::kAllCategories) {
                    if (g.entry(p, c).boxEnabled) {
                        open.push_back(c);
                    }
                }
                ASSERT_FALSE(open.empty()) << "seed " << seed;
                const auto c = open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))];
                const int totalBefore = g.total(p);
                const std::string text = g.entry(p, c).points;
                g.setTicked(p, c, true);
                ++commits;
                if (!over) { // "&Еще раз" inside the last commit has already reset the sheet
                    EXPECT_EQ(g.total(p), totalBefore + (text == "--" ? 0 : std::stoi(text)));
                }
                EXPECT_EQ(g.diceOnTable(), (std::array<std::uint8_t, 5>{}));
                break;
            }
            case 8:
                g.chooseSpeed(std::array{0, 1, 10}[static_cast<std::size_t>(pick(3))]);
                break;
            case 9:
                if (pick(20) == 0) {
                    g.newGameReset();
                    g.confirmNames("", "");
                    commits = 0;
                }
                break;
            }
            if (over) {
                ++finished;
                EXPECT_EQ(commits, 24) << "seed " << seed;
                if (!playOn) {
                    break;
                }
                g.confirmNames("", "");
                over = false;
                commits = 0;
            }
            // Plain checks first: a gtest assertion per step would dominate the run time.
            const auto broken = game::brokenInvariants(g);
            if (!broken.empty()) {
                FAIL() << "seed " << seed << " step " << step << ": " << broken[0];
            }
        }
    }
    // The random walk is long enough that many games reach their end.
    EXPECT_GT(finished, kGames / 10) << finished;
    std::printf("%d of %d games reached their end\n", finished, kGames);
}

} // namespace
