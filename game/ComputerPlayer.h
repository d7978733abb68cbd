#pragma once

#include "Category.h"
#include "Game.h"
#include "Strategy.h"

#include <array>
#include <cstdint>
#include <optional>

namespace game {

// One step of a turn, as a click would make it.
struct Action {
    enum class Kind : std::uint8_t { none, cup, die, tick };
    Kind kind = Kind::none;
    int die = 0;                          // 1..5, for Kind::die
    Category category = Category::Zorvik; // for Kind::tick

    bool operator==(const Action&) const = default;
};

// The categories of `player`'s sheet that are still open.
CategorySet openCategories(const Game& g, int player);

// Plays the current player's turn by the strategy: it only says what to do next; the caller
// performs it through the table's own handlers. It remembers the advice taken after the latest
// throw, because returning dice hides their faces.
class ComputerPlayer {
public:
    // The next action in this state; none while the cup is animating.
    Action next(const Game& g);
    // Drops the remembered advice (the turn ended or was cancelled).
    void forget() { plan_.reset(); }

private:
    struct Plan {
        Advice advice;
        Dice dice{};
        int throwsLeft = 0;
    };
    std::optional<Plan> plan_;
};

} // namespace game
