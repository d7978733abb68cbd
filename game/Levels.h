#pragma once

#include "WinEngine.h"

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace game {

// How strongly the computer plays.
enum class Level : std::uint8_t { novice, amateur, master };

// The level's name as the menu shows it, without an access key.
constexpr std::string_view levelName(Level level) {
    constexpr std::array<std::string_view, 3> names = {"Новичок", "Любитель", "Мастер"};
    return names[static_cast<std::size_t>(level)];
}

// How far a weaker level misjudges, in expected points: it never takes an action worth more than
// `margin` less than the best, and takes each of the others with a weight of
// exp((value - best) / temperature).
struct Temper {
    double temperature = 0.0;
    double margin = 0.0;
};

// Мастер has none: it follows adviseToWin.
Temper temperOf(Level level);

// The level's action at a rest of mover's turn after a throw: `table` holds the dice on the table
// (0 for those in the cup), `offers` what the labels offer, throwsLeft is 0, 1 or 2. Мастер plays
// adviseToWin; the others pick among the expected-score strategy's values of the actions, drawing
// from `random`.
Advice levelAdvice(Level level, const Side& mover, const Side& other, const Dice& table,
                   const Offers& offers, int throwsLeft, std::mt19937_64& random);

} // namespace game
