// The game's record, filled by the model's own operations, and when it is cleared.

#include "ScriptedGame.h"

#include "game/ComputerPlayer.h"
#include "game/GameRecord.h"

#include <gtest/gtest.h>

using game::Category;
using game::Dice;

namespace {

using Returned = std::array<bool, game::kDiceCount>;

class Record : public testing::Test, protected ScriptedGame {
protected:
    Record() : ScriptedGame("АННА", "БОРИС") {}

    // A whole game played by the computer for both seats, through the model's operations.
    void playWholeGame(std::uint64_t seed) {
        game::RandomDice faces(seed);
        game::ComputerPlayer computer;
        for (int step = 0; step < 10000 && !g->gameOver(); ++step) {
            const std::optional<game::Move> a = computer.next(*g);
            if (!a) {
                animate();
                continue;
            }
            switch (a->kind) {
            case game::Move::Kind::throwDice:
                for (int i = 0; i < 5; ++i) {
                    dice->add(faces.face());
                }
                click();
                animate();
                break;
            case game::Move::Kind::returnDie:
                g->diceClick(a->die);
                break;
            case game::Move::Kind::tick:
                g->setTicked(g->currentPlayer(), a->category, true);
                computer.forget();
                break;
            }
        }
        ASSERT_TRUE(g->gameOver());
    }
};

TEST_F(Record, KeepsEachThrowTheDiceSentBackAndTheTick) {
    throwDice({6, 6, 2, 3, 6});
    g->diceClick(3);
    g->diceClick(4);
    dice->add({6, 6});
    click();
    // A die sent back while the cup shakes is thrown with the others.
    g->diceClick(5);
    dice->add({1});
    animate();
    g->setTicked(1, Category::Sixes, true);
    // Player 2 ticks before any throw, and scores nothing.
    g->setTicked(2, Category::Zorvik, true);
    // Player 1 sends dice back and ticks without throwing them: the labels still score the throw.
    throwDice({1, 2, 3, 4, 5});
    g->diceClick(1);
    g->setTicked(1, Category::BigStraight, true);

    const auto& turns = g->record().turns();
    ASSERT_EQ(turns.size(), 3U);
    EXPECT_EQ(turns[0].player, 1);
    ASSERT_EQ(turns[0].throws.size(), 2U);
    EXPECT_EQ(turns[0].throws[0].dice, (Dice{6, 6, 2, 3, 6}));
    EXPECT_EQ(turns[0].throws[0].returned, (Returned{false, false, true, true, true}));
    EXPECT_EQ(turns[0].throws[1].dice, (Dice{6, 6, 6, 6, 1}));
    EXPECT_EQ(turns[0].throws[1].returned, Returned{});
    EXPECT_EQ(turns[0].tick, Category::Sixes);
    EXPECT_EQ(turns[0].points, 24);

    EXPECT_EQ(turns[1].player, 2);
    EXPECT_TRUE(turns[1].throws.empty());
    EXPECT_EQ(turns[1].tick, Category::Zorvik);
    EXPECT_EQ(turns[1].points, 0);

    EXPECT_EQ(turns[2].throws[0].returned, (Returned{true, false, false, false, false}));
    EXPECT_EQ(turns[2].points, 30);
    EXPECT_EQ(g->record().finishedTurns(), 3);
    EXPECT_EQ(g->record().names()[0], "АННА");
    EXPECT_EQ(g->record().names()[1], "БОРИС");
}

TEST_F(Record, AnUnfinishedTurnIsKeptButNotCounted) {
    throwDice({1, 1, 1, 1, 1});
    EXPECT_EQ(g->record().turns().size(), 1U);
    EXPECT_FALSE(g->record().turns()[0].tick);
    EXPECT_EQ(g->record().finishedTurns(), 0);
}

// The computer acts through the same operations as the table: its whole game is in the record,
// each throw following from the one before and the dice kept.
TEST_F(Record, AWholeGameByTheComputerIsRecordedTurnByTurn) {
    playWholeGame(7);
    const auto& turns = g->record().turns();
    ASSERT_EQ(turns.size(), 24U);
    std::array<int, 2> totals{};
    for (std::size_t t = 0; t < turns.size(); ++t) {
        const auto& turn = turns[t];
        EXPECT_EQ(turn.player, t % 2 == 0 ? 1 : 2) << t;
        ASSERT_TRUE(turn.tick) << t;
        ASSERT_GE(turn.throws.size(), 1U) << t;
        ASSERT_LE(turn.throws.size(), 3U) << t;
        for (std::size_t k = 1; k < turn.throws.size(); ++k) {
            const auto& before = turn.throws[k - 1];
            EXPECT_NE(before.returned, Returned{}) << "a throw needs a die in the cup";
            for (std::size_t d = 0; d < 5; ++d) {
                if (!before.returned[d]) {
                    EXPECT_EQ(turn.throws[k].dice[d], before.dice[d]) << t << " kept die " << d;
                }
            }
        }
        EXPECT_TRUE(g->entry(turn.player, *turn.tick).ticked);
        totals[static_cast<std::size_t>(turn.player - 1)] += turn.points;
    }
    EXPECT_EQ(totals[0], g->total(1));
    EXPECT_EQ(totals[1], g->total(2));
}

TEST_F(Record, ANewGameKeepsTheLastForReviewAndARestartDropsBoth) {
    playWholeGame(11);
    g->playAgainReset();
    EXPECT_TRUE(g->record().turns().empty()) << "the new game starts a new record";
    EXPECT_EQ(g->reviewedRecord().finishedTurns(), 24) << "the finished game stays reviewable";
    g->confirmNames("", "");
    throwDice({2, 2, 2, 2, 2});
    EXPECT_EQ(g->reviewedRecord().finishedTurns(), 24) << "until the new game finishes a turn";
    g->setTicked(1, Category::Zorvik, true);
    EXPECT_EQ(&g->reviewedRecord(), &g->record());
    EXPECT_EQ(g->reviewedRecord().finishedTurns(), 1);

    g->newGameReset();
    EXPECT_TRUE(g->record().turns().empty());
    EXPECT_TRUE(g->reviewedRecord().turns().empty()) << "a restart leaves nothing to review";
    // The restart's unticking of the sheet records no ticks.
    throwDice({3, 3, 3, 3, 3});
    EXPECT_EQ(g->record().turns().size(), 1U);
}

} // namespace
