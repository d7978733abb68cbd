// The computer player's step (it follows its level's advice action by action, through the
// table's own operations), the levels, and the hint's wording and figures.

#include "ScriptedGame.h"

#include "game/ComputerPlayer.h"
#include "game/Hint.h"
#include "game/Invariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

using game::Category;
using game::Level;
using Action = std::optional<game::Move>;
using Kind = game::Move::Kind;

namespace {

// A game at the start of player 1's turn.
class Table : public testing::Test, protected ScriptedGame {
protected:
    // Leaves only `open1` open on player 1's sheet and `open2` on player 2's, the others ticked
    // with nothing, turn by turn while both have some to tick; then it is player 1's turn.
    void keepOpen(std::initializer_list<Category> open1, std::initializer_list<Category> open2) {
        auto toTick = [](std::initializer_list<Category> open) {
            const std::set<Category> keep(open);
            std::vector<Category> ticks;
            for (auto c : game::kAllCategories) {
                if (keep.count(c) == 0) {
                    ticks.push_back(c);
                }
            }
            return ticks;
        };
        const auto ticks1 = toTick(open1);
        const auto ticks2 = toTick(open2);
        for (std::size_t i = 0; i < std::max(ticks1.size(), ticks2.size()); ++i) {
            if (i < ticks1.size()) {
                g->setTicked(1, ticks1[i], true);
            }
            if (i < ticks2.size()) {
                g->setTicked(2, ticks2[i], true);
            }
        }
        g->setMoveBar(1);
    }

    // Performs an action as the table's handlers do.
    void perform(const Action& a) {
        if (!a) {
            if (g->throwerRunning()) {
                g->throwerTick();
            } else {
                g->novoTick();
            }
            return;
        }
        switch (a->kind) {
        case Kind::throwDice:
            ASSERT_TRUE(g->beakerClick());
            break;
        case Kind::returnDie:
            g->diceClick(a->die);
            break;
        case Kind::tick:
            g->setTicked(g->currentPlayer(), a->category, true);
            break;
        }
    }

    // The actions of the player to move, as the model takes them.
    Action cup() const {
        return game::Move{
            .kind = Kind::throwDice, .player = g->currentPlayer(), .dice = game::diceInCup(*g)};
    }
    Action die(int n) const {
        return game::Move{.kind = Kind::returnDie, .player = g->currentPlayer(), .die = n};
    }
    Action tick(Category c) const {
        return game::Move{.kind = Kind::tick, .player = g->currentPlayer(), .category = c};
    }

