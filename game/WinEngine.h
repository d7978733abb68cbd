#pragma once

#include "Strategy.h"

#include <cstddef>

namespace game {

// Chances of winning closer than this count as equal, the rounding of the tables: between
// actions about as likely to win the expected points decide, and a decision as likely to win as
// Мастер's is as good as his.
inline constexpr double kSameChance = 1e-9;

// Whether `mover`, about to start a turn, and `other` can be a game: turns alternate, so
// other.open.count() is mover.open.count() (the mover moves first in each round) or one less;
// totals are 0 or more.
bool inTurnOrder(const Side& mover, const Side& other);

// The chance that `mover`, about to start a turn, finishes ahead of `other` (a draw counts half),
// both playing to win from here on. Exact while each side has at most two categories open;
// earlier, each side's future points are taken as distributed under the expected-score strategy.
// A finished game (both sheets full) gives its result: 1, 0.5 or 0.
// States out of turn order throw std::invalid_argument. Not for use by two threads at once: the
// endgame positions are remembered as they are met.
double winChance(const Side& mover, const Side& other);

// The mover's turn valued by the chance of winning, for any moment of it (the hint asks with
// dice in the cup): an ending is worth the chance that winChance gives the state it leads to.
Turn turnToWin(const Side& mover, const Side& other);

// Мастер's choice at a rest of a turn after a throw (as Turn::advise): `table` holds the dice on
// the table, 0 for those in the cup, `offers` what the labels offer, throwsLeft is 0, 1 or 2. Of
// the actions of the turn `toWin` (turnToWin's) it takes the likeliest to win, and of actions
// about as likely, the one worth most by `forPoints` (pointsTurn's, of the same open categories):
// a lost or won game is still played sensibly. Advice::expected holds the chance of winning.
Advice adviseToWin(const Turn& toWin, const Turn& forPoints, const Dice& table,
                   const Offers& offers, int throwsLeft);

// The same for `mover` playing against `other`, from their sides.
Advice adviseToWin(const Side& mover, const Side& other, const Dice& table, const Offers& offers,
                   int throwsLeft);

// The same after a throw: `dice` all on the table (1..6), offering what they score.
Advice adviseToWin(const Side& mover, const Side& other, const Dice& dice, int throwsLeft);

// The bytes the win engine holds: the distributions, and the endgame positions met so far.
std::size_t winTablesBytes();

} // namespace game
