// Prints the strategy's figures as Markdown table rows. Usage:
//   zorviki_strategybench [games [seed]]   all figures
//   zorviki_strategybench --build-only     the table build time in ms, nothing else
#include "game/DieSource.h"
#include "game/Scoring.h"
#include "game/Strategy.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A memory figure of this process from /proc, in KiB.
long statusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) {
            return std::stol(line.substr(length + 1));
        }
    }
    return -1;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

int points(game::Category c, const std::array<std::uint8_t, 5>& dice) {
    const std::string text = game::pointsText(c, dice);
    return text == "--" ? 0 : std::stoi(text);
}

// One solo game played by the advice, with dice from the given source.
int soloGame(game::DieSource& source) {
    game::CategorySet open = game::CategorySet{}.set();
    int total = 0;
    while (open.any()) {
        std::array<std::uint8_t, 5> dice{};
        for (auto& d : dice) {
            d = source.face();
        }
        for (int throwsLeft = 2;; --throwsLeft) {
            const game::Advice advice = game::advise(open, dice, throwsLeft);
            if (advice.tick) {
                total += points(advice.category, dice);
                open.reset(static_cast<std::size_t>(game::index(advice.category)));
                break;
            }
            for (std::size_t i = 0; i < dice.size(); ++i) {
                if (advice.returnDie[i]) {
                    dice[i] = source.face();
                }
            }
        }
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    const bool buildOnly = argc > 1 && std::strcmp(argv[1], "--build-only") == 0;
    const int games = argc > 1 && !buildOnly ? std::atoi(argv[1]) : 100000;
    const unsigned long seed = argc > 2 ? std::stoul(argv[2]) : 1;

    const long rssBefore = statusKib("VmRSS:");
    const auto buildStart = Clock::now();
    const double empty = game::expectedPoints(game::CategorySet{}.set());
    const double buildMs = msSince(buildStart);
    if (buildOnly) {
        std::printf("%.2f\n", buildMs);
        return 0;
    }
    const long rssAfter = statusKib("VmRSS:");

    // Random states: a non-empty open set, five faces and the throws left, each equally likely.
    std::mt19937_64 engine(seed);
    std::uniform_int_distribution<unsigned> sets(1, (1u << game::kCategoryCount) - 1);
    std::uniform_int_distribution<int> faces(1, 6);
    std::uniform_int_distribution<int> throwsLeftOf(0, 2);
    std::vector<double> adviseUs;
    std::vector<double> adviseTwoLeftUs;
    double sink = 0.0;
    for (int i = 0; i < 30000; ++i) {
        const game::CategorySet open(sets(engine));
        std::array<std::uint8_t, 5> dice{};
        for (auto& d : dice) {
            d = static_cast<std::uint8_t>(faces(engine));
        }
        const int throwsLeft = throwsLeftOf(engine);
        const auto start = Clock::now();
        sink += game::advise(open, dice, throwsLeft).expected;
        const double us = msSince(start) * 1000.0;
        adviseUs.push_back(us);
        if (throwsLeft == 2) {
            adviseTwoLeftUs.push_back(us);
        }
    }

    game::RandomDice source(seed);
    std::vector<int> totals;
    totals.reserve(static_cast<std::size_t>(games));
    const auto playStart = Clock::now();
    for (int g = 0; g < games; ++g) {
        totals.push_back(soloGame(source));
    }
    const double playMs = msSince(playStart);
    double mean = 0.0;
    for (int t : totals) {
        mean += t;
    }
    mean /= games;
    double squares = 0.0;
    int atLeast200 = 0;
    for (int t : totals) {
        squares += (t - mean) * (t - mean);
        atLeast200 += t >= 200 ? 1 : 0;
    }
    const double sd = std::sqrt(squares / (games - 1));
    const double standardError = sd / std::sqrt(games);

    std::printf("| Measure | Value |\n|---|---|\n");
    std::printf("| Building the whole table (first use) | %.1f ms |\n", buildMs);
    std::printf("| `advise`, median of %zu random states (95th percentile) | %.1f µs (%.1f µs) |\n",
                adviseUs.size(), percentile(adviseUs, 0.5), percentile(adviseUs, 0.95));
    std::printf("| `advise` with two throws left, median of %zu (95th percentile) | %.1f µs (%.1f "
                "µs) |\n",
                adviseTwoLeftUs.size(), percentile(adviseTwoLeftUs, 0.5),
                percentile(adviseTwoLeftUs, 0.95));
    std::printf("| Resident memory added by building the tables | %ld KiB |\n",
                rssAfter - rssBefore);
    std::printf("| `expectedPoints` of an empty sheet | %.4f |\n", empty);
    std::printf("| Solo games played by `advise` (seed %lu) | %d in %.1f s |\n", seed, games,
                playMs / 1000.0);
    std::printf("| Mean total (standard error) | %.4f (%.4f) |\n", mean, standardError);
    std::printf("| Standard deviation | %.4f |\n", sd);
    std::printf("| Share of games of 200 points or more | %.2f %% |\n", 100.0 * atLeast200 / games);
    std::printf("| Best and worst game | %d, %d |\n",
                *std::max_element(totals.begin(), totals.end()),
                *std::min_element(totals.begin(), totals.end()));
    return sink < 0.0 ? 1 : 0;
}
