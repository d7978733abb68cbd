#pragma once

#include "Seat.h"

#include "game/ComputerPlayer.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

class QAction;

namespace game {
class Game;
}

// The computer at one side of the table, in a game the names dialog gave it: it decides through
// game::ComputerPlayer and acts through the table's own handlers, one action per shot of its
// timer, after a pause a person can follow. Its level is chosen from the menu.
class ComputerSeat : public QObject, public Seat {
    Q_OBJECT

public:
    ComputerSeat(const game::Game& game, Seat::Table& table, int side);

    // The menu items of the three levels, in order: each chooses its level and is ticked while
    // it is the level.
    void offerLevels(const std::array<QAction*, 3>& items);

    // Seat
    int side() const override { return side_; }
    // Its side's turn in a game against the computer.
    bool turn() const override;
    // Stopped out of its turn and while the cup moves.
    void turnChanged() override;
    // Armed at rest in its turn.
    void settled() override;
    // A pending action waits the new pause instead.
    void optionsChanged() override;

    // The timer's handler: performs the next action; away from rest it waits for settled().
    void act();

    // Takes effect from the computer's next action.
    game::Level level() const { return player_.level(); }
    void setLevel(game::Level level);
    // The weaker levels' choices come from a random source seeded at start-up; a test seeds it.
    void seed(std::uint64_t seed) { player_ = game::ComputerPlayer(player_.level(), seed); }

    // One shot per action.
    QTimer timer;

private:
    int pause() const;
    void showLevel();

    const game::Game& game_;
    Seat::Table& table_;
    const int side_;
    game::ComputerPlayer player_;
    std::array<QAction*, 3> levelItems_{};
};
