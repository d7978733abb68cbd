#pragma once

#include "NetBoxes.h"
#include "Seat.h"

#include "net/Codec.h"
#include "net/Fault.h"
#include "net/Match.h"

#include <QObject>
#include <QString>

namespace game {
class Game;
struct Move;
} // namespace game
namespace net {
class Link;
}

// One network game at the table, from the admitted link until the table is given back, and all it
// holds: the match, its message boxes, what the status bar and a screen reader hear, and the end
// dialog's "&Еще раз", which asks the other side first.
class NetworkGame : public QObject, private net::Match::Table {
    Q_OBJECT

public:
    // `name` is the player's here.
    NetworkGame(game::Game& game, Seat::Table& table, net::Link* link, const QString& name);
    // Its boxes close without their answers.
    ~NetworkGame() override;

    net::Match& match() { return match_; }
    const net::Match& match() const { return match_; }
    // The other side's turn; also a game that has ended, the wait for an answer, and a pause.
    bool turn() const;
    // "&Новая": the other side is asked; false when the game is no longer live, after ending a
    // paused one here.
    bool askNewGame();
    // The status bar's text for the game as it stands.
    QString status() const;

signals:
    // Both sides have introduced themselves; the first game begins right after.
    void introduced();
    // The game has ended, not during a pause: a returning guest has nothing to come back to.
    void doorUnneeded();
    // The status bar's text may have changed without a change of the table.
    void statusChanged();
    // A game that was over has ended: nothing is left to hold, the table goes back.
    void finished();

private:
    // net::Match::Table
    bool atRest() const override;
    void perform(const game::Move& move) override;

    void started();
    void asked(net::Message::Kind kind);
    void agreed(net::Message::Kind kind);
    void declined(net::Message::Kind kind);
    void askAgain();
    void ended(net::Fault fault, bool byPeer);
    void paused();
    void resumed();
    // Starts the next game over the connection, both names known.
    void begin(bool again);
    void say(const QString& text);

    game::Game& game_;
    Seat::Table& table_;
    const QString name_;
    net::Match match_;
    NetBoxes boxes_;    // closed before the match goes
    QString endedText_; // why the game ended, once it has
    int pausedAt_ = -1; // the turns finished when the connection dropped
    // After a return, the status says so until the turn changes: the turns finished then.
    int restoredAt_ = -1;
};
