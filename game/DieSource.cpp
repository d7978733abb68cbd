#include "DieSource.h"

#include <chrono>
#include <stdexcept>

namespace game {

RandomDice::RandomDice()
    : engine_(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

std::uint8_t RandomDice::face() {
    return static_cast<std::uint8_t>(faces_(engine_));
}

std::uint8_t ScriptedDice::face() {
    if (faces_.empty()) {
        throw std::logic_error("scripted dice ran out of faces");
    }
    auto f = faces_.front();
    faces_.pop_front();
    return f;
}

} // namespace game
