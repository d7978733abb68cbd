#pragma once

#include "Game.h"

#include <string>

namespace game {

// The strategy's advice for the current player at this moment, with the points still to come,
// as the status bar shows it: "Совет: бросайте, в среднем ещё 142". Only meaningful while the
// cup is at rest.
std::string hintText(const Game& g);

} // namespace game
