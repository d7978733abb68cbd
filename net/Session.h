#pragma once

#include "Codec.h"
#include "Fault.h"
#include "Protocol.h"

#include <QByteArray>

#include <deque>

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

    // Sent and not yet acknowledged.
    qsizetype unacknowledged() const { return static_cast<qsizetype>(unacknowledged_.size()); }
    quint32 sent() const { return sent_; }
    quint32 received() const { return received_; }

private:
    Side side_;
    QByteArray gameId_;
    QByteArray sendKey_;
    QByteArray receiveKey_;
    quint32 sent_ = 0;
    quint32 received_ = 0;
    std::deque<QByteArray> unacknowledged_;
};

} // namespace net
