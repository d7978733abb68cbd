#include "Moves.h"

namespace game {

namespace {

// What every action of `player` needs.
Refusal checkMover(const Game& g, int player) {
    if (g.gameOver()) {
        return Refusal::gameOver;
    }
    if (player != g.currentPlayer()) {
        return Refusal::outOfTurn;
    }
    if (g.throwerRunning()) {
        return Refusal::cupShaking;
    }
    return Refusal::none;
}

} // namespace

DiceMask diceInCup(const Game& g) {
    DiceMask mask = 0;
    for (int d = 1; d <= kDiceCount; ++d) {
        if (g.diceOnTable()[static_cast<std::size_t>(d - 1)] == 0) {
            mask |= static_cast<DiceMask>(1U << (d - 1));
        }
    }
    return mask;
}

Refusal checkThrow(const Game& g, int player, DiceMask thrown) {
    if (const Refusal r = checkMover(g, player); r != Refusal::none) {
        return r;
    }
    if (g.throwsLeft() == 0) {
        return Refusal::fourthThrow;
    }
    const DiceMask inCup = diceInCup(g);
    if (inCup == 0) {
        return Refusal::nothingToThrow;
    }
    return thrown == inCup ? Refusal::none : Refusal::otherDice;
}

Refusal checkReturn(const Game& g, int player, int die) {
    if (const Refusal r = checkMover(g, player); r != Refusal::none) {
        return r;
    }
    if (die < 1 || die > kDiceCount || !g.dieVisible(die)) {
        return Refusal::dieNotOnTable;
    }
    return g.dieEnabled(die) ? Refusal::none : Refusal::diceLocked;
}

Refusal checkTick(const Game& g, int player, Category c) {
    if (const Refusal r = checkMover(g, player); r != Refusal::none) {
        return r;
    }
    if (g.throwsLeft() == kThrowsPerTurn) {
        return Refusal::tickBeforeThrow;
    }
    const SheetEntry& e = g.entry(player, c);
    return !e.ticked && e.boxEnabled ? Refusal::none : Refusal::closedCategory;
}

std::string stateImage(const Game& g) {
    std::string image;
    for (int p = 1; p <= kPlayerCount; ++p) {
        image += "player " + std::to_string(p) + ' ' + g.playerName(p) + '\n';
        for (const auto c : kAllCategories) {
            const SheetEntry& e = g.entry(p, c);
            image += std::to_string(index(c)) + (e.ticked ? " x " : " - ") + e.points + '\n';
        }
        image += "total " + std::to_string(g.total(p)) + '\n';
    }
    image += "turn " + std::to_string(g.currentPlayer()) + " throws " +
             std::to_string(g.throwsLeft()) + " over " + (g.gameOver() ? "1" : "0") + '\n';
    for (const auto face : g.diceOnTable()) {
        image += std::to_string(face);
    }
    image += '\n';
    return image;
}

} // namespace game
