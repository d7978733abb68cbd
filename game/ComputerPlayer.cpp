#include "ComputerPlayer.h"

#include <algorithm>

namespace game {

CategorySet openCategories(const Game& g, int player) {
    CategorySet open;
    for (auto c : kAllCategories) {
        open[static_cast<std::size_t>(index(c))] = !g.entry(player, c).ticked;
    }
    return open;
}

Action ComputerPlayer::next(const Game& g) {
    if (g.throwerRunning() || g.novoRunning()) {
        return {};
    }
    const auto& dice = g.diceOnTable();
    const int throwsLeft = g.throwsLeft();
    const Action cup =
        g.cupEnabled() && throwsLeft > 0 ? Action{Action::Kind::cup} : Action{Action::Kind::none};
    const bool allOnTable = std::none_of(dice.begin(), dice.end(), [](auto f) { return f == 0; });
    if (throwsLeft == kThrowsPerTurn ||
        std::all_of(dice.begin(), dice.end(), [](auto f) { return f == 0; })) {
        forget();
        return cup;
    }

    if (allOnTable) {
        // A throw has just landed: decide once for these dice.
        if (!plan_ || plan_->dice != dice || plan_->throwsLeft != throwsLeft) {
            plan_ = Plan{advise(openCategories(g, g.currentPlayer()), dice, throwsLeft), dice,
                         throwsLeft};
        }
    } else {
        // Dice are in the cup: they must be the ones the plan sends there.
        bool planned = plan_ && plan_->throwsLeft == throwsLeft && !plan_->advice.tick;
        for (std::size_t i = 0; planned && i < dice.size(); ++i) {
            planned = dice[i] == 0 ? plan_->advice.returnDie[i] : dice[i] == plan_->dice[i];
        }
        if (!planned) {
            forget();
            return cup;
        }
    }

    const Advice& advice = plan_->advice;
    if (advice.tick) {
        return {Action::Kind::tick, 0, advice.category};
    }
    for (std::size_t i = 0; i < dice.size(); ++i) {
        if (advice.returnDie[i] && dice[i] != 0) {
            return {Action::Kind::die, static_cast<int>(i) + 1};
        }
    }
    return cup;
}

} // namespace game
