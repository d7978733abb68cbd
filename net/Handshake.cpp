/*
 * Lets a guest and a host prove to each other that they hold the same key without sending it, for
 * a new game or a return to a running one. Each side feeds received bodies to take(), whose Step
 * holds a reply to send, a fault that ends the attempt, or the result: a new Session or the peer's
 * received count. The order is opening, challenge, guest's proof, host's proof, tracked by which
 * nonces and keys are already filled; the host shows its proof only to a guest that has passed.
 * Door counts failed proofs by address across attempts.
 */
#include "Handshake.h"

#include "Codec.h"
#include "Crypto.h"

#include <variant>

namespace net {

namespace {

QByteArray refusal(Fault reason) {
    Message m;
    m.type = Type::Refused;
    m.fault = reason;
    return encode(m);
}

// A step with a fault carries neither session nor resumed; the reply stays empty where nothing is
// to be sent.
Step failure(Fault fault, QByteArray reply = {}) {
    Step step;
    step.reply = std::move(reply);
    step.fault = fault;
    return step;
}

QByteArray guestProof(const QByteArray& key, const QByteArray& gameId, const QByteArray& hostNonce,
                      const QByteArray& guestNonce) {
    return hmac(key, {"zorviki/1 guest", gameId, hostNonce, guestNonce});
}

// The label and the swapped nonces differ from guestProof, so a host cannot pass by sending the
// guest's own proof back.
QByteArray hostProof(const QByteArray& key, const QByteArray& gameId, const QByteArray& hostNonce,
                     const QByteArray& guestNonce) {
    return hmac(key, {"zorviki/1 host", gameId, guestNonce, hostNonce});
}

// The host's reply as a guest reads it: a message to go on with, or the step that ends the attempt.
// A host of another version refuses ours in version 1; anything we cannot read is not ours.
std::variant<Message, Step> hostReply(const QByteArray& body) {
    Checked<Message> decoded = decodeHandshake(body);
    if (std::holds_alternative<Fault>(decoded)) {
        return failure(Fault::NotOurGame);
    }
    Message& m = std::get<Message>(decoded);
    if (m.type == Type::Refused) {
        Step step = failure(m.fault);
        // Marks a fault the host reported, as opposed to one found here.
        step.byPeer = true;
        return step;
    }
    return std::move(m);
}

} // namespace

GuestHandshake::GuestHandshake(const InviteCode& code, QByteArray nonce)
    : code_(code.symbols()), nonce_(nonce.isEmpty() ? secureRandom(kNonceSize) : nonce) {}

QByteArray GuestHandshake::opening() {
    Message hello;
    hello.type = Type::Hello;
    hello.bytes = nonce_;
    return encode(hello);
}

Step GuestHandshake::take(const QByteArray& body) {
    const std::variant<Message, Step> reply = hostReply(body);
    if (const Step* end = std::get_if<Step>(&reply)) {
        return *end;
    }
    const Message& m = std::get<Message>(reply);
    // An empty key_ means the challenge is still awaited. A second Challenge or an early Welcome
    // thus matches neither branch and ends as NotOurGame.
    const bool challenged = !key_.isEmpty();
    if (!challenged && m.type == Type::Challenge) {
        gameId_ = m.gameId;
        hostNonce_ = m.bytes;
        // The game id is part of the salt, so the key can be derived only now; with kKeyIterations
        // rounds this is the slow step on the guest's side.
        key_ = deriveKey(code_, gameId_);
        Message proof;
        proof.type = Type::Proof;
        proof.bytes = guestProof(key_, gameId_, hostNonce_, nonce_);
        Step step;
        step.reply = encode(proof);
        return step;
    }
    if (challenged && m.type == Type::Welcome) {
        if (!sameInConstantTime(m.bytes, hostProof(key_, gameId_, hostNonce_, nonce_))) {
            return failure(Fault::HostUnproven);
        }
        Step step;
        step.session.emplace(Side::Guest, key_, gameId_, hostNonce_, nonce_);
        return step;
    }
    return failure(Fault::NotOurGame);
}

GuestResume::GuestResume(const Session& session, QByteArray nonce)
    : session_(session), nonce_(nonce.isEmpty() ? secureRandom(kNonceSize) : nonce) {}

QByteArray GuestResume::opening() {
    Message hello;
    hello.type = Type::ResumeHello;
    hello.gameId = session_.gameId();
    hello.bytes = nonce_;
    return encode(hello);
}

Step GuestResume::take(const QByteArray& body) {
    const std::variant<Message, Step> reply = hostReply(body);
    if (const Step* end = std::get_if<Step>(&reply)) {
        return *end;
    }
    const Message& m = std::get<Message>(reply);
    // Here the host's nonce marks the step, since the key already belongs to the session.
    if (hostNonce_.isEmpty() && m.type == Type::ResumeChallenge) {
        hostNonce_ = m.bytes;
        Message proof;
        proof.type = Type::ResumeProof;
        proof.ack = session_.received();
        // The count sent in ack is also an input of the proof, and the host checks the proof
        // against the ack it received.
        proof.bytes = session_.resumeProof(Side::Guest, hostNonce_, nonce_, proof.ack);
        Step step;
        step.reply = encode(proof);
        return step;
    }
    if (!hostNonce_.isEmpty() && m.type == Type::ResumeWelcome) {
        if (!sameInConstantTime(m.bytes,
                                session_.resumeProof(Side::Host, hostNonce_, nonce_, m.ack))) {
            return failure(Fault::HostUnproven);
        }
        Step step;
        step.resumed = m.ack;
        return step;
    }
    return failure(Fault::NotOurGame);
}

// The id must exist before the key, which is salted with it. A new id each time gives the same
// code a different key for the next set of secrets.
HostSecrets HostSecrets::make(const InviteCode& code) {
    HostSecrets secrets;
    secrets.gameId = secureRandom(kGameIdSize);
    secrets.key = deriveKey(code.symbols(), secrets.gameId);
    return secrets;
}

Door::Door(int maxFailures, std::chrono::milliseconds block)
    : maxFailures_(maxFailures), block_(block) {}

// The lock-out is tested before busy_, which resumeHello relies on: it ignores Busy and must still
// see TooManyAttempts. With maxFailures_ at 3, the third failure locks the address out until its
// deadline passes.
Fault Door::admits(const QHostAddress& address) const {
    const auto found = failures_.constFind(plainAddress(address).toString());
    if (found != failures_.cend() && found->count >= maxFailures_ &&
        !found->forgotten.hasExpired()) {
        return Fault::TooManyAttempts;
    }
    return busy_ ? Fault::Busy : Fault::None;
}

void Door::failed(const QHostAddress& address) {
    // Forgotten records go first, so that the table holds only the last `block` of failures.
    failures_.removeIf(
        [](QHash<QString, Failures>::iterator entry) { return entry->forgotten.hasExpired(); });
    Failures& failures = failures_[plainAddress(address).toString()];
    ++failures.count;
    // Each failure restarts the period for the whole count, so failures spaced closer than block_
    // add up: with a block of 60 s, ones at 0, 50 and 100 s count 3.
    failures.forgotten = QDeadlineTimer(block_);
}

// An IPv4 address written as IPv6 becomes plain IPv4, and the scope id is dropped, so one peer has
// one key in failures_ whichever form the socket reports.
QHostAddress plainAddress(QHostAddress address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        return QHostAddress(ipv4);
    }
    address.setScopeId(QString());
    return address;
}

