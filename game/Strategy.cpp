#include "Strategy.h"

#include "FuturePoints.h"

#include <stdexcept>

namespace game {

double expectedPoints(CategorySet open) {
    return kExpectedPoints[open.to_ulong()];
}

Turn pointsTurn(CategorySet open) {
    if (open.none()) {
        throw std::invalid_argument("pointsTurn: no open category");
    }
    return Turn(open, pointsWorth(open, kExpectedPoints));
}

Advice advise(CategorySet open, const Dice& dice, int throwsLeft) {
    return pointsTurn(open).advise(dice, throwsLeft);
}

} // namespace game