    game::ComputerPlayer computer;
};

using ComputerPlayer = Table;

TEST_F(ComputerPlayer, ThrowsFirstAndWaitsWhileTheCupAnimates) {
    EXPECT_EQ(computer.next(*g), cup());
    perform(cup());
    dice->add({1, 2, 3, 4, 5});
    EXPECT_EQ(computer.next(*g), Action{}) << "the cup shakes";
    while (g->throwerRunning()) {
        g->throwerTick();
    }
    EXPECT_EQ(computer.next(*g), Action{}) << "the cup rights itself";
}

// After a throw it returns exactly the advised dice, one by one from the left, then throws; with
// no throw left it ticks the advised category. Мастер by default.
TEST_F(ComputerPlayer, FollowsTheAdviceActionByAction) {
    keepOpen({Category::Sixes}, {Category::Sixes});
    throwDice({1, 6, 2, 6, 3});
    const game::Side mover = game::sideOf(*g, 1);
    const game::Side other = game::sideOf(*g, 2);
    auto advice = game::adviseToWin(mover, other, g->diceOnTable(), 2);
    ASSERT_FALSE(advice.tick);
    ASSERT_EQ(advice.returnDie, (std::array<bool, 5>{true, false, true, false, true}));
    for (int d : {1, 3, 5}) {
        EXPECT_EQ(computer.next(*g), die(d));
        perform(die(d));
    }
    EXPECT_EQ(computer.next(*g), cup());
    perform(cup());
    dice->add({6, 2, 2});
    while (g->throwerRunning() || g->novoRunning()) {
        perform(computer.next(*g));
    }
    advice = game::adviseToWin(mover, other, g->diceOnTable(), 1);
    ASSERT_EQ(advice.returnDie, (std::array<bool, 5>{false, false, true, false, true}));
    EXPECT_EQ(computer.next(*g), die(3));
    perform(die(3));
    EXPECT_EQ(computer.next(*g), die(5));
    perform(die(5));
    EXPECT_EQ(computer.next(*g), cup());
    throwDice({4, 4});
    EXPECT_EQ(g->throwsLeft(), 0);
    EXPECT_EQ(computer.next(*g), tick(Category::Sixes));
    perform(tick(Category::Sixes));
    EXPECT_EQ(g->total(1), 18);
    EXPECT_EQ(g->currentPlayer(), 2);
}

// Dice that its advice did not send into the cup (a plan of an earlier throw, or none at all)
// are thrown, never taken for a plan.
TEST_F(ComputerPlayer, DiceInTheCupByNoPlanOfItsOwnAreThrown) {
    keepOpen({Category::Sixes}, {Category::Sixes});
    throwDice({6, 6, 6, 6, 1});
    g->diceClick(1);
    EXPECT_EQ(computer.next(*g), cup());
    EXPECT_EQ(computer.next(*g), cup()) << "asking again changes nothing";
}

// A level changed while its dice go back takes effect from the next action: the new level
// decides about the dice still on the table, and those already in the cup stay there.
TEST_F(ComputerPlayer, ALevelChangeTakesEffectFromTheNextAction) {
    keepOpen({Category::Sixes, Category::Choice}, {Category::Sixes, Category::Choice});
    game::ComputerPlayer novice(Level::novice, 5);
    throwDice({1, 6, 2, 6, 3});
    const Action first = novice.next(*g);
    ASSERT_TRUE(first && first->kind == Kind::returnDie) << "this seed returns a die first";
    perform(first);
    novice.setLevel(Level::master);
    EXPECT_EQ(novice.level(), Level::master);
    std::mt19937_64 unused;
    const auto advice = game::levelAdvice(Level::master, game::sideOf(*g, 1), game::sideOf(*g, 2),
                                          g->diceOnTable(), game::labelOffers(*g, 1), 2, unused);
    ASSERT_FALSE(advice.tick);
    EXPECT_TRUE(advice.returnDie[static_cast<std::size_t>(first->die - 1)]);
    for (std::size_t i = 0; i < 5; ++i) {
        if (advice.returnDie[i] && g->diceOnTable()[i] != 0) {
            EXPECT_EQ(novice.next(*g), die(static_cast<int>(i) + 1));
            perform(die(static_cast<int>(i) + 1));
        }
    }
    EXPECT_EQ(novice.next(*g), cup());
}

struct Pairing {
    const char* name;
    Level first;
    Level second;
};

class WholeGames : public testing::TestWithParam<Pairing> {};

// Seeded whole games between two levels: every action is legal where it is taken, every turn ends
// with exactly one tick after one to three throws, and every game reaches its end. The same seeds
// play the same game again: the levels draw from their own sources, not from the dice.
TEST_P(WholeGames, EveryActionIsLegal) {
    const auto& [name, first, second] = GetParam();
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
        std::array<int, 2> totals{};
        for (int replay = 0; replay < 2; ++replay) {
            RecordingView v;
            game::Game game(v, std::make_unique<game::RandomDice>(seed));
            game.formCreate();
            game.formShow();
            game.confirmNames("", "");
            game.chooseSpeed(0);
            std::array<game::ComputerPlayer, 2> players{game::ComputerPlayer(first, seed + 10),
                                                        game::ComputerPlayer(second, seed + 20)};
            for (int turn = 0; turn < 24; ++turn) {
                const int mover = game.currentPlayer();
                game::ComputerPlayer& player = players[static_cast<std::size_t>(mover - 1)];
                int throws = 0;
                int steps = 0;
                while (game.currentPlayer() == mover && v.winnerDialogs == 0) {
                    ASSERT_LT(++steps, 200) << "turn " << turn << " does not end";
                    const Action a = player.next(game);
                    if (a && a->kind == Kind::throwDice) {
                        ++throws;
                        ASSERT_TRUE(game.cupEnabled());
                        ASSERT_GT(game.throwsLeft(), 0);
                        ASSERT_TRUE(game.beakerClick());
                    } else if (a && a->kind == Kind::returnDie) {
                        ASSERT_TRUE(game.dieVisible(a->die) && game.dieEnabled(a->die));
                        game.diceClick(a->die);
                    } else if (a && a->kind == Kind::tick) {
                        ASSERT_FALSE(game.entry(mover, a->category).ticked);
                        ASSERT_LT(game.throwsLeft(), 3) << "a tick before the first throw";
                        game.setTicked(mover, a->category, true);
                    } else if (game.throwerRunning()) {
                        game.throwerTick();
                    } else {
                        ASSERT_TRUE(game.novoRunning()) << "no action at rest";
                        game.novoTick();
                    }
                }
                EXPECT_LE(throws, 3);
                EXPECT_GE(throws, 1);
                const auto broken = game::brokenInvariants(game);
                EXPECT_TRUE(broken.empty() || v.winnerDialogs == 1);
            }
            EXPECT_EQ(v.winnerDialogs, 1) << "seed " << seed;
            if (replay == 0) {
                totals = {game.total(1), game.total(2)};
            } else {
                EXPECT_EQ(totals, (std::array<int, 2>{game.total(1), game.total(2)}));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WholeGames,
    testing::Values(Pairing{"NoviceAgainstAmateur", Level::novice, Level::amateur},
                    Pairing{"AmateurAgainstMaster", Level::amateur, Level::master},
                    Pairing{"MasterAgainstNovice", Level::master, Level::novice}),
    [](const auto& info) { return std::string(info.param.name); });

// The weaker levels misjudge, but never by more than their margin: at random rests of random
// turns, what they take is one of the actions there, worth at most the margin less than the best.
TEST(Levels, NeverFarBelowTheBest) {
    std::mt19937_64 states(3);
    std::mt19937_64 random(4);
    for (Level level : {Level::novice, Level::amateur}) {
        const game::Temper temper = game::temperOf(level);
        ASSERT_GT(temper.temperature, 0.0);
        int notBest = 0;
        for (int i = 0; i < 300; ++i) {
            const game::CategorySet open(std::uniform_int_distribution<unsigned>(1, 4095)(states));
            game::Dice dice{};
            for (auto& d : dice) {
                d = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 6)(states));
            }
            const int throwsLeft = std::uniform_int_distribution<int>(0, 2)(states);
            const game::Side side{open, 0};
            const auto taken = game::levelAdvice(level, side, side, dice, game::offersOf(dice),
                                                 throwsLeft, random);
            const auto options =
                game::pointsTurn(open).options(dice, game::offersOf(dice), throwsLeft);
            double best = -1.0;
            bool among = false;
            for (const auto& o : options) {
                best = std::max(best, o.expected);
                among = among || (o.tick == taken.tick && o.category == taken.category &&
                                  o.returnDie == taken.returnDie && o.expected == taken.expected);
            }
            EXPECT_TRUE(among);
            EXPECT_GE(taken.expected, best - temper.margin);
            notBest += taken.expected < best ? 1 : 0;
        }
        EXPECT_GT(notBest, 0) << game::levelName(level) << " never misjudged";
    }
}

using Hint = Table;

// Duels over sixes alone, the sheets otherwise full and the totals equal: each player keeps his
// sixes and throws the rest, so the other's count of sixes is binomial with the chance of a six
// within three throws, 91/216; the mover's sixes are given. A draw counts half.
double sixesDuel(const std::vector<double>& moverSixes) {
    const double p = 91.0 / 216.0;
    auto binomial = [p](int k) {
        return std::tgamma(6) / std::tgamma(k + 1) / std::tgamma(6 - k) * std::pow(p, k) *
               std::pow(1 - p, 5 - k);
    };
    double chance = 0.0;
    for (int k = 0; k <= 5; ++k) {
        double otherAbove = 0.0;
        for (int j = k + 1; j <= 5; ++j) {
            otherAbove += binomial(j);
        }
        chance += moverSixes[static_cast<std::size_t>(k)] * (1.0 - otherAbove - 0.5 * binomial(k));
    }
    return chance;
}

std::string percent(double chance) {
    return std::to_string(std::lround(100.0 * chance)) + " %";
}

// In a game: Мастер's advice and the chance of winning (figures derived by hand).
TEST_F(Hint, WordsEachKindOfAdviceWithTheChanceOfWinning) {
    keepOpen({Category::Zorvik}, {Category::Zorvik});
    EXPECT_EQ(game::hintText(*g), "Совет: бросайте, шанс на победу 50 %");
    // Fifty now: the other can only draw, with five of a kind (about 4.6 %) of his own.
    throwDice({5, 5, 5, 5, 5});
    EXPECT_EQ(game::hintText(*g), "Совет: отметьте «Зорвик», шанс на победу 98 %");
    // A die sent back does not take the fifty off the label: ticking still beats throwing.
    g->diceClick(1);
    EXPECT_EQ(game::hintText(*g), "Совет: отметьте «Зорвик», шанс на победу 98 %");
}

TEST_F(Hint, OneDieIsSingular) {
    keepOpen({Category::Sixes}, {Category::Sixes});
    // Four sixes; the fifth die gets two throws: a six with 11/36.
    throwDice({6, 1, 6, 6, 6});
    const double chance = sixesDuel({0, 0, 0, 0, 25.0 / 36, 11.0 / 36});
    EXPECT_EQ(game::hintText(*g), "Совет: верните кость 2, шанс на победу " + percent(chance));
}

// Dice in the cup are thrown; the hint also names dice still on the table that should join them.
TEST_F(Hint, DiceInTheCupWithTheOnesThatShouldJoinThem) {
    keepOpen({Category::Sixes}, {Category::Sixes});
    throwDice({6, 6, 1, 1, 1});
    g->diceClick(4);
    g->diceClick(5);
    // The 1 left on the table goes back too: three dice, two throws, a six each with 11/36.
    const double r = 11.0 / 36;
    const double chance = sixesDuel(
        {0, 0, std::pow(1 - r, 3), 3 * r * (1 - r) * (1 - r), 3 * r * r * (1 - r), r * r * r});
    EXPECT_EQ(game::hintText(*g), "Совет: верните кость 3, шанс на победу " + percent(chance));
    g->diceClick(3);
    EXPECT_EQ(game::hintText(*g), "Совет: бросайте, шанс на победу " + percent(chance));
}

// Sheets out of turn order (player 2 with one more category open) are no game: the hint, as
// Мастер, has no chance of winning to tell and rejects them. The expected-score advice at each
// rest of the turn still holds (derived by hand for sixes alone: a tick is worth its points, each
// die by its chance to show a six).
TEST_F(Hint, OutOfTurnOrderTheExpectedPoints) {
    keepOpen({Category::Sixes}, {Category::Sixes, Category::Aces});
    const game::Turn points = game::pointsTurn(game::openCategories(*g, 1));
    auto advice = [&] {
        return points.advise(g->diceOnTable(), game::labelOffers(*g, 1), g->throwsLeft());
    };
    using Returned = std::array<bool, 5>;
    EXPECT_THROW(game::hintText(*g), std::invalid_argument);
    // Before the first throw: 6 × 5 × (1 − (5/6)³) = 12.64.
    EXPECT_NEAR(points.start(), 6 * 5 * (1 - std::pow(5.0 / 6, 3)), 1e-9);
    // Keep the six, two throws left for four dice: 6 + 24 × (1 − (5/6)²) = 13.33.
    throwDice({1, 1, 2, 2, 6});
    EXPECT_THROW(game::hintText(*g), std::invalid_argument);
    EXPECT_FALSE(advice().tick);
    EXPECT_EQ(advice().returnDie, (Returned{true, true, true, true, false}));
    EXPECT_NEAR(advice().expected, 6 + 24 * (1 - std::pow(5.0 / 6, 2)), 1e-9);
    g->diceClick(1);
    g->diceClick(2);
    g->diceClick(3);
    // Against the six on the label now, keeping the 2 for the last throw: 6 + 3 × 6 × 11/36 + 1
    // = 12.5, or returning it too: 6 + 4 × 6 × 11/36 = 13.33.
    EXPECT_FALSE(advice().tick);
    EXPECT_EQ(advice().returnDie, (Returned{true, true, true, true, false}));
    EXPECT_NEAR(advice().expected, 6 + 4 * 6 * 11.0 / 36, 1e-9);
    bool keptTheTwo = false;
    for (const game::Advice& a :
         points.options(g->diceOnTable(), game::labelOffers(*g, 1), g->throwsLeft())) {
        if (!a.tick && a.returnDie == Returned{true, true, true, false, false}) {
            keptTheTwo = true;
            EXPECT_NEAR(a.expected, 6 + 3 * 6 * 11.0 / 36 + 1, 1e-9);
        }
    }
    EXPECT_TRUE(keptTheTwo);
}

} // namespace
