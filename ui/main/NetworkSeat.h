#pragma once

#include "NetLobby.h"
#include "Seat.h"

#include <QObject>
#include <QString>

#include <memory>

class NetworkGame;

namespace game {
class Game;
}

// The player on another computer. The lobby behind "Игра по сети…" admits a link; the seat then
// holds a network game at the table until the table is given back for a game of its own. Nothing
// of the network exists until that window is opened.
class NetworkSeat : public QObject, public Seat {
    Q_OBJECT

public:
    NetworkSeat(game::Game& game, Seat::Table& table);
    ~NetworkSeat() override;

    // The other side's player while a network game holds the table; 0 otherwise.
    int side() const override;
    // The other side's turn; also a network game that has ended, whose table nobody plays on, the
    // wait for an answer to our question, and a pause.
    bool turn() const override;
    // The status bar follows the model.
    void turnChanged() override;
    // The other side's waiting actions are performed.
    void settled() override;
    // True when a network game takes it: the other side is asked. After a network game that has
    // ended, the table is given back for a game of its own.
    bool newGameAsked() override;

    // "Игра по сети…".
    void open();
    // The program ends: the other side is told.
    void leave();

private:
    void admitted(net::Link* link);
    // Gives the table back: no gate, the game's own dice, nothing of the network game.
    void stepAside();
    void updateStatus();

    game::Game& game_;
    Seat::Table& table_;
    NetLobby lobby_;
    std::unique_ptr<NetworkGame> played_; // from the admitted link until the table is given back
    QString shownStatus_;
};
