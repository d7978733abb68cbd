// What a screen reader is told: the points with their Russian plural, the category boxes, a die's
// face, the dice of a throw and the computer's actions in the states it acts in.

#include "ReaderTexts.h"

#include "ScriptedGame.h"

#include <gtest/gtest.h>

#include <memory>

using game::Category;
using game::Move;
using Kind = game::Move::Kind;

TEST(ReaderTexts, PointsTakeTheirPluralForm) {
    const struct {
        int n;
        const char* said;
    } cases[] = {
        {0, "0 очков"},    {1, "1 очко"},     {2, "2 очка"},      {4, "4 очка"},
        {5, "5 очков"},    {10, "10 очков"},  {11, "11 очков"},   {12, "12 очков"},
        {14, "14 очков"},  {21, "21 очко"},   {22, "22 очка"},    {25, "25 очков"},
        {50, "50 очков"},  {101, "101 очко"}, {111, "111 очков"}, {112, "112 очков"},
        {124, "124 очка"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reader::points(c.n).toStdString(), c.said) << c.n;
    }
}

TEST(ReaderTexts, CategoryBoxSaysItsPointsAndWhetherItIsTicked) {
    const struct {
        Category c;
        const char* label;
        bool ticked;
        const char* said;
    } cases[] = {
        {Category::SmallStraight, "25", false, "Малый стрейт, 25 очков"},
        {Category::Choice, "24", true, "Выбор, отмечено, 24 очка"},
        {Category::Aces, "1", false, "Единицы, 1 очко"},
        // "--" scores nothing, before a throw and when ticked alike.
        {Category::Zorvik, "--", false, "Зорвик, 0 очков"},
        {Category::FullHouse, "--", true, "Фулл хаус, отмечено, 0 очков"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reader::categoryBox(c.c, c.label, c.ticked).toStdString(), c.said) << c.said;
    }
}

TEST(ReaderTexts, DieSaysItsFaceInWords) {
    const char* const said[] = {"Кость 2: в стакане", "Кость 2: один",   "Кость 2: два",
                                "Кость 2: три",       "Кость 2: четыре", "Кость 2: пять",
                                "Кость 2: шесть"};
    for (int face = 0; face <= 6; ++face) {
        EXPECT_EQ(reader::die(2, face).toStdString(), said[face]) << face;
    }
}

TEST(ReaderTexts, ThrowSaysTheDiceByPosition) {
    EXPECT_EQ(reader::thrown({2, 2, 5, 5, 6}).toStdString(), "Выпало: 2, 2, 5, 5, 6");
    EXPECT_EQ(reader::thrown({6, 1, 3, 1, 4}).toStdString(), "Выпало: 6, 1, 3, 1, 4");
}

// Player 1's turn in a game whose dice are given in advance.
class ComputerSays : public testing::Test, protected ScriptedGame {
protected:
    std::string says(const Move& m) { return reader::computerAction(m, *g).toStdString(); }
};

TEST_F(ComputerSays, ItsFirstThrow) {
    EXPECT_EQ(says({.kind = Kind::throwDice}), "Компьютер бросил кости");
}

TEST_F(ComputerSays, TheDiceItReturnedWhenItThrowsAgain) {
    const struct {
        std::initializer_list<int> back;
        const char* said;
    } cases[] = {
        {{3}, "Компьютер вернул кость 3"},
        {{1, 4}, "Компьютер вернул кости 1 и 4"},
        {{1, 2, 5}, "Компьютер вернул кости 1, 2 и 5"},
        {{1, 2, 3, 4, 5}, "Компьютер вернул кости 1, 2, 3, 4 и 5"},
    };
    for (const auto& c : cases) {
        newGame();
        throwDice({6, 6, 2, 3, 1});
        for (int d : c.back) {
            EXPECT_EQ(says({.kind = Kind::returnDie, .die = d}), "")
                << "a die is told with the next throw";
            g->diceClick(d);
        }
        EXPECT_EQ(says({.kind = Kind::throwDice}), c.said);
    }
}

TEST_F(ComputerSays, TheCategoryItTicksWithItsPoints) {
    throwDice({6, 6, 2, 3, 1});
    EXPECT_EQ(says({.kind = Kind::tick, .category = Category::Choice}),
              "Компьютер отметил «Выбор»: 18");
    EXPECT_EQ(says({.kind = Kind::tick, .category = Category::Zorvik}),
              "Компьютер отметил «Зорвик»: 0");
}

// The other side of a network game is told as the computer is, as "Соперник".
TEST_F(ComputerSays, TheOpponentsMovesOverTheNetwork) {
    const auto move = [this](Move::Kind kind, Category c = Category::Zorvik) {
        return reader::opponentMove({.kind = kind, .player = 1, .category = c}, *g).toStdString();
    };
    EXPECT_EQ(move(Move::Kind::throwDice), "Соперник бросил кости");
    throwDice({6, 6, 2, 3, 1});
    g->diceClick(1);
    EXPECT_EQ(move(Move::Kind::returnDie), "");
    g->diceClick(4);
    EXPECT_EQ(move(Move::Kind::throwDice), "Соперник вернул кости 1 и 4");
    EXPECT_EQ(move(Move::Kind::tick, Category::Choice), "Соперник отметил «Выбор»: 18");
}
