#pragma once

#include "Fault.h"
#include "Protocol.h"

#include <QByteArray>
#include <QSet>

#include <array>
#include <vector>

// Dice neither side can choose. For each throw both sides commit to a fresh nonce, then reveal
// it; the faces come from both nonces, so either side alone cannot bias them, and a side that
// changes its nonce after seeing the other's commitment is caught.
//
//   the thrower   throw(mask, its commitment)
//   the other     commit(its commitment), and may reveal at once
//   the thrower   reveals once the commit has arrived
// No sockets here: the game's layer carries the messages and drives one DiceExchange per throw.
namespace net {

// Which throw: context = G || u16 game number || u8 turn || u8 throw || u8 mask.
struct ThrowContext {
    QByteArray gameId;
    // Games played over this connection, from 1.
    quint16 game = 1;
    // 1..24.
    quint8 turn = 1;
    // 1..3.
    quint8 throwNumber = 1;
    // The dice thrown: bit 0 for die 1 ... bit 4 for die 5.
    quint8 mask = 0x1f;

    QByteArray bytes() const;
};

// SHA-256("zorviki/1 commit" || context || side || nonce).
QByteArray commitment(const ThrowContext& context, Side side, const QByteArray& nonce);

// `count` faces from HMAC-SHA-256(key, "zorviki/1 dice" || context || u8 block) for blocks 0, 1,
// ...: each byte below 252 gives byte % 6 + 1, larger bytes are skipped (no bias).
std::vector<int> drawFaces(const QByteArray& key, const ThrowContext& context, int count);

// The faces of the thrown dice, in the order of dice 1 to 5, from the two revealed nonces (the
// key is the host's nonce then the guest's); 0 for a die not thrown.
std::array<int, 5> faces(const ThrowContext& context, const QByteArray& hostNonce,
                         const QByteArray& guestNonce);

// Every commitment met in one session, ours and the other side's: a commitment met again is a
// replay.
class CommitmentRecord {
public:
    // False when it was met before.
    bool add(const QByteArray& commitment);

private:
    QSet<QByteArray> seen_;
};

// One throw's exchange, from one side.
class DiceExchange {
public:
    // Makes our nonce (from the secure source unless given) and our commitment, and records it.
    DiceExchange(const ThrowContext& context, Side us, CommitmentRecord& record,
                 QByteArray nonce = {});

    // Ours: the thrower sends it in `throw`, the other side in `commit`.
    const QByteArray& commitment() const { return commitment_; }

    // The other side's commitment. CommitmentReplayed for one met before in this session (ours
    // included); DiceOutOfOrder for a second one.
    Fault takeCommitment(const QByteArray& theirs);

    // Whether we may reveal: we hold both commitments.
    bool mayReveal() const { return !theirCommitment_.isEmpty(); }
    // Our nonce, for `reveal`; only once mayReveal().
    QByteArray nonce() const;

    // The other side's nonce. DiceOutOfOrder before its commitment or for a second one;
    // RevealMismatch when it does not match the commitment.
    Fault takeReveal(const QByteArray& theirs);

    // Both nonces are in: the faces are known.
    bool done() const { return !theirNonce_.isEmpty(); }
    // The faces, once done(); 0 for a die not thrown.
    std::array<int, 5> faces() const;

private:
    ThrowContext context_;
    Side us_;
    CommitmentRecord& record_;
    QByteArray nonce_;
    QByteArray commitment_;
    QByteArray theirCommitment_;
    QByteArray theirNonce_;
};

} // namespace net