HostHandshake::HostHandshake(const HostSecrets& secrets, Door& door, const QHostAddress& peer,
                             QByteArray nonce, SessionLookup game)
    : secrets_(secrets), door_(door), peer_(peer),
      nonce_(nonce.isEmpty() ? secureRandom(kNonceSize) : nonce), game_(std::move(game)) {}

// guestNonce_ stays empty until a hello is accepted, and resuming_ then picks the proof to expect.
Step HostHandshake::take(const QByteArray& body) {
    if (guestNonce_.isEmpty()) {
        return hello(body);
    }
    return resuming_ ? resumeProof(body) : proof(body);
}

Step HostHandshake::hello(const QByteArray& body) {
    // A hello of another version is still recognised by its type and magic, and answered.
    if (body.size() >= 2 + kMagicSize && body[1] == char(Type::Hello) &&
        body.mid(2, kMagicSize) == kMagic && static_cast<quint8>(body[0]) != kVersion) {
        return failure(Fault::OtherVersion, refusal(Fault::OtherVersion));
    }
    const Checked<Message> decoded = decodeHandshake(body);
    const Message* m = std::get_if<Message>(&decoded);
    if (m != nullptr && m->type == Type::ResumeHello) {
        return resumeHello(*m);
    }
    if (m == nullptr || m->type != Type::Hello) {
        return failure(Fault::NotOurGame);
    }
    // Asked before the challenge, so a locked-out address gets no chance to test a code, and
    // guestNonce_ stays empty.
    if (const Fault refused = door_.admits(peer_); refused != Fault::None) {
        return failure(refused, refusal(refused));
    }
    guestNonce_ = m->bytes;
    Message challenge;
    challenge.type = Type::Challenge;
    challenge.gameId = secrets_.gameId;
    challenge.bytes = nonce_;
    Step step;
    step.reply = encode(challenge);
    return step;
}

