// A byte stream from the network: the frame reader splits it, and every body goes to both
// decoders, to a host's handshake (which may take it for a return to a game in progress), to a
// returning guest's handshake, and to a session's checks (once as it is, once with a valid MAC,
// so that the checks behind the MAC are reached too). The whole input and every body are also
// read as a datagram announcing a game on the local network.
#include "net/Announcement.h"
#include "net/Codec.h"
#include "net/Crypto.h"
#include "net/Frames.h"
#include "net/Handshake.h"
#include "net/Session.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray key(32, 'k');
    static const QByteArray gameId(16, 'g');
    static const QByteArray hostNonce(32, 'h');
    static const QByteArray guestNonce(32, 'n');
    static const QByteArray guestKey = net::hmac(
        net::hmac(key, {"zorviki/1 session", gameId, hostNonce, guestNonce}), {"guest to host"});

    net::Door door(5, std::chrono::minutes(1));
    net::Session session(net::Side::Host, key, gameId, hostNonce, guestNonce);
    session.seal(net::Message::ping());
    const net::Session guestSession(net::Side::Guest, key, gameId, hostNonce, guestNonce);
    net::HostHandshake handshake({gameId, key}, door, QHostAddress::LocalHost, hostNonce,
                                 [&session](QByteArrayView) { return &session; });
    net::GuestResume returning(guestSession, guestNonce);
    returning.opening();

    net::FrameReader reader;
    QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    net::decodeAnnouncement(input);
    while (!input.isEmpty() && !reader.oversized()) {
        input = input.sliced(reader.add(input));
        if (!reader.ready()) {
            continue;
        }
        const QByteArray body = reader.take();
        net::decodeHandshake(body);
        net::decode(body);
        net::decodeAnnouncement(body);
        handshake.take(body);
        returning.take(body);
        session.open(body);
        session.open(body + net::hmac(guestKey, {body}));
    }
    return 0;
}
