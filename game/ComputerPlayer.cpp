#include "ComputerPlayer.h"

#include <algorithm>
#include <chrono>

namespace game {

ComputerPlayer::ComputerPlayer(Level level)
    : ComputerPlayer(level, static_cast<std::uint64_t>(
                                std::chrono::system_clock::now().time_since_epoch().count())) {}

ComputerPlayer::ComputerPlayer(Level level, std::uint64_t seed) : level_(level), random_(seed) {}

Advice ComputerPlayer::decide(const Game& g, const Dice& table, const Offers& offers) {
    const int player = g.currentPlayer();
    return levelAdvice(level_, sideOf(g, player), sideOf(g, 3 - player), table, offers,
                       g.throwsLeft(), random_);
}

std::optional<Move> ComputerPlayer::next(const Game& g) {
    if (g.throwerRunning() || g.novoRunning()) {
        return std::nullopt;
    }
    const auto& dice = g.diceOnTable();
    const int throwsLeft = g.throwsLeft();
    const int player = g.currentPlayer();
    const std::optional<Move> cup =
        g.cupEnabled() && throwsLeft > 0
            ? std::optional<Move>(
                  Move{.kind = Move::Kind::throwDice, .player = player, .dice = diceInCup(g)})
            : std::nullopt;
    const bool allOnTable = std::none_of(dice.begin(), dice.end(), [](auto f) { return f == 0; });
    if (throwsLeft == kThrowsPerTurn ||
        std::all_of(dice.begin(), dice.end(), [](auto f) { return f == 0; })) {
        forget();
        return cup;
    }

    if (allOnTable) {
        // A throw has just landed: decide once for these dice.
        if (!plan_ || plan_->dice != dice || plan_->throwsLeft != throwsLeft ||
            plan_->level != level_) {
            const Advice advice = decide(g, dice, offersOf(dice));
            plan_ = Plan{advice, dice, throwsLeft, advice.returnDie, level_};
        }
    } else {
        // Dice are in the cup: they must be the ones the plan sends there.
        bool planned = plan_ && plan_->throwsLeft == throwsLeft;
        for (std::size_t i = 0; planned && i < dice.size(); ++i) {
            planned = dice[i] == 0 ? plan_->inCup[i] : dice[i] == plan_->dice[i];
        }
        if (!planned) {
            forget();
            return cup;
        }
        if (plan_->level != level_) {
            // The new level decides about the dice still on the table.
            plan_->advice = decide(g, dice, labelOffers(g, g.currentPlayer()));
            plan_->level = level_;
            if (!plan_->advice.tick) {
                plan_->inCup = plan_->advice.returnDie;
            }
        }
    }

    const Advice& advice = plan_->advice;
    if (advice.tick) {
        return Move{.kind = Move::Kind::tick, .player = player, .category = advice.category};
    }
    for (std::size_t i = 0; i < dice.size(); ++i) {
        if (advice.returnDie[i] && dice[i] != 0) {
            return Move{
                .kind = Move::Kind::returnDie, .player = player, .die = static_cast<int>(i) + 1};
        }
    }
    return cup;
}

} // namespace game