Step HostHandshake::proof(const QByteArray& body) {
    const Checked<Message> decoded = decodeHandshake(body);
    const Message* m = std::get_if<Message>(&decoded);
    if (m == nullptr || m->type != Type::Proof) {
        return failure(Fault::NotOurGame);
    }
    const HostSecrets& s = secrets_;
    if (!sameInConstantTime(m->bytes, guestProof(s.key, s.gameId, nonce_, guestNonce_))) {
        // Only a readable but wrong proof counts against the address; an unreadable body or
        // another type ends the attempt above without a record.
        door_.failed(peer_);
        return failure(Fault::WrongCode, refusal(Fault::WrongCode));
    }
    // A game may have started, or the address been locked out, while this guest was proving.
    if (const Fault refused = door_.admits(peer_); refused != Fault::None) {
        return failure(refused, refusal(refused));
    }
    Message welcome;
    welcome.type = Type::Welcome;
    welcome.bytes = hostProof(s.key, s.gameId, nonce_, guestNonce_);
    Step step;
    step.reply = encode(welcome);
    step.session.emplace(Side::Host, s.key, s.gameId, nonce_, guestNonce_);
    return step;
}

Step HostHandshake::resumeHello(const Message& hello) {
    // A game in progress is the point of a return; only the lock-out applies.
    if (door_.admits(peer_) == Fault::TooManyAttempts) {
        return failure(Fault::TooManyAttempts, refusal(Fault::TooManyAttempts));
    }
    if (!game_ || game_(hello.gameId) == nullptr) {
        return failure(Fault::GameClosed, refusal(Fault::GameClosed));
    }
    resuming_ = true;
    guestNonce_ = hello.bytes;
    Message challenge;
    challenge.type = Type::ResumeChallenge;
    challenge.bytes = nonce_;
    Step step;
    step.reply = encode(challenge);
    return step;
}

Step HostHandshake::resumeProof(const QByteArray& body) {
    const Checked<Message> decoded = decodeHandshake(body);
    const Message* m = std::get_if<Message>(&decoded);
    if (m == nullptr || m->type != Type::ResumeProof) {
        return failure(Fault::NotOurGame);
    }
    // Asked again: the game may have ended meanwhile.
    const Session* session = game_(secrets_.gameId);
    if (session == nullptr) {
        return failure(Fault::GameClosed, refusal(Fault::GameClosed));
    }
    // Checked with the ack the guest sent, as that count is handed on in resumed.
    if (!sameInConstantTime(m->bytes,
                            session->resumeProof(Side::Guest, nonce_, guestNonce_, m->ack))) {
        door_.failed(peer_);
        return failure(Fault::ResumeUnproven, refusal(Fault::ResumeUnproven));
    }
    Message welcome;
    welcome.type = Type::ResumeWelcome;
    welcome.ack = session->received();
    welcome.bytes = session->resumeProof(Side::Host, nonce_, guestNonce_, welcome.ack);
    Step step;
    step.reply = encode(welcome);
    step.resumed = m->ack;
    return step;
}

} // namespace net
