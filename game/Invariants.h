#pragma once

#include "Game.h"

#include <string>
#include <vector>

namespace game {

// The invariants that hold between events during a game; each broken one is described.
std::vector<std::string> brokenInvariants(const Game& g);

} // namespace game
