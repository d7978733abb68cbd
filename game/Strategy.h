#pragma once

#include "Category.h"
#include "Turn.h"

namespace game {

// The expected sum of the points still to come from the open categories, from the start of a turn
// (before its first throw) to the end of the game, when every decision is the strategy's.
double expectedPoints(CategorySet open);

// The strategy's turn: an ending is worth its points plus expectedPoints of the rest.
Turn pointsTurn(CategorySet open);

// dice: the faces of the five dice on the table after a throw (1..6 each); throwsLeft: 0, 1 or 2.
Advice advise(CategorySet open, const Dice& dice, int throwsLeft);

} // namespace game
