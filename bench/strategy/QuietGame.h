#pragma once

// The rules played alone, their windows left out, through the table's own operations: for the
// benchmarks that play whole games (this folder's and bench/review's).

#include "game/ComputerPlayer.h"
#include "game/Game.h"

#include <optional>

class QuietView final : public game::View {
public:
    void sound(game::Sound, game::SoundOp) override {}
    bool musicAtEnd() override { return false; }
    void dieLanded(int) override {}
    void pause(int) override {}
    void dieMoved(int) override {}
    void prepareAnnouncer(int) override {}
    void showAnnouncer() override {}
    void runWinnerDialog() override {}
};

// Performs a computer player's action as the table's handlers do; none is a step of the cup's
// animation.
inline void perform(game::Game& g, const std::optional<game::Move>& a) {
    if (!a) {
        if (g.throwerRunning()) {
            g.throwerTick();
        } else {
            g.novoTick();
        }
        return;
    }
    switch (a->kind) {
    case game::Move::Kind::throwDice:
        g.beakerClick();
        break;
    case game::Move::Kind::returnDie:
        g.diceClick(a->die);
        break;
    case game::Move::Kind::tick:
        g.setTicked(g.currentPlayer(), a->category, true);
        break;
    }
}
