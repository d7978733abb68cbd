#pragma once

#include "Fault.h"
#include "InviteCode.h"
#include "Session.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>

#include <chrono>
#include <functional>
#include <optional>

// Admission: the guest proves it knows the invitation code, then the host proves it too; both
// then hold the session's keys. The state machines here have no socket: the link feeds them the
// bodies it reads and sends the replies they give.
//
//   guest -> host   hello      magic "ZRVK", guest nonce Ng
//   host -> guest   challenge  game id G, host nonce Nh
//   guest -> host   proof      HMAC(K, "zorviki/1 guest" || G || Nh || Ng)
//   host -> guest   welcome    HMAC(K, "zorviki/1 host" || G || Ng || Nh)
//   host -> guest   refused    why (instead of a challenge or a welcome)
//
// A guest whose connection dropped returns on a new one by proving the session, not the code:
//   guest -> host   resume hello      magic, G, fresh guest nonce Ng'
//   host -> guest   resume challenge  fresh host nonce Nh'
//   guest -> host   resume proof      received so far, Session::resumeProof
//   host -> guest   resume welcome    received so far, Session::resumeProof
// Each side then sends again what the other has not received; the numbering goes on.
namespace net {

// What one received body leads to: a body to send (maybe none), then either the session (admitted),
// a fault (the connection closes once the reply is sent), or neither (wait for the next body).
struct Step {
    QByteArray reply;
    std::optional<Session> session;
    Fault fault = Fault::None;
    // The fault is the other side's answer (a refusal), not something found here.
    bool byPeer = false;
    // A return is proven: what the other side has received so far.
    std::optional<quint32> resumed;
};

class Handshake {
public:
    virtual ~Handshake() = default;
    // What to send as soon as the connection is up.
    virtual QByteArray opening() { return {}; }
    virtual Step take(const QByteArray& body) = 0;
};

class GuestHandshake : public Handshake {
public:
    explicit GuestHandshake(const InviteCode& code, QByteArray nonce = {});
    QByteArray opening() override;
    Step take(const QByteArray& body) override;

private:
    QByteArray code_;
    QByteArray nonce_;
    QByteArray key_;
    QByteArray gameId_;
    QByteArray hostNonce_;
};

// The guest's return to its session on a new connection.
class GuestResume : public Handshake {
public:
    explicit GuestResume(const Session& session, QByteArray nonce = {});
    QByteArray opening() override;
    Step take(const QByteArray& body) override;

private:
    const Session& session_;
    QByteArray nonce_;
    QByteArray hostNonce_;
};

// The secrets of one hosted game: its id and the key derived from its code.
struct HostSecrets {
    static HostSecrets make(const InviteCode& code);
    QByteArray gameId;
    QByteArray key;
};

// The host's rules for every connection: whether a game is running, and the addresses that gave a
// wrong code too often.
class Door {
public:
    Door(int maxFailures, std::chrono::milliseconds block);
    void setBusy(bool busy) { busy_ = busy; }
    bool busy() const { return busy_; }
    // None, TooManyAttempts or Busy.
    Fault admits(const QHostAddress& address) const;
    // A wrong code from this address: after maxFailures of them, with no pause of `block` between
    // two, it is refused for `block`.
    void failed(const QHostAddress& address);

private:
    struct Failures {
        int count = 0;
        QDeadlineTimer forgotten;
    };
    int maxFailures_;
    std::chrono::milliseconds block_;
    bool busy_ = false;
    QHash<QString, Failures> failures_;
};

// The IP of a peer as one address: an IPv4 address reached through an IPv6 socket as IPv4, no
// scope.
QHostAddress plainAddress(QHostAddress address);

// The session of the host's game that a guest may return to; null when there is none, or it has
// ended, or the id is another game's.
using SessionLookup = std::function<const Session*(QByteArrayView gameId)>;

// The host's end of a new connection: a guest's admission, or a guest's return to the game.
class HostHandshake : public Handshake {
public:
    HostHandshake(const HostSecrets& secrets, Door& door, const QHostAddress& peer,
                  QByteArray nonce = {}, SessionLookup game = {});
    Step take(const QByteArray& body) override;

private:
    Step hello(const QByteArray& body);
    Step proof(const QByteArray& body);
    Step resumeHello(const Message& hello);
    Step resumeProof(const QByteArray& body);

    HostSecrets secrets_;
    Door& door_;
    QHostAddress peer_;
    QByteArray nonce_;
    QByteArray guestNonce_;
    SessionLookup game_;
    bool resuming_ = false;
};

} // namespace net
