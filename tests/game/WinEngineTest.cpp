// The win engine: the exact endgame against a reference derived here from the rules, the last
// turn by hand, certain results in every region, and the bad input.

#include "game/WinEngine.h"

#include "TurnReference.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

using game::Category;
using game::CategorySet;
using game::Side;
using reference::openOnly;

namespace {

CategorySet without(CategorySet open, Category c) {
    return open.reset(static_cast<std::size_t>(game::index(c)));
}

// The value of the game to the mover when both play every turn to win: his turn is solved by the
// reference with each ending worth one less the other's chance in the position it leads to.
class ReferenceGame {
public:
    double chance(CategorySet mover, CategorySet other, int ahead) {
        if (mover.none()) {
            return ahead > 0 ? 1.0 : ahead == 0 ? 0.5 : 0.0;
        }
        return turn(mover, other, ahead).turnStart();
    }

    const reference::Turn& turn(CategorySet mover, CategorySet other, int ahead) {
        const auto key = std::make_tuple(mover.to_ulong(), other.to_ulong(), ahead);
        auto found = turns_.find(key);
        if (found == turns_.end()) {
            auto worth = [this, mover, other, ahead](Category c, int p) {
                return 1.0 - chance(other, without(mover, c), -(ahead + p));
            };
            found = turns_.emplace(key, std::make_unique<reference::Turn>(mover, worth)).first;
        }
        return *found->second;
    }

private:
    std::map<std::tuple<unsigned long, unsigned long, int>, std::unique_ptr<reference::Turn>>
        turns_;
};

struct Position {
    const char* name;
    Side mover;
    Side other;
};

class ExactEndgame : public testing::TestWithParam<Position> {};

// The chance before the turn and the advice's chance after every throw, at every throws left.
TEST_P(ExactEndgame, MatchesTheReference) {
    const auto& [name, mover, other] = GetParam();
    ReferenceGame game;
    const int ahead = mover.total - other.total;
    EXPECT_NEAR(game::winChance(mover, other), game.chance(mover.open, other.open, ahead), 1e-9);
    const reference::Turn& turn = game.turn(mover.open, other.open, ahead);
    for (const reference::Fall& fall : turn.throws()) {
        const auto dice = reference::diceOf(fall.counts);
        for (int throwsLeft = 0; throwsLeft <= 2; ++throwsLeft) {
            const game::Advice advice = game::adviseToWin(mover, other, dice, throwsLeft);
            ASSERT_NEAR(advice.expected, turn.best(fall.counts, throwsLeft), 1e-9)
                << "dice " << int(dice[0]) << int(dice[1]) << int(dice[2]) << int(dice[3])
                << int(dice[4]) << ", throws left " << throwsLeft;
            ASSERT_NEAR(advice.expected,
                        advice.tick ? turn.tickValue(fall.counts, advice.category)
                                    : turn.returnValue(dice, advice.returnDie, throwsLeft),
                        1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ExactEndgame,
    testing::Values(Position{"LastTurnBehind", {openOnly({Category::Sixes}), 100}, {{}, 112}},
                    Position{"OneEachBehind",
                             {openOnly({Category::Sixes}), 60},
                             {openOnly({Category::Aces}), 63}},
                    Position{"OneEachAhead",
                             {openOnly({Category::SmallStraight}), 90},
                             {openOnly({Category::BigStraight}), 70}},
                    Position{"TwoAgainstOneAhead",
                             {openOnly({Category::Sixes, Category::Aces}), 124},
                             {openOnly({Category::Zorvik}), 120}},
                    Position{"TwoAgainstOneBehind",
                             {openOnly({Category::BigStraight, Category::Deuces}), 130},
                             {openOnly({Category::SmallStraight}), 150}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten ahead, five of a kind each to go: the mover wins with his fifty, or when the other misses
// his. Each chases five of a kind with the chance q, so the mover's chance is q + (1 - q)².
TEST(WinChance, FiveOfAKindEachTenAhead) {
    const double q = reference::fiveOfAKindChance();
    const Side mover{openOnly({Category::Zorvik}), 10};
    const Side other{openOnly({Category::Zorvik}), 0};
    EXPECT_NEAR(game::winChance(mover, other), q + (1 - q) * (1 - q), 1e-12);
}

// The last turn, 26 behind with only "Выбор" open, dice 6 6 5 4 4 and one throw left: ticking
// loses, the expected-score strategy ticks all the same (25 against 24.5); to win, one 4 goes
// back: a 6 wins, a 5 draws, 1/6 + 1/12 (both 4s: 6/36 + 2/36).
TEST(AdviseToWin, ChasesWhatTheWinNeeds) {
    const Side mover{openOnly({Category::Choice}), 100};
    const Side other{{}, 126};
    const game::Dice dice{6, 4, 6, 5, 4};
    ASSERT_TRUE(game::advise(mover.open, dice, 1).tick);
    const game::Advice advice = game::adviseToWin(mover, other, dice, 1);
    EXPECT_FALSE(advice.tick);
    EXPECT_EQ(std::count(advice.returnDie.begin(), advice.returnDie.end(), true), 1);
    EXPECT_TRUE(advice.returnDie[1] || advice.returnDie[4]) << "a 4 goes back";
    EXPECT_NEAR(advice.expected, 1.0 / 6 + 1.0 / 12, 1e-12);
}

// A lost game is still played for points: every action has no chance, and the straight on the
// table is ticked where it scores, not in the first open category.
TEST(AdviseToWin, ALostGameIsPlayedForPoints) {
    const Side mover{openOnly({Category::Zorvik, Category::BigStraight}), 0};
    const Side other{openOnly({Category::Aces}), 250};
    const game::Advice advice = game::adviseToWin(mover, other, {3, 1, 2, 5, 4}, 0);
    EXPECT_EQ(advice.expected, 0.0);
    EXPECT_TRUE(advice.tick);
    EXPECT_EQ(advice.category, Category::BigStraight);
}

struct Certain {
    const char* name;
    Side mover;
    Side other;
    double chance;
};

class CertainResult : public testing::TestWithParam<Certain> {};

// A lead the other cannot catch, or one the mover cannot, is certain in the exact endgame and in
// the earlier game alike; a finished game gives its result.
TEST_P(CertainResult, IsCertain) {
    const auto& [name, mover, other, chance] = GetParam();
    EXPECT_NEAR(game::winChance(mover, other), chance, 1e-6);
}

const CategorySet kLow = openOnly({Category::Threes, Category::Deuces, Category::Aces}); // 30

INSTANTIATE_TEST_SUITE_P(
    Positions, CertainResult,
    testing::Values(Certain{"FinishedAhead", {{}, 150}, {{}, 149}, 1.0},
                    Certain{"FinishedDrawn", {{}, 150}, {{}, 150}, 0.5},
                    Certain{"FinishedBehind", {{}, 149}, {{}, 150}, 0.0},
                    Certain{"EndgameOutOfReachAhead",
                            {openOnly({Category::Aces}), 131},
                            {openOnly({Category::Threes}), 115},
                            1.0},
                    Certain{"EndgameOutOfReachBehind",
                            {openOnly({Category::Aces, Category::Deuces}), 100},
                            {openOnly({Category::Zorvik}), 116},
                            0.0},
                    Certain{"EarlierOutOfReachAhead", {kLow, 200}, {kLow, 169}, 1.0},
                    Certain{"EarlierOutOfReachBehind", {kLow, 169}, {kLow, 200}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh game is nearly even: the mover's edge of throwing first is small.
TEST(WinChance, AFreshGameIsNearlyEven) {
    const Side fresh{CategorySet{}.set(), 0};
    EXPECT_NEAR(game::winChance(fresh, fresh), 0.5, 0.01);
}

struct BadState {
    const char* name;
    Side mover;
    Side other;
};

class WinEngineRejects : public testing::TestWithParam<BadState> {};

TEST_P(WinEngineRejects, StatesOutOfTurnOrder) {
    const auto& [name, mover, other] = GetParam();
    EXPECT_FALSE(game::inTurnOrder(mover, other));
    EXPECT_THROW(game::winChance(mover, other), std::invalid_argument);
    EXPECT_THROW(game::adviseToWin(mover, other, {1, 2, 3, 4, 5}, 2), std::invalid_argument);
    EXPECT_THROW(game::turnToWin(mover, other), std::invalid_argument);
}

const CategorySet kOne = openOnly({Category::Sixes});
const CategorySet kTwo = openOnly({Category::Sixes, Category::Aces});
const CategorySet kThree = openOnly({Category::Sixes, Category::Aces, Category::Choice});

INSTANTIATE_TEST_SUITE_P(States, WinEngineRejects,
                         testing::Values(BadState{"OtherOneMoreOpen", {kOne, 0}, {kTwo, 0}},
                                         BadState{"OtherTwoMoreOpen", {kOne, 0}, {kThree, 0}},
                                         BadState{"MoverTwoMoreOpen", {kThree, 0}, {kOne, 0}},
                                         BadState{"OtherFinishedTooSoon", {kTwo, 0}, {{}, 0}},
                                         BadState{"MoverFinishedFirst", {{}, 0}, {kOne, 0}},
                                         BadState{"NegativeTotal", {kOne, -1}, {kOne, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Мастер's choice pairs the actions of his two turns one to one: turns of two sheets are refused.
TEST(AdviseToWin, TurnsOfTwoSheetsAreRejected) {
    const game::Dice dice{1, 2, 3, 4, 5};
    const game::Turn toWin = game::turnToWin({kTwo, 0}, {kTwo, 0});
    EXPECT_THROW(game::adviseToWin(toWin, game::pointsTurn(kOne), dice, game::offersOf(dice), 1),
                 std::invalid_argument);
    EXPECT_NO_THROW(
        game::adviseToWin(toWin, game::pointsTurn(kTwo), dice, game::offersOf(dice), 1));
}

struct BadAdvice {
    const char* name;
    Side mover;
    Side other;
    game::Dice dice;
    int throwsLeft;
};

class AdviseToWinRejects : public testing::TestWithParam<BadAdvice> {};

TEST_P(AdviseToWinRejects, BadInput) {
    const auto& [name, mover, other, dice, throwsLeft] = GetParam();
    EXPECT_THROW(game::adviseToWin(mover, other, dice, throwsLeft), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AdviseToWinRejects,
    testing::Values(BadAdvice{"GameOver", {{}, 10}, {{}, 0}, {1, 2, 3, 4, 5}, 0},
                    BadAdvice{"FaceZero", {kTwo, 0}, {kTwo, 0}, {1, 2, 0, 4, 5}, 1},
                    BadAdvice{"FaceSeven", {kTwo, 0}, {kOne, 0}, {7, 2, 3, 4, 5}, 2},
                    BadAdvice{"NegativeThrowsLeft", {kTwo, 0}, {kTwo, 0}, {1, 2, 3, 4, 5}, -1},
                    BadAdvice{"ThreeThrowsLeft", {kThree, 0}, {kThree, 0}, {1, 2, 3, 4, 5}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
