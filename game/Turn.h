#pragma once

#include "Category.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// The most points one category can score.
inline constexpr int kMostPoints = 50;

// What ending a turn by ticking category c for p points is worth: worth[index(c)][p]. In points
// still to come, or as a chance of winning; the turn's decisions maximise its expected value.
using EndingWorth = std::array<std::array<double, kMostPoints + 1>, kCategoryCount>;

// The points a category can score, smallest first (0 included).
const std::vector<int>& possiblePoints(Category c);

// The most points the open categories can score together.
int mostPoints(CategorySet open);

struct Advice {
    bool tick = false;                    // true: tick `category` now
    Category category = Category::Zorvik; // meaningful when tick is true
    // When tick is false: the dice 1..5 (index 0..4) that are in the cup for the next throw, those
    // already there included.
    std::array<bool, kDiceCount> returnDie{};
    double expected = 0.0; // the expected worth following this advice
};

// One ending of a turn and its chance.
struct Ending {
    Category category = Category::Zorvik;
    int points = 0;
    double chance = 0.0;
};

// One turn of one sheet, solved for a given worth of its endings. Dice are given as on the table:
// faces 1..6, and 0 for a die in the cup. Bad arguments throw std::invalid_argument. The values
// for more throws left are worked out when first asked for, so one Turn is not for two threads.
class Turn {
public:
    Turn(CategorySet open, const EndingWorth& worth);

    CategorySet open() const { return open_; }
    // The expected worth before the turn's first throw.
    double start() const;
    // The expected worth of throwing the dice in the cup now and deciding by this turn's values
    // afterwards: `table` holds the dice kept (at least one die in the cup); throwsLeft 1 or 2, or
    // 3 with all five in the cup.
    double keepValue(const Dice& table, int throwsLeft) const;
    double tickValue(Category c, int points) const;

    // The best action after a throw: `dice` all on the table, throwsLeft 0, 1 or 2.
    Advice advise(const Dice& dice, int throwsLeft) const;
    // The best action at any rest after a throw, some dice perhaps already in the cup: tick what
    // the labels offer, or throw the dice in the cup with perhaps more of the table's.
    Advice advise(const Dice& table, const Offers& offers, int throwsLeft) const;
    // Every distinct action there (dice kept as a multiset), each with its expected worth.
    std::vector<Advice> options(const Dice& table, const Offers& offers, int throwsLeft) const;

    // The chance of each ending when the whole turn is played by advise().
    std::vector<Ending> endings() const;

private:
    // Works out the values up to this many throws left (3: the turn's start).
    void solve(int throwsLeft) const;

    CategorySet open_;
    EndingWorth worth_;
    std::array<double, 252> after0_{};         // a throw's value with no throw left: its best tick
    mutable int solved_ = 0;                   // the throws left worked out so far
    mutable std::array<double, 462> keep1_{};  // a kept multiset's value with one throw left
    mutable std::array<double, 252> after1_{}; // a throw's value with one throw left
    mutable std::array<double, 462> keep2_{};  // with two throws left
    mutable std::array<double, 252> after2_{};
    mutable double start_ = 0.0;
};

// The points each category offers for five dice.
Offers offersOf(const Dice& dice);

} // namespace game
