#pragma once

#include "Address.h"
#include "Codec.h"
#include "Fault.h"
#include "Frames.h"
#include "Handshake.h"
#include "InviteCode.h"
#include "Protocol.h"
#include "Session.h"
#include "Stream.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace net {

// Time limits and rates; tests shorten them.
struct LinkLimits {
    // Reaching the host, name lookup included.
    std::chrono::milliseconds connect{10'000};
    // At the host: from a new connection to its first complete message, so that silent
    // connections cannot hold the door.
    std::chrono::milliseconds firstMessage{2'000};
    // From the connection (at the host: from its first message) to admission.
    std::chrono::milliseconds handshake{10'000};
    // Nothing received for this long: the connection is lost.
    std::chrono::milliseconds silence{20'000};
    // Nothing sent for this long: a ping, so that acks flow and silence means a dead link.
    std::chrono::milliseconds ping{5'000};
    // Messages the other side may send at once, and per second sustained.
    int burst = 64;
    int perSecond = 32;
    // Sent messages the other side may leave unacknowledged.
    int maxUnacknowledged = 256;
    // A guest whose connection dropped tries again: every retryFast for the first retryFastFor,
    // then every retrySlow, until resumeFor has passed since the drop.
    std::chrono::milliseconds retryFast{500};
    std::chrono::milliseconds retryFastFor{30'000};
    std::chrono::milliseconds retrySlow{5'000};
    std::chrono::milliseconds resumeFor{600'000};
};

// The connection between the two computers, from either end, over a stream (TCP today): the
// handshake, then messages that are numbered, acknowledged and authenticated. Every received
// message is checked before it is passed on; the first fault ends the link, and the other side is
// told why with a `fault` message when the session allows it.
//
// Once admitted, a dropped connection (closed, reset, or silent too long) pauses the link rather
// than ending it: the guest connects again and proves the session, the host's listener hands the
// new stream over, and each side sends again what the other has not received. Messages sent while
// paused wait for that.
//
// `ended` comes exactly once, whatever the cause, also from inside end() and leave(). Delete a
// link with deleteLater(), never from inside one of its signals.
class Link : public QObject {
    Q_OBJECT

public:
    // The guest's end: connects to the host over TCP once the event loop runs, then proves the
    // code.
    Link(const HostPort& host, const InviteCode& code, const LinkLimits& limits = LinkLimits(),
         QObject* parent = nullptr);
    // The guest's end over streams from `opener`: one once the event loop runs, and a new one for
    // each return.
    Link(StreamOpener opener, const InviteCode& code, const LinkLimits& limits = LinkLimits(),
         QObject* parent = nullptr);
    // The host's end of a connection its listener accepted; takes the stream.
    Link(Stream* stream, std::unique_ptr<Handshake> handshake, const LinkLimits& limits,
         QObject* parent = nullptr);
    ~Link() override;

    Side side() const { return side_; }
    bool isAdmitted() const { return session_.has_value(); }
    bool isEnded() const { return state_ == State::Ended; }
    // Admitted, and the connection is down until the guest returns.
    bool isPaused() const { return state_ == State::Paused || state_ == State::Returning; }
    // At the host, before admission: the connection has sent a valid first message.
    bool heardHello() const { return state_ == State::Handshake && side_ == Side::Host; }
    // The other side's IP (an IPv4 guest as IPv4, without a scope).
    QHostAddress peerAddress() const { return peer_; }
    // The game id G, once admitted (the dice's context starts with it).
    QByteArray gameId() const { return session_ ? session_->gameId() : QByteArray(); }
    const Session* session() const { return session_ ? &*session_ : nullptr; }

    // A message to the other side, once admitted and until the end: a game message (name to
    // answer), or bye and fault, which end the link as leave() and end() do.
    void send(const Message& message);
    // Says goodbye and ends with Fault::Left.
    void leave();
    // Tells the other side `reason` and ends with it.
    void end(Fault reason);

    // The host's listener: a returning guest has proven this link's session on `stream`, and has
    // received up to `theirReceived`. Takes the stream, also from a connection that still seemed
    // alive here.
    void resumeOn(Stream* stream, quint32 theirReceived);
    // The host's listener: the stream of a connection whose handshake proved a return, for the
    // link it returns to; this link is done and sends nothing more.
    Stream* releaseStream();

signals:
    void admitted();
    // The connection dropped; the game waits (a guest is trying to return).
    void paused(net::Fault why);
    // The connection is back and what was missed has been sent again.
    void resumed();
    // On the host's end of a new connection: the guest proved a return to the game's link, and
    // has received up to `theirReceived`.
    void returned(quint32 theirReceived);
    // A message that passed every check: name to answer (pings, bye and fault are the link's).
    void received(const net::Message& message);
    // byPeer: the other side said so (a refusal, `bye` or `fault`); otherwise it was found here.
    void ended(net::Fault fault, bool byPeer);

private:
    enum class State {
        Connecting, // the guest's first stream is opening
        Accepted,   // the host's: nothing valid heard yet
        Handshake,  // proving the code
        Open,       // admitted: sealed messages flow
        Paused,     // admitted, with no stream (the guest waits to try again)
        Returning,  // the guest's: admitted, proving its session on a new stream
        Ended,
    };
    // Admitted and not ended: messages are sealed, and sent now or on return.
    bool playing() const {
        return state_ == State::Open || state_ == State::Paused || state_ == State::Returning;
    }

    void setUp();
    void stopTimers();
    void adopt(Stream* stream);
    void dropStream();
    void connectToHost();
    void pause(Fault why);
    void retry();
    void attemptFailed();
    void resumeWith(quint32 theirReceived);
    void readFrames();
    void take(const QByteArray& body);
    void takeHandshake(const QByteArray& body);
    void writeBody(const QByteArray& body);
    void writeSealed(const Message& message);
    bool withinRate();
    void streamClosed(Fault why);
    void finish(Fault fault, bool byPeer);

    Side side_;
    State state_;
    LinkLimits limits_;
    StreamOpener opener_;
    // None before the guest first connects and while Paused; kept once Ended, for the close.
    Stream* stream_ = nullptr;
    QHostAddress peer_;
    FrameReader reader_;
    std::unique_ptr<Handshake> handshake_; // before Open and while Returning
    std::optional<Session> session_;       // from Open on
    QElapsedTimer pausedFor_;
    QTimer deadline_;
    QTimer silence_;
    QTimer idle_;
    QTimer retry_;
    double tokens_ = 0;
    QElapsedTimer rateClock_;
};

} // namespace net
