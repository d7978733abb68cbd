/*
 * Computes one throw from two nonces fixed in advance. A DiceExchange hashes our nonce into a
 * commitment, takes the other side's commitment, then its nonce, which must hash to that
 * commitment; faces() then feeds both nonces through HMAC. Both computers must build the same
 * bytes from the same context, so the order and width of the fields here are part of the protocol.
 * The CommitmentRecord is held by reference and must outlive the exchanges that use it.
 */
#include "FairDice.h"

#include "Crypto.h"

#include <QtEndian>

namespace net {

namespace {

Side other(Side side) {
    return side == Side::Host ? Side::Guest : Side::Host;
}

} // namespace

QByteArray ThrowContext::bytes() const {
    QByteArray bytes = gameId;
    char game16[2];
    qToBigEndian(game, game16);
    bytes.append(game16, 2);
    bytes.append(static_cast<char>(turn));
    bytes.append(static_cast<char>(throwNumber));
    bytes.append(static_cast<char>(mask));
    return bytes;
}

QByteArray commitment(const ThrowContext& context, Side side, const QByteArray& nonce) {
    const char sideByte = static_cast<char>(side);
    return sha256({"zorviki/1 commit", context.bytes(), QByteArrayView(&sideByte, 1), nonce});
}

// 252 is 6 * 42, so the bytes 0 to 251 give each face 42 times: 251 gives 6, while 252 is skipped.
// A block yields 32 bytes, and another is made only if too few of them passed.
std::vector<int> drawFaces(const QByteArray& key, const ThrowContext& context, int count) {
    std::vector<int> drawn;
    const QByteArray contextBytes = context.bytes();
    for (int block = 0; static_cast<int>(drawn.size()) < count; ++block) {
        const char blockByte = static_cast<char>(block);
        const QByteArray stream =
            hmac(key, {"zorviki/1 dice", contextBytes, QByteArrayView(&blockByte, 1)});
        for (const char c : stream) {
            const auto byte = static_cast<quint8>(c);
            if (byte < 252 && static_cast<int>(drawn.size()) < count) {
                drawn.push_back(byte % 6 + 1);
            }
        }
    }
    return drawn;
}

std::array<int, 5> faces(const ThrowContext& context, const QByteArray& hostNonce,
                         const QByteArray& guestNonce) {
    int thrown = 0;
    for (int die = 0; die < 5; ++die) {
        thrown += (context.mask >> die) & 1;
    }
    const std::vector<int> drawn = drawFaces(hostNonce + guestNonce, context, thrown);
    std::array<int, 5> result{};
    // Drawn faces are handed out in order to the set bits: mask 18 has bits 1 and 4, so the first
    // face goes to die 2 and the second to die 5.
    int next = 0;
    for (int die = 0; die < 5; ++die) {
        if ((context.mask >> die) & 1) {
            result[die] = drawn[next++];
        }
    }
    return result;
}

bool CommitmentRecord::add(const QByteArray& commitment) {
    if (seen_.contains(commitment)) {
        return false;
    }
    seen_.insert(commitment);
    return true;
}

DiceExchange::DiceExchange(const ThrowContext& context, Side us, CommitmentRecord& record,
                           QByteArray nonce)
    : context_(context), us_(us), record_(record),
      nonce_(nonce.isEmpty() ? secureRandom(kNonceSize) : nonce),
      commitment_(net::commitment(context, us, nonce_)) {
    // Our own commitment is recorded too, so the other side sending it back is refused as a
    // replay.
    record_.add(commitment_);
}

Fault DiceExchange::takeCommitment(const QByteArray& theirs) {
    if (!theirCommitment_.isEmpty()) {
        return Fault::DiceOutOfOrder;
    }
    if (!record_.add(theirs)) {
        return Fault::CommitmentReplayed;
    }
    theirCommitment_ = theirs;
    return Fault::None;
}

QByteArray DiceExchange::nonce() const {
    Q_ASSERT(mayReveal());
    return mayReveal() ? nonce_ : QByteArray();
}

Fault DiceExchange::takeReveal(const QByteArray& theirs) {
    if (theirCommitment_.isEmpty() || !theirNonce_.isEmpty()) {
        return Fault::DiceOutOfOrder;
    }
    // Hashed with the other side's byte, so a nonce committed under our side does not match.
    if (!sameInConstantTime(net::commitment(context_, other(us_), theirs), theirCommitment_)) {
        return Fault::RevealMismatch;
    }
    theirNonce_ = theirs;
    return Fault::None;
}

std::array<int, 5> DiceExchange::faces() const {
    Q_ASSERT(done());
    if (!done()) {
        return {};
    }
    return us_ == Side::Host ? net::faces(context_, nonce_, theirNonce_)
                             : net::faces(context_, theirNonce_, nonce_);
}

} // namespace net
