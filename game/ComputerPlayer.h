#pragma once

#include "Category.h"
#include "Game.h"
#include "Levels.h"
#include "Moves.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace game {

// Plays the current player's turn at a level: it only says what to do next; the caller performs
// it through the table's own handlers. It remembers the advice taken after the latest throw,
// because returning dice hides their faces.
class ComputerPlayer {
public:
    // The weaker levels draw from a random source of the player's own, seeded with `seed`.
    explicit ComputerPlayer(Level level = Level::master);
    ComputerPlayer(Level level, std::uint64_t seed);

    // The next action of the player to move in this state, as a click would make it; none while
    // the cup is animating.
    std::optional<Move> next(const Game& g);
    // Drops the remembered advice (the turn ended or was cancelled).
    void forget() { plan_.reset(); }

    Level level() const { return level_; }
    // Takes effect from the next action: dice already sent back stay in the cup, and the new
    // level decides about the rest.
    void setLevel(Level level) { level_ = level; }

private:
    struct Plan {
        Advice advice;
        Dice dice{}; // the throw it was made for
        int throwsLeft = 0;
        std::array<bool, kDiceCount> inCup{}; // the dice it lets be in the cup
        Level level = Level::master;
    };
    Advice decide(const Game& g, const Dice& table, const Offers& offers);

    Level level_;
    std::mt19937_64 random_;
    std::optional<Plan> plan_;
};

} // namespace game
