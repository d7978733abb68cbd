#include "Session.h"

#include "Crypto.h"

#include <QtEndian>

namespace net {

namespace {

constexpr int kHeaderSize = 2 + 4 + 4;

} // namespace

Session::Session(Side side, const QByteArray& key, const QByteArray& gameId,
                 const QByteArray& hostNonce, const QByteArray& guestNonce)
    : side_(side), gameId_(gameId) {
    const QByteArray shared = hmac(key, {"zorviki/1 session", gameId, hostNonce, guestNonce});
    const QByteArray hostToGuest = hmac(shared, {"host to guest"});
    const QByteArray guestToHost = hmac(shared, {"guest to host"});
    sendKey_ = side == Side::Host ? hostToGuest : guestToHost;
    receiveKey_ = side == Side::Host ? guestToHost : hostToGuest;
    resumeKey_ = hmac(shared, {"resume"});
}

QByteArray Session::resumeProof(Side prover, QByteArrayView hostNonce, QByteArrayView guestNonce,
                                quint32 received) const {
    char count[4];
    qToBigEndian(received, count);
    const bool host = prover == Side::Host;
    return hmac(resumeKey_, {host ? "zorviki/1 resume host" : "zorviki/1 resume guest", gameId_,
                             host ? guestNonce : hostNonce, host ? hostNonce : guestNonce,
                             QByteArrayView(count, 4)});
}

Checked<std::vector<QByteArray>> Session::resend(quint32 theirReceived) {
    const quint32 firstKept = sent_ - static_cast<quint32>(unacknowledged_.size()) + 1;
    if (theirReceived > sent_ || theirReceived + 1 < firstKept) {
        return Fault::BadAck;
    }
    acknowledged(theirReceived);
    return std::vector<QByteArray>(unacknowledged_.begin(), unacknowledged_.end());
}

void Session::acknowledged(quint32 upTo) {
    const quint32 firstKept = sent_ - static_cast<quint32>(unacknowledged_.size()) + 1;
    for (quint32 s = firstKept; s <= upTo && !unacknowledged_.empty(); ++s) {
        unacknowledged_.pop_front();
    }
}

QByteArray Session::seal(Message message) {
    message.seq = ++sent_;
    message.ack = received_;
    QByteArray body = encode(message);
    body += hmac(sendKey_, {body});
    unacknowledged_.push_back(body);
    return body;
}

Checked<Message> Session::open(const QByteArray& body) {
    if (body.size() < kHeaderSize + kMacSize) {
        return Fault::Malformed;
    }
    const QByteArrayView signedPart = QByteArrayView(body).chopped(kMacSize);
    if (!sameInConstantTime(hmac(receiveKey_, {signedPart}), QByteArrayView(body).last(kMacSize))) {
        return Fault::Altered;
    }
    if (static_cast<quint8>(body[0]) != kVersion) {
        return Fault::OtherVersion;
    }
    const quint32 seq = qFromBigEndian<quint32>(body.constData() + 2);
    const quint32 ack = qFromBigEndian<quint32>(body.constData() + 6);
    if (seq != received_ + 1) {
        return Fault::Replayed;
    }
    if (ack > sent_) {
        return Fault::BadAck;
    }
    Checked<Message> message = decode(body.chopped(kMacSize));
    if (std::holds_alternative<Message>(message)) {
        received_ = seq;
        acknowledged(ack);
    }
    return message;
}

} // namespace net
