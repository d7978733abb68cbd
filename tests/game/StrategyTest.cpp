#include "game/Strategy.h"
#include "game/DieSource.h"
#include "game/FuturePoints.h"
#include "game/Scoring.h"

#include "TurnReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

using game::Category;
using game::CategorySet;
using reference::Dice;
using reference::Fall;
using reference::fiveOfAKindChance;
using reference::openOnly;

namespace {

const CategorySet kAllOpen = CategorySet{}.set();

int points(Category c, const game::FaceCounts& counts) {
    return reference::points(c, counts);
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

// The strategy's turn by the reference: later turns are worth expectedPoints.
class TurnReference : public reference::Turn {
public:
    explicit TurnReference(CategorySet open)
        : reference::Turn(open, reference::pointsWorth(open)) {}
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

// The value of keeping any part of any throw, as the hint and the win engine ask for it.
TEST_P(AdviceLegality, KeepValueOfEveryPartOfEveryThrow) {
    const CategorySet open = GetParam();
    const TurnReference reference(open);
    const game::Turn turn = game::pointsTurn(open);
    for (const Fall& fall : reference.throws()) {
        const Dice dice = reference::diceOf(fall.counts);
        for (unsigned mask = 1; mask < 32; ++mask) {
            std::array<bool, 5> returned{};
            Dice table = dice;
            for (std::size_t d = 0; d < 5; ++d) {
                returned[d] = (mask >> d) & 1u;
                table[d] = returned[d] ? 0 : dice[d];
            }
            for (int throwsLeft = 1; throwsLeft <= 2; ++throwsLeft) {
                ASSERT_NEAR(turn.keepValue(table, throwsLeft),
                            reference.returnValue(dice, returned, throwsLeft), 1e-9)
                    << "mask " << mask << ", throws left " << throwsLeft;
            }
        }
    }
    EXPECT_EQ(turn.keepValue(Dice{}, 3), game::expectedPoints(open));
    EXPECT_EQ(game::pointsTurn(open).keepValue(Dice{1, 0, 0, 0, 6}, 2),
              turn.keepValue({1, 0, 0, 0, 6}, 2));
}

// The chances of a turn's endings, played by its advice, add up to one and average to its start.
TEST_P(AdviceLegality, EndingsAverageToTheTurnStart) {
    const CategorySet open = GetParam();
    const game::Turn turn = game::pointsTurn(open);
    double chance = 0.0;
    double worth = 0.0;
    for (const game::Ending& e : turn.endings()) {
        ASSERT_TRUE(open[static_cast<std::size_t>(game::index(e.category))]);
        chance += e.chance;
        worth += e.chance * turn.tickValue(e.category, e.points);
    }
    EXPECT_NEAR(chance, 1.0, 1e-12);
    EXPECT_NEAR(worth, turn.start(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(OpenSets, AdviceLegality,
                         testing::Values(kAllOpen, openOnly({Category::Zorvik}),
                                         openOnly({Category::Choice, Category::Aces}),
                                         openOnly({Category::BigStraight, Category::SmallStraight,
                                                   Category::FullHouse, Category::FourOK}),
                                         openOnly({Category::Zorvik, Category::Sixes,
                                                   Category::Fives, Category::Deuces})));

// The future points compiled into the library are the ones the rules give, bit for bit: the
// build wrote every number exactly, and from the rules as they are now.
TEST(FuturePoints, TheBuiltTablesAreTheWorkedOutOnes) {
    const game::FuturePoints f = game::workOutFuturePoints();
    EXPECT_EQ(std::memcmp(f.expected.data(), game::kExpectedPoints, sizeof game::kExpectedPoints),
              0);
    ASSERT_EQ(std::memcmp(f.offset.data(), game::kPointsOffset, sizeof game::kPointsOffset), 0);
    ASSERT_EQ(f.chance.size(), game::kPointsOffset[game::kSetCount]);
    EXPECT_EQ(std::memcmp(f.chance.data(), game::kPointsChance, f.chance.size() * sizeof(float)),
              0);
}

// Each open set's distribution of future points covers what it can score, adds up to one and
// averages to its expected points, as nearly as floats allow.
TEST(FuturePoints, EachDistributionAveragesToTheExpectedPoints) {
    for (unsigned set = 0; set < game::kSetCount; ++set) {
        const CategorySet open(set);
        const std::uint32_t first = game::kPointsOffset[set];
        const std::uint32_t end = game::kPointsOffset[set + 1];
        ASSERT_EQ(end - first, static_cast<std::uint32_t>(game::mostPoints(open)) + 1) << set;
        double chance = 0.0;
        double mean = 0.0;
        for (std::uint32_t v = first; v < end; ++v) {
            chance += game::kPointsChance[v];
            mean += (v - first) * double{game::kPointsChance[v]};
        }
        ASSERT_NEAR(chance, 1.0, 1e-6) << set;
        ASSERT_NEAR(mean, game::expectedPoints(open), 1e-4) << set;
    }
}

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

// Every action at a rest of the turn, dice in the cup included: each tick of an open category
// with the label's offer, and each distinct multiset of the table's dice to keep, all with the
// dice in the cup going back; no option twice.
TEST(TurnOptions, EachDistinctActionOnceWithItsValue) {
    const CategorySet open = openOnly({Category::FullHouse, Category::Deuces, Category::Aces});
    const TurnReference reference(open);
    const game::Turn turn = game::pointsTurn(open);
    const Dice dice{2, 1, 2, 0, 1}; // die 4 (a 2) is in the cup
    game::Offers offers{};
    offers[game::index(Category::FullHouse)] = 8; // the last throw: 2, 1, 2, 2, 1
    offers[game::index(Category::Deuces)] = 6;
    offers[game::index(Category::Aces)] = 2;
    const auto options = turn.options(dice, offers, 1);
    // Three ticks; the kept parts of {1, 1, 2, 2}: 3 × 3 multisets.
    ASSERT_EQ(options.size(), 3u + 9u);
    std::set<std::vector<int>> kept;
    for (const game::Advice& a : options) {
        if (a.tick) {
            const auto c = static_cast<std::size_t>(game::index(a.category));
            ASSERT_TRUE(open[c]);
            EXPECT_DOUBLE_EQ(a.expected, reference::pointsWorth(open)(a.category, offers[c]));
            continue;
        }
        EXPECT_TRUE(a.returnDie[3]) << "the die in the cup stays there";
        std::vector<int> faces;
        Dice full = dice;
        full[3] = 2;
        for (std::size_t d = 0; d < 5; ++d) {
            if (!a.returnDie[d]) {
                faces.push_back(dice[d]);
            }
        }
        std::sort(faces.begin(), faces.end());
        EXPECT_TRUE(kept.insert(faces).second) << "a multiset twice";
        EXPECT_NEAR(a.expected, reference.returnValue(full, a.returnDie, 1), 1e-9);
    }
    const game::Advice best = turn.advise(dice, offers, 1);
    for (const game::Advice& a : options) {
        EXPECT_LE(a.expected, best.expected);
    }
    EXPECT_EQ(turn.options(dice, offers, 0).size(), 3u) << "no throw left: only ticks";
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

struct BadCall {
    const char* name;
    void (*call)();
};

class TurnRejects : public testing::TestWithParam<BadCall> {};

TEST_P(TurnRejects, BadInput) {
    EXPECT_THROW(GetParam().call(), std::invalid_argument);
}

const game::Turn& sixesTurn() {
    static const game::Turn turn = game::pointsTurn(openOnly({Category::Sixes}));
    return turn;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, TurnRejects,
    testing::Values(
        BadCall{"NoOpenCategory", [] { game::pointsTurn(CategorySet{}); }},
        BadCall{"KeepingAllFive",
                [] {
                    sixesTurn().keepValue({1, 2, 3, 4, 5}, 1);
                }},
        BadCall{"KeepingBeforeTheFirstThrow",
                [] {
                    sixesTurn().keepValue({6, 0, 0, 0, 0}, 3);
                }},
        BadCall{"KeepingWithNoThrowLeft",
                [] {
                    sixesTurn().keepValue({6, 0, 0, 0, 0}, 0);
                }},
        BadCall{"KeepingFaceSeven",
                [] {
                    sixesTurn().keepValue({7, 0, 0, 0, 0}, 1);
                }},
        BadCall{"TickingAClosedCategory", [] { sixesTurn().tickValue(Category::Aces, 1); }},
        BadCall{"TickingFiftyOnePoints", [] { sixesTurn().tickValue(Category::Sixes, 51); }},
        BadCall{"OfferOutOfRange",
                [] {
                    game::Offers offers{};
                    offers[game::index(Category::Sixes)] = -6;
                    sixesTurn().options({6, 0, 0, 0, 0}, offers, 1);
                }},
        BadCall{"OptionsWithThreeThrowsLeft",
                [] {
                    sixesTurn().options({6, 0, 0, 0, 0}, game::Offers{}, 3);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
