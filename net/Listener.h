#pragma once

#include "Fault.h"
#include "Handshake.h"
#include "InviteCode.h"
#include "Link.h"
#include "Protocol.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <chrono>
#include <vector>

namespace net {

// The host's limits; tests shorten them.
struct ListenerLimits {
    // Connections in their handshake at once, and one per address: a newer connection from an
    // address replaces its older one, and when all are taken a new one pushes out the oldest that
    // has not sent a valid hello yet, but none accepted in the same turn of the event loop (it
    // has not been read yet). Otherwise it is closed at once, unreported.
    int maxHandshakes = 4;
    // An address whose connection was pushed out gets no slot for this long: its new connections
    // are closed at once. So a flood from a few addresses cannot keep every slot filled with
    // connections not yet read.
    std::chrono::milliseconds quietAfterDrop{1'000};
    // Wrong codes from one address before it is refused for `block`.
    int maxFailures = 5;
    std::chrono::milliseconds block{60'000};
    LinkLimits link;
};

// The host's door for one hosted game: listens on every address, runs each guest's handshake on
// its own link, and hands over the links that are admitted. It makes the game id and derives the
// key from the code once, when it is made. While the game's link lives, a guest that proves its
// session on a new connection is handed to that link; once the link has ended, a return is
// refused as a closed game.
class Listener : public QObject {
    Q_OBJECT

public:
    explicit Listener(const InviteCode& code, const ListenerLimits& limits = ListenerLimits(),
                      QObject* parent = nullptr);

    // Listens on firstPort, or on the first free of the nine after it: None, PortInUse or
    // NetworkError.
    Fault listen(quint16 firstPort = kDefaultPort);
    quint16 port() const { return server_.serverPort(); }
    const InviteCode& code() const { return code_; }
    // This computer's addresses other than loopback, with the port, as a person types them.
    QStringList addresses() const;

    // While a game runs: every new guest is refused as busy; the running game is not touched.
    void setBusy(bool busy) { door_.setBusy(busy); }
    bool busy() const { return door_.busy(); }

signals:
    // An admitted guest. The link is the listener's child until the receiver takes it.
    void admitted(net::Link* link);
    // A connection that ended before admission, and why.
    void refused(const QHostAddress& address, net::Fault reason);

private:
    void acceptConnections();
    // Makes room for a connection from `address`, sparing those in `fresh`; false when there is
    // none.
    bool makeRoom(const QHostAddress& address, const std::vector<Link*>& fresh);
    void settled(Link* link);
    bool quiet(const QHostAddress& address);
    const Session* game(QByteArrayView gameId) const;

    InviteCode code_;
    ListenerLimits limits_;
    HostSecrets secrets_;
    Door door_;
    QTcpServer server_;
    std::vector<Link*> handshakes_;        // in the order they came
    QHash<QString, QDeadlineTimer> quiet_; // addresses that get no slot until then
    QPointer<Link> game_;                  // the admitted guest's
};

} // namespace net
