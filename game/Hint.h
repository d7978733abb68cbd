#pragma once

#include "Game.h"

#include <string>

namespace game {

// The advice of the strongest level for the current player at this moment, as the status bar
// shows it, with his chance of winning: "Совет: верните кости 2 и 5, шанс на победу 58 %". Only
// meaningful while the cup is at rest. Sheets out of turn order, which no game reaches, throw
// std::invalid_argument.
std::string hintText(const Game& g);

} // namespace game
