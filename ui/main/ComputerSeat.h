#pragma once

#include "Seat.h"

#include "game/ComputerPlayer.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QWidget;

namespace game {
class Game;
}

// The computer at player 2's seat: it decides through game::ComputerPlayer and acts through the
// table's own handlers, one action per shot of its timer, after a pause a person can follow.
class ComputerSeat : public QObject, public Seat {
    Q_OBJECT

public:
    using Perform = std::function<void(const game::Action&)>;

    // `table` is the window whose handlers `perform` calls; a window over it holds the computer.
    ComputerSeat(const game::Game& game, const QWidget& table, Perform perform);

    // Player 2's turn in a game against the computer.
    bool turn() const override;
    // Follows the model: armed at rest in the computer's turn, stopped otherwise.
    void sync();
    // The speed has changed: a pending action waits the new pause instead.
    void speedChanged();
    // The timer's handler: performs the next action, or waits while something is over the table.
    void act();

    // Takes effect from the computer's next action.
    game::Level level() const { return player_.level(); }
    void setLevel(game::Level level) { player_.setLevel(level); }
    // The weaker levels' choices come from a random source seeded at start-up; a test seeds it.
    void seed(std::uint64_t seed) { player_ = game::ComputerPlayer(player_.level(), seed); }

    // One shot per action.
    QTimer timer;

private:
    int pause() const;

    const game::Game& game_;
    const QWidget& table_;
    Perform perform_;
    game::ComputerPlayer player_;
};
