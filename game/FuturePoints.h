#pragma once

#include "Turn.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

// The points still to come from each open set, from the start of a turn to the end of the game,
// under the expected-score strategy (every decision maximising the expected final total).
struct FuturePoints {
    std::array<double, kSetCount> expected{}; // their expected sum, by CategorySet::to_ulong()
    // Their distribution: chance[offset[set] + v] is the chance of v points, v from 0 to
    // mostPoints of the set.
    std::array<std::uint32_t, kSetCount + 1> offset{};
    std::vector<float> chance;
};

// Works them out from the rules, one open set after another, each from the smaller ones. It takes
// a third of a second, so the build does it once: the arrays below hold its result.
FuturePoints workOutFuturePoints();

// What ending a turn of the expected-score strategy is worth: the points plus the expected points
// of the rest of the sheet.
EndingWorth pointsWorth(CategorySet open, std::span<const double, kSetCount> expected);

// workOutFuturePoints() as the build wrote it (the generated FuturePointsData.cpp).
extern const double kExpectedPoints[kSetCount];
extern const std::uint32_t kPointsOffset[kSetCount + 1];
extern const float kPointsChance[];

} // namespace game
