#pragma once

#include "Codec.h"
#include "FairDice.h"
#include "Fault.h"

#include "game/Moves.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <map>
#include <memory>

namespace game {
class DieSource;
class Game;
} // namespace game

namespace net {

class AgreedDice;
class Link;

// The other side's reveal is due from the moment ours went out on a live connection: from then on
// it holds both commitments and our nonce, so it alone knows the faces. A dropped connection does
// not stop that clock, or a side could see the faces, drop, and never reveal dice it dislikes.
struct MatchLimits {
    // While connected.
    std::chrono::milliseconds reveal{10'000};
    // Once the connection has dropped since the clock started: time for a real drop to return.
    std::chrono::milliseconds revealPaused{30'000};
    // After a return, at least this long for what the other side sent while it was down, but
    // never past revealPaused.
    std::chrono::milliseconds afterReturn{2'000};
};

// A game between two computers as this one plays it. It tells the other side of each action of
// the local player, checks each of the other side's actions against the rules before the table
// performs it, runs the fair dice of every throw, compares the state after every tick, and carries
// the questions both sides must agree on (a new game, another game).
//
// It counts turns and throws by the messages themselves, in the order they travel, so the dice
// of a throw are agreed at once even while the table still shows an earlier action.
class Match : public QObject, public game::MoveGate {
    Q_OBJECT

public:
    // What the match needs of the table.
    class Table {
    public:
        virtual ~Table() = default;
        // Nothing animates and no window is over the table: an action of the other side can be
        // performed now.
        virtual bool atRest() const = 0;
        // Performs an action of the other side through the table's own handlers.
        virtual void perform(const game::Move& move) = 0;
    };

    // Takes the admitted link, puts its own gate and die source into the game, and introduces
    // the local player by name. The game's die source comes back when the match is destroyed.
    Match(game::Game& game, Table& table, Link* link, const QString& localName,
          const MatchLimits& limits = MatchLimits(), QObject* parent = nullptr);
    ~Match() override;

    // 1 on the host, 2 on the guest.
    int localPlayer() const { return localPlayer_; }
    int remotePlayer() const { return 3 - localPlayer_; }
    const QString& localName() const { return localName_; }
    const QString& peerName() const { return peerName_; }
    // Both names are known and the link has not ended (it may be paused).
    bool live() const { return started_ && !ended_; }
    // The connection is down; the link waits for it to come back.
    bool isPaused() const;
    bool isEnded() const { return ended_; }
    // The network game ended while the connection was down.
    bool endedPaused() const { return endedPaused_; }
    QString peerAddress() const;

    // Starts the next game over this connection: the table has just reset the model (both sides
    // did, after an agreement or the names).
    void beginGame();

    // Questions to the other side, and the local player's answers to its questions.
    void ask(Message::Kind kind);
    void answer(Message::Kind kind, bool yes);
    Message::Kind asking() const { return asking_; }
    // The local player leaves; the other side is told.
    void leave();
    // Ends the network game because of a fault found here; the other side is told why.
    void fail(Fault fault);
    // The local player ends a paused game (Fault::Abandoned); the other side cannot be told.
    void abandon();

    // The table may be at rest again: performs the other side's actions that wait for it.
    void tableSettled();

    // game::MoveGate
    bool allows(const game::Game& g, const game::Move& move) override;
    void made(const game::Game& g, const game::Move& move) override;

signals:
    // The other side's name has come: the table starts the first game.
    void started();
    // The other side asks; answer with answer().
    void asked(net::Message::Kind kind);
    // Both sides agree: the table resets for the new game and then calls beginGame().
    void agreed(net::Message::Kind kind);
    // The other side said no to our question.
    void declined(net::Message::Kind kind);
    // The connection dropped: the game waits for it, nothing of it lost.
    void paused(net::Fault why);
    // The connection is back and the game goes on where it was.
    void resumed();
    // The network game is over; the table keeps the game as it is.
    void ended(net::Fault fault, bool byPeer);

private:
    void received(const Message& message);
    void linkEnded(Fault fault, bool byPeer);
    void linkPaused(Fault why);
    void linkResumed();
    // The other side's actions.
    void theirThrow(const Message& message);
    void theirCommit(const Message& message);
    void theirReveal(const Message& message);
    void theirMove(const game::Move& move);
    void theirDigest(const Message& message);
    void theirAsk(const Message& message);
    void theirAnswer(const Message& message);
    void drain();
    void revealIfDue();
    // Sets the reveal limit's timer from the clock, or stops it when no reveal is due.
    void armRevealLimit();
    // The player whose turn it is by the messages so far; 0 once the game is over.
    int mover() const;
    ThrowContext context(quint8 mask) const;
    QByteArray digest(const game::Game& g, const game::Move& tick) const;
    void compareDigest(int ticks);
    void send(const Message& message);

    game::Game& game_;
    Table& table_;
    QPointer<Link> link_;
    MatchLimits limits_;
    int localPlayer_;
    QString localName_;
    QString peerName_;
    bool started_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool endedPaused_ = false;

    // The game over this connection, as the messages tell it.
    quint16 gameNumber_ = 0;
    int ticks_ = 0;  // ticks so far in this game
    int throws_ = 0; // throws so far in this turn
    CommitmentRecord commitments_;
    std::shared_ptr<DiceExchange> exchange_; // the latest throw's
    bool revealed_ = false;                  // ours, of the latest throw
    // Since our reveal went out on a live connection; invalid while none did.
    QElapsedTimer revealClock_;
    bool droppedSinceReveal_ = false;
    std::chrono::milliseconds returnedAt_{0}; // on the reveal clock
    QTimer revealLimit_;

    AgreedDice* dice_ = nullptr; // the game owns it while it is in place
    std::unique_ptr<game::DieSource> ownDice_;

    // The other side's actions, in order, until the table is at rest to perform them.
    std::deque<game::Move> waiting_;
    bool performing_ = false;
    QTimer drainSoon_;

    // Digests of the state at each tick of this game, ours and the other side's.
    std::map<int, QByteArray> ourDigests_;
    std::map<int, QByteArray> theirDigests_;

    Message::Kind asking_{}; // our open question; 0 for none
    Message::Kind theirs_{}; // the other side's open question; 0 for none
    bool digestDue_ = false; // the other side ticked: its next message is the tick's digest
    // After an agreement this side has reset at once; what the other side sent before it reset
    // too belongs to the old game, until its own `answer` marks its reset.
    bool awaitingReset_ = false;
};

} // namespace net
