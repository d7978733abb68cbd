#pragma once

#include "Category.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace game {

using CategorySet = std::bitset<kCategoryCount>; // bit index(c) set: category c is still open

// The expected sum of the points still to come from the open categories, from the start of a turn
// (before its first throw) to the end of the game, when every decision is the strategy's.
double expectedPoints(CategorySet open);

struct Advice {
    bool tick = false;                    // true: tick `category` now
    Category category = Category::Zorvik; // meaningful when tick is true
    std::array<bool, kDiceCount>
        returnDie{};       // when tick is false: dice 1..5 (index 0..4) to return
    double expected = 0.0; // expected points still to come, following this advice
};

// dice: the faces of the five dice on the table after a throw (1..6 each); throwsLeft: 0, 1 or 2.
Advice advise(CategorySet open, const Dice& dice, int throwsLeft);

} // namespace game
