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

// An action of the player to move, as the model takes it: a click of a person, the computer's
// choice, or the other side's message in a network game.
struct Move {
    enum class Kind : std::uint8_t { throwDice, returnDie, tick };
    Kind kind = Kind::throwDice;
    int player = 0;
    DiceMask dice = 0;                    // throwDice: the dice in the cup
    int die = 0;                          // returnDie: 1..5
    Category category = Category::Zorvik; // tick

    bool operator==(const Move&) const = default;
};

// Stands between the player to move and the model. The model asks it before a throw, a return or
// a tick, and a refusal leaves the click ignored; it is told of each action once taken, a tick
// before its commit and so before any hand-over or end of the game.
class MoveGate {
public:
    virtual ~MoveGate() = default;
    virtual bool allows(const Game& g, const Move& move) = 0;
    virtual void made(const Game& g, const Move& move) = 0;
};

// What both computers of a network game must agree on after each tick: both sheets, totals,
// names, whose turn it is and the dice, as text.
std::string stateImage(const Game& g);

} // namespace game
