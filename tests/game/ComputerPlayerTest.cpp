// The computer player's step (it follows the strategy's advice action by action, through the
// table's own operations) and the hint's wording and figures.

#include "RecordingView.h"

#include "game/ComputerPlayer.h"
#include "game/Hint.h"
#include "game/Invariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using game::Action;
using game::Category;
using Kind = game::Action::Kind;

namespace {

// A game at the start of player 1's turn; `open` leaves only those categories open on his sheet
// (the others are ticked with nothing, turn by turn, against ticks of player 2).
class Table : public testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<game::ScriptedDice>();
        dice = source.get();
        g = std::make_unique<game::Game>(view, std::move(source));
        g->formCreate();
        g->formShow();
        g->confirmNames("", "");
        g->chooseSpeed(0);
    }

    void keepOpen(std::initializer_list<Category> open) {
        const std::set<Category> keep(open);
        std::size_t next2 = 0;
        for (auto c : game::kAllCategories) {
            if (keep.count(c) == 0) {
                g->setTicked(1, c, true);
                g->setTicked(2, game::kAllCategories[next2++], true);
            }
        }
    }

    void throwDice(std::initializer_list<std::uint8_t> faces) {
        dice->add(faces);
        ASSERT_TRUE(g->beakerClick());
        while (g->throwerRunning()) {
            g->throwerTick();
        }
        while (g->novoRunning()) {
            g->novoTick();
        }
    }

    // Performs an action as the table's handlers do.
    void perform(const Action& a) {
        switch (a.kind) {
        case Kind::cup:
            ASSERT_TRUE(g->beakerClick());
            break;
        case Kind::die:
            g->diceClick(a.die);
            break;
        case Kind::tick:
            g->setTicked(g->currentPlayer(), a.category, true);
            break;
        case Kind::none:
            if (g->throwerRunning()) {
                g->throwerTick();
            } else {
                g->novoTick();
            }
            break;
        }
    }

    RecordingView view;
    game::ScriptedDice* dice = nullptr;
    std::unique_ptr<game::Game> g;
    game::ComputerPlayer computer;
};

Action cup() {
    return {Kind::cup};
}
Action die(int n) {
    return {Kind::die, n};
}
Action tick(Category c) {
    return {Kind::tick, 0, c};
}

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
// no throw left it ticks the advised category.
TEST_F(ComputerPlayer, FollowsTheAdviceActionByAction) {
    keepOpen({Category::Sixes});
    throwDice({1, 6, 2, 6, 3});
    const auto advice = game::advise(game::openCategories(*g, 1), g->diceOnTable(), 2);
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
    keepOpen({Category::Sixes});
    throwDice({6, 6, 6, 6, 1});
    g->diceClick(1);
    EXPECT_EQ(computer.next(*g), cup());
    EXPECT_EQ(computer.next(*g), cup()) << "asking again changes nothing";
}

// Seeded whole games in which the step plays both sheets: every turn ends with exactly one tick
// after at most three throws, and every game reaches its end.
TEST_F(ComputerPlayer, PlaysWholeGamesToTheEnd) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        RecordingView v;
        game::Game game(v, std::make_unique<game::RandomDice>(seed));
        game.formCreate();
        game.formShow();
        game.confirmNames("", "");
        game.chooseSpeed(0);
        game::ComputerPlayer player;
        for (int turn = 0; turn < 24; ++turn) {
            const int mover = game.currentPlayer();
            int throws = 0;
            int steps = 0;
            while (game.currentPlayer() == mover && v.winnerDialogs == 0) {
                ASSERT_LT(++steps, 200) << "turn " << turn << " does not end";
                const Action a = player.next(game);
                if (a.kind == Kind::cup) {
                    ++throws;
                    ASSERT_TRUE(game.beakerClick());
                } else if (a.kind == Kind::die) {
                    game.diceClick(a.die);
                } else if (a.kind == Kind::tick) {
                    ASSERT_FALSE(game.entry(mover, a.category).ticked);
                    game.setTicked(mover, a.category, true);
                } else if (game.throwerRunning()) {
                    game.throwerTick();
                } else {
                    ASSERT_TRUE(game.novoRunning()) << "no action at rest";
                    game.novoTick();
                }
            }
            EXPECT_LE(throws, 3);
            EXPECT_GE(throws, 1) << "ticking before the first throw is never advised";
            const auto broken = game::brokenInvariants(game);
            EXPECT_TRUE(broken.empty() || v.winnerDialogs == 1);
        }
        EXPECT_EQ(v.winnerDialogs, 1) << "seed " << seed;
    }
}

using Hint = Table;

// Figures derived by hand for sheets with one open category (a tick is worth its points; the
// number categories by the chance of each remaining die to show the face).
TEST_F(Hint, WordsEachKindOfAdviceWithThePointsStillToCome) {
    keepOpen({Category::Sixes});
    // Before the first throw: 6 × 5 × (1 − (5/6)³) = 12.64.
    EXPECT_EQ(game::hintText(*g), "Совет: бросайте, в среднем ещё 13");
    // Keep the six, two throws left for four dice: 6 + 24 × (1 − (5/6)²) = 13.33.
    throwDice({1, 1, 2, 2, 6});
    EXPECT_EQ(game::hintText(*g), "Совет: верните кости 1, 2, 3 и 4, в среднем ещё 13");
}

TEST_F(Hint, OneDieIsSingular) {
    keepOpen({Category::Sixes});
    // Four sixes, one die with two throws: 24 + 6 × 11/36 = 25.83.
    throwDice({6, 1, 6, 6, 6});
    EXPECT_EQ(game::hintText(*g), "Совет: верните кость 2, в среднем ещё 26");
}

TEST_F(Hint, DiceInTheCupAreThrownUnlessTheOfferOnTheSheetIsWorthMore) {
    keepOpen({Category::Sixes});
    throwDice({6, 6, 1, 1, 1});
    g->diceClick(4);
    g->diceClick(5);
    // Against the twelve on the label now: the two dice in the cup get two throws and the die
    // at 1 the last one, 12 + 2 × 6 × 11/36 + 6 × 1/6 = 16.67.
    EXPECT_EQ(game::hintText(*g), "Совет: бросайте, в среднем ещё 17");
}

TEST_F(Hint, TickWhenTheSheetOffersMostNow) {
    keepOpen({Category::Zorvik});
    throwDice({5, 5, 5, 5, 5});
    EXPECT_EQ(game::hintText(*g), "Совет: отметьте «Зорвик», в среднем ещё 50");
    // A die sent back does not take the fifty off the label: ticking still beats throwing.
    g->diceClick(1);
    EXPECT_EQ(game::hintText(*g), "Совет: отметьте «Зорвик», в среднем ещё 50");
}

} // namespace
