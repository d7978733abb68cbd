#pragma once

#include "Codec.h"
#include "Fault.h"
#include "Protocol.h"

#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <vector>

namespace net {

// What two admitted sides share, apart from the socket it runs on: the keys of both directions,
// the sequence numbers, and the messages sent and not yet acknowledged (a connection that drops
// could resume with them).
class Session {
public:
    // S = HMAC(K, "zorviki/1 session" || G || Nh || Ng); each direction has its own key from S.
    Session(Side side, const QByteArray& key, const QByteArray& gameId, const QByteArray& hostNonce,
            const QByteArray& guestNonce);

    Side side() const { return side_; }
    const QByteArray& gameId() const { return gameId_; }

    // The body to send: the message numbered, with the last seq received as its ack, and its
    // MAC. It stays in the buffer until the other side acknowledges it.
    QByteArray seal(Message message);

    // A received body, checked in this order: its size, the MAC, the version, the seq (exactly
    // one more than the last), the ack (not beyond what was sent), then the type and its fields.
    Checked<Message> open(const QByteArray& body);

    // A returning side's proof that it holds this session: HMAC(R, "zorviki/1 resume " + prover
    // || G || the other side's nonce || the prover's nonce || u32 received), R from S. Both nonces
    // are fresh for each return, so a recorded return cannot be played again.
    QByteArray resumeProof(Side prover, QByteArrayView hostNonce, QByteArrayView guestNonce,
                           quint32 received) const;

    // After a return: the other side has received up to `theirReceived`. Drops what it has and
    // gives the rest, sealed as before, to send again in order; BadAck when it claims more than
    // was sent or less than is kept.
    Checked<std::vector<QByteArray>> resend(quint32 theirReceived);

    // Sent and not yet acknowledged.
    qsizetype unacknowledged() const { return static_cast<qsizetype>(unacknowledged_.size()); }
    quint32 sent() const { return sent_; }
    quint32 received() const { return received_; }

private:
    // The other side has received up to `upTo`: what it has need not be kept.
    void acknowledged(quint32 upTo);

    Side side_;
    QByteArray gameId_;
    QByteArray sendKey_;
    QByteArray receiveKey_;
    QByteArray resumeKey_;
    quint32 sent_ = 0;
    quint32 received_ = 0;
    std::deque<QByteArray> unacknowledged_;
};

} // namespace net
