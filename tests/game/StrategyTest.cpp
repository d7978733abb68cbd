#include "game/Strategy.h"
#include "game/DieSource.h"
#include "game/Scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

using game::Category;
using game::CategorySet;

namespace {

using Dice = std::array<std::uint8_t, 5>;

CategorySet openOnly(std::initializer_list<Category> categories) {
    CategorySet open;
    for (Category c : categories) {
        open.set(static_cast<std::size_t>(game::index(c)));
    }
    return open;
}

const CategorySet kAllOpen = CategorySet{}.set();

int points(Category c, const game::FaceCounts& counts) {
    const std::string text = game::pointsText(c, counts);
    return text == "--" ? 0 : std::stoi(text);
}

// Every way n dice can fall, as face counts, with its chance.
struct Fall {
    game::FaceCounts counts;
    double chance;
};

std::vector<Fall> falls(int n) {
    std::vector<Fall> result;
    std::function<void(int, int, game::FaceCounts&)> place = [&](int face, int left,
                                                                 game::FaceCounts& counts) {
        if (face == 5) {
            counts[5] = static_cast<std::uint8_t>(left);
            double orders = std::tgamma(n + 1);
            for (auto c : counts) {
                orders /= std::tgamma(c + 1);
            }
            result.push_back({counts, orders / std::pow(6.0, n)});
            return;
        }
        for (int c = 0; c <= left; ++c) {
            counts[static_cast<std::size_t>(face)] = static_cast<std::uint8_t>(c);
            place(face + 1, left - c, counts);
        }
    };
    game::FaceCounts counts{};
    place(0, n, counts);
    return result;
}

int codeOf(const game::FaceCounts& counts) {
    int code = 0;
    for (int f = 5; f >= 0; --f) {
        code = code * 6 + counts[static_cast<std::size_t>(f)];
    }
    return code;
}

// The chance of five of a kind within three throws, always keeping the dice of the most common
// face and throwing the rest: a chain over the size of the largest group.
double fiveOfAKindChance() {
    using Dist = std::array<double, 6>; // by the size of the largest group, 1..5
    auto largest = [](const game::FaceCounts& counts) {
        return *std::max_element(counts.begin(), counts.end());
    };
    Dist dist{};
    for (const Fall& fall : falls(5)) {
        dist[largest(fall.counts)] += fall.chance;
    }
    for (int rethrow = 0; rethrow < 2; ++rethrow) {
        Dist next{};
        next[5] = dist[5];
        for (int kept = 1; kept < 5; ++kept) {
            for (const Fall& fall : falls(5 - kept)) {
                game::FaceCounts counts = fall.counts;
                counts[0] += static_cast<std::uint8_t>(kept); // the kept face, named 1 here
                next[largest(counts)] += dist[kept] * fall.chance;
            }
        }
        dist = next;
    }
    return dist[5];
}

struct SingleCategory {
    const char* name;
    Category category;
    double (*value)();
};

class SingleCategoryValue : public testing::TestWithParam<SingleCategory> {};

TEST_P(SingleCategoryValue, MatchesHandDerivation) {
    const auto& [name, category, value] = GetParam();
    EXPECT_NEAR(game::expectedPoints(openOnly({category})), value(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SingleCategoryValue,
    testing::Values(
        // Per die: keep 5 or 6 after the first throw, 4 or more after the second.
        SingleCategory{"Choice", Category::Choice, [] { return 5.0 * 14.0 / 3.0; }},
        // Each die that is no six is thrown again: a six within three tries.
        SingleCategory{"Sixes", Category::Sixes,
                       [] { return 6.0 * 5.0 * (1.0 - std::pow(5.0 / 6.0, 3)); }},
        SingleCategory{"Zorvik", Category::Zorvik, [] { return 50.0 * fiveOfAKindChance(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The best value of every state of one turn, computed from the rules by brute force over the dice
// to return and the ways they can fall; the values of later turns come from expectedPoints.
class TurnReference {
public:
    explicit TurnReference(CategorySet open) : open_(open) {
        for (int n = 0; n <= 5; ++n) {
            falls_[static_cast<std::size_t>(n)] = falls(n);
        }
        for (int throwsLeft = 0; throwsLeft <= 2; ++throwsLeft) {
            auto& level = best_[static_cast<std::size_t>(throwsLeft)];
            level.assign(46656, -1.0);
            for (const Fall& fall : falls_[5]) {
                level[static_cast<std::size_t>(codeOf(fall.counts))] =
                    throwsLeft == 0 ? tickValue(fall.counts) : bestOfRest(fall.counts, throwsLeft);
            }
        }
    }

    double tickValue(const game::FaceCounts& counts, Category c) const {
        CategorySet rest = open_;
        rest.reset(static_cast<std::size_t>(game::index(c)));
        return points(c, counts) + game::expectedPoints(rest);
    }

    double returnValue(const Dice& dice, const std::array<bool, 5>& returned,
                       int throwsLeft) const {
        game::FaceCounts kept{};
        int n = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            if (returned[i]) {
                ++n;
            } else {
                ++kept[static_cast<std::size_t>(dice[i] - 1)];
            }
        }
        double sum = 0.0;
        for (const Fall& fall : falls_[static_cast<std::size_t>(n)]) {
            game::FaceCounts after = kept;
            for (std::size_t f = 0; f < 6; ++f) {
                after[f] += fall.counts[f];
            }
            sum += fall.chance * best(after, throwsLeft - 1);
        }
        return sum;
    }

    double best(const game::FaceCounts& counts, int throwsLeft) const {
        return best_[static_cast<std::size_t>(throwsLeft)]
                    [static_cast<std::size_t>(codeOf(counts))];
    }

    double turnStart() const {
        double sum = 0.0;
        for (const Fall& fall : falls_[5]) {
            sum += fall.chance * best(fall.counts, 2);
        }
        return sum;
    }

    const std::vector<Fall>& throws() const { return falls_[5]; }

private:
    double tickValue(const game::FaceCounts& counts) const {
        double best = -1.0;
        for (Category c : game::kAllCategories) {
            if (open_[static_cast<std::size_t>(game::index(c))]) {
                best = std::max(best, tickValue(counts, c));
            }
        }
        return best;
    }

    double bestOfRest(const game::FaceCounts& counts, int throwsLeft) const {
        Dice dice{};
        std::size_t i = 0;
        for (std::size_t f = 0; f < 6; ++f) {
            for (int k = 0; k < counts[f]; ++k) {
                dice[i++] = static_cast<std::uint8_t>(f + 1);
            }
        }
        double best = tickValue(counts);
        for (unsigned mask = 1; mask < 32; ++mask) {
            std::array<bool, 5> returned{};
            for (std::size_t d = 0; d < 5; ++d) {
                returned[d] = (mask >> d) & 1u;
            }
            best = std::max(best, returnValue(dice, returned, throwsLeft));
        }
        return best;
    }

    CategorySet open_;
    std::array<std::vector<Fall>, 6> falls_;
    std::array<std::vector<double>, 3> best_;
};

class AdviceLegality : public testing::TestWithParam<CategorySet> {};

TEST_P(AdviceLegality, EveryThrowAndThrowsLeft) {
    const CategorySet open = GetParam();
    const TurnReference reference(open);
    int shuffle = 0;
    for (const Fall& fall : reference.throws()) {
        Dice dice{};
        std::size_t i = 0;
        for (std::size_t f = 0; f < 6; ++f) {
            for (int k = 0; k < fall.counts[f]; ++k) {
                dice[i++] = static_cast<std::uint8_t>(f + 1);
            }
        }
        // Not always sorted, so that the returned dice must be found by position.
        std::rotate(dice.begin(), dice.begin() + shuffle++ % 5, dice.end());
        for (int throwsLeft = 0; throwsLeft <= 2; ++throwsLeft) {
            SCOPED_TRACE(testing::Message()
                         << "dice " << int(dice[0]) << int(dice[1]) << int(dice[2]) << int(dice[3])
                         << int(dice[4]) << ", throws left " << throwsLeft);
            const game::Advice advice = game::advise(open, dice, throwsLeft);
            const int returned = static_cast<int>(
                std::count(advice.returnDie.begin(), advice.returnDie.end(), true));
            double value = 0.0;
            if (advice.tick) {
                EXPECT_TRUE(open[static_cast<std::size_t>(game::index(advice.category))]);
                EXPECT_EQ(returned, 0);
                value = reference.tickValue(fall.counts, advice.category);
            } else {
                EXPECT_GT(throwsLeft, 0);
                EXPECT_GE(returned, 1);
                value = reference.returnValue(dice, advice.returnDie, throwsLeft);
            }
            EXPECT_NEAR(advice.expected, value, 1e-9);
            EXPECT_NEAR(advice.expected, reference.best(fall.counts, throwsLeft), 1e-9);
        }
    }
}

TEST_P(AdviceLegality, TurnStartValueIsTheAverageOverTheFirstThrow) {
    const CategorySet open = GetParam();
    EXPECT_NEAR(game::expectedPoints(open), TurnReference(open).turnStart(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(OpenSets, AdviceLegality,
                         testing::Values(kAllOpen, openOnly({Category::Zorvik}),
                                         openOnly({Category::Choice, Category::Aces}),
                                         openOnly({Category::BigStraight, Category::SmallStraight,
                                                   Category::FullHouse, Category::FourOK}),
                                         openOnly({Category::Zorvik, Category::Sixes,
                                                   Category::Fives, Category::Deuces})));

TEST(StrategyPlay, SeededGamesAverageTheExpectedPoints) {
    constexpr int kGames = 2000;
    game::RandomDice source(20261215);
    std::vector<double> totals;
    for (int g = 0; g < kGames; ++g) {
        CategorySet open = kAllOpen;
        int total = 0;
        while (open.any()) {
            Dice dice{};
            for (auto& d : dice) {
                d = source.face();
            }
            for (int throwsLeft = 2;; --throwsLeft) {
                const game::Advice advice = game::advise(open, dice, throwsLeft);
                if (advice.tick) {
                    total += points(advice.category, game::countFaces(dice));
                    open.reset(static_cast<std::size_t>(game::index(advice.category)));
                    break;
                }
                for (std::size_t i = 0; i < 5; ++i) {
                    if (advice.returnDie[i]) {
                        dice[i] = source.face();
                    }
                }
            }
        }
        totals.push_back(total);
    }
    double mean = 0.0;
    for (double t : totals) {
        mean += t / kGames;
    }
    double squares = 0.0;
    for (double t : totals) {
        squares += (t - mean) * (t - mean);
    }
    const double standardError = std::sqrt(squares / (kGames - 1)) / std::sqrt(kGames);
    // Four standard errors: a fresh seed would miss by that much about once in 16,000 runs.
    EXPECT_NEAR(mean, game::expectedPoints(kAllOpen), 4.0 * standardError)
        << "standard error " << standardError;
}

struct BadInput {
    const char* name;
    CategorySet open;
    Dice dice;
    int throwsLeft;
};

class AdviseRejects : public testing::TestWithParam<BadInput> {};

TEST_P(AdviseRejects, BadInput) {
    const auto& [name, open, dice, throwsLeft] = GetParam();
    EXPECT_THROW(game::advise(open, dice, throwsLeft), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AdviseRejects,
    testing::Values(BadInput{"NoOpenCategory", CategorySet{}, {1, 2, 3, 4, 5}, 0},
                    BadInput{"FaceZero", kAllOpen, {1, 2, 0, 4, 5}, 1},
                    BadInput{"FaceSeven", kAllOpen, {7, 2, 3, 4, 5}, 2},
                    BadInput{"NegativeThrowsLeft", kAllOpen, {1, 2, 3, 4, 5}, -1},
                    BadInput{"ThreeThrowsLeft", kAllOpen, {1, 2, 3, 4, 5}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
