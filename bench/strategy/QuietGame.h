#pragma once

// The rules played alone, their windows left out, through the table's own operations: for the
// benchmarks that play whole games (this folder's and bench/review's).

#include "game/ComputerPlayer.h"
#include "game/Game.h"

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

// Performs a computer player's action as the table's handlers do; `none` is a step of the cup's
// animation.
inline void perform(game::Game& g, const game::Action& a) {
    switch (a.kind) {
    case game::Action::Kind::cup:
        g.beakerClick();
        break;
    case game::Action::Kind::die:
        g.diceClick(a.die);
        break;
    case game::Action::Kind::tick:
        g.setTicked(g.currentPlayer(), a.category, true);
        break;
    case game::Action::Kind::none:
        if (g.throwerRunning()) {
            g.throwerTick();
        } else {
            g.novoTick();
        }
        break;
    }
}
