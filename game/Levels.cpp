#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

Temper temperOf(Level level) {
    switch (level) {
    case Level::novice:
        return {1.8, 10.0};
    case Level::amateur:
        return {1.0, 6.0};
    case Level::master:
        break;
    }
    return {};
}

namespace {

// One of `options` (their Advice::expected in points), drawn as a weaker level's `temper` says.
// There is always one: an open category can be ticked.
Advice pickOption(const std::vector<Advice>& options, const Temper& temper,
                  std::mt19937_64& random) {
    const auto best = std::max_element(options.begin(), options.end(),
                                       [](auto& a, auto& b) { return a.expected < b.expected; });
    std::vector<double> weights;
    weights.reserve(options.size());
    for (const Advice& a : options) {
        const double behind = best->expected - a.expected;
        weights.push_back(behind > temper.margin ? 0.0 : std::exp(-behind / temper.temperature));
    }
    std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());
    return options[draw(random)];
}

} // namespace

Advice levelAdvice(Level level, const Side& mover, const Side& other, const Dice& table,
                   const Offers& offers, int throwsLeft, std::mt19937_64& random) {
    if (level == Level::master) {
        return adviseToWin(mover, other, table, offers, throwsLeft);
    }
    return pickOption(pointsTurn(mover.open).options(table, offers, throwsLeft), temperOf(level),
                      random);
}

} // namespace game
