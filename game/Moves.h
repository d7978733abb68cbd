#pragma once

#include "Category.h"
#include "Game.h"

#include <cstdint>
#include <string>

namespace game {

// Dice 1..5 as bits 0..4.
using DiceMask = std::uint8_t;

// The dice in the cup now: the ones the next throw throws.
DiceMask diceInCup(const Game& g);

// Why an action of `player` may not be taken now, as the other computer of a network game judges
// it. Stricter than a table shared at one computer: no tick before the first throw, and nothing
// while the cup shakes, since the dice of that throw are already agreed.
enum class Refusal : std::uint8_t {
    none,
    gameOver,
    outOfTurn,
    cupShaking,
    fourthThrow,
    nothingToThrow,
    otherDice, // the dice said to be thrown are not the ones in the cup
    tickBeforeThrow,
    closedCategory,
    dieNotOnTable,
    diceLocked, // no throw is left to take a returned die
};

Refusal checkThrow(const Game& g, int player, DiceMask thrown);
Refusal checkReturn(const Game& g, int player, int die);
Refusal checkTick(const Game& g, int player, Category c);

// What both computers of a network game must agree on after each tick: both sheets, totals,
// names, whose turn it is and the dice, as text.
std::string stateImage(const Game& g);

} // namespace game
