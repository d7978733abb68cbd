#pragma once

#include "Seat.h"

#include "net/Codec.h"
#include "net/Fault.h"
#include "net/Match.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class TNetPlay;

namespace game {
class Game;
struct Move;
} // namespace game
namespace net {
class Announcer;
class LanBrowser;
class Link;
class Listener;
} // namespace net

// The player on the other computer of a network game. It sets the game up from "Игра по сети",
// plays the other side's actions through the table's own handlers, says in the status bar and to
// a screen reader how the connection stands and whose turn it is, and carries the questions both
// sides must agree on. A dropped connection pauses the game until it comes back or the player
// here ends it. Nothing of the network exists until its window is opened.
class NetworkSeat : public QObject, public Seat, private net::Match::Table {
    Q_OBJECT

public:
    NetworkSeat(game::Game& game, Seat::Table& table);
    ~NetworkSeat() override;

    // Seat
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
    // net::Match::Table
    bool atRest() const override;
    void perform(const game::Move& move) override;

    void host();
    void join();
    void browse(bool on);
    void showLanGames();
    void admitted(net::Link* link);
    void started();
    void agreed(net::Message::Kind kind);
    void asked(net::Message::Kind kind);
    void declined(net::Message::Kind kind);
    void ended(net::Fault fault, bool byPeer);
    void paused();
    void resumed();
    // Closes a box of ours that may still show, without its answer.
    void dismiss(QMessageBox* box);
    void askAgain();
    // Starts the next game over the connection, both names known.
    void begin(bool again);
    // Gives the table back: no gate, the game's own dice, no network objects.
    void stepAside();
    void closeWindow();
    void updateStatus();
    void say(const QString& text);

    game::Game& game_;
    Seat::Table& table_;

    QPointer<TNetPlay> window_;
    QString name_; // this computer's player
    std::unique_ptr<net::Listener> listener_;
    std::unique_ptr<net::Announcer> announcer_; // while the listener waits for a guest
    std::unique_ptr<net::LanBrowser> browser_;  // while the join page shows
    QPointer<net::Link> joining_;
    std::unique_ptr<net::Match> match_;
    QString endedText_; // why the network game ended, while its table is held
    QPointer<QMessageBox> question_;
    QPointer<QMessageBox> pauseBox_;
    // After a return, the status says so until the turn changes: the turns finished then.
    int restoredAt_ = -1;
    int pausedAt_ = -1; // the turns finished when the connection dropped
    QString shownStatus_;
};
