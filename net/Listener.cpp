#include "Listener.h"

#include "Address.h"

#include <QNetworkInterface>
#include <QTcpSocket>

namespace net {

Listener::Listener(const InviteCode& code, const ListenerLimits& limits, QObject* parent)
    : QObject(parent), code_(code), limits_(limits), secrets_(HostSecrets::make(code)),
      door_(limits.maxFailures, limits.block) {
    connect(&server_, &QTcpServer::newConnection, this, &Listener::acceptConnections);
}

Fault Listener::listen(quint16 firstPort) {
    for (int port = firstPort; port < firstPort + kPortsToTry && port <= 65535; ++port) {
        if (server_.listen(QHostAddress::Any, static_cast<quint16>(port))) {
            return Fault::None;
        }
        if (server_.serverError() != QAbstractSocket::AddressInUseError) {
            return Fault::NetworkError;
        }
    }
    return Fault::PortInUse;
}

QStringList Listener::addresses() const {
    QStringList list;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback()) {
            list << addressText(address, port());
        }
    }
    return list;
}

void Listener::acceptConnections() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (handshakes_ >= limits_.maxHandshakes) {
            socket->abort();
            delete socket;
            continue;
        }
        ++handshakes_;
        auto handshake =
            std::make_unique<HostHandshake>(secrets_, door_, socket->peerAddress(), QByteArray(),
                                            [this](QByteArrayView gameId) { return game(gameId); });
        auto* link = new Link(socket, std::move(handshake), limits_.link, this);
        connect(link, &Link::admitted, this, [this, link] {
            --handshakes_;
            link->disconnect(this);
            game_ = link;
            emit admitted(link);
        });
        connect(link, &Link::returned, this, [this, link](quint32 theirReceived) {
            --handshakes_;
            link->disconnect(this);
            QTcpSocket* returning = link->releaseSocket();
            link->deleteLater();
            if (game_ != nullptr) {
                game_->resumeOn(returning, theirReceived);
            } else {
                returning->abort();
                returning->deleteLater();
            }
        });
        connect(link, &Link::ended, this, [this, link](Fault fault) {
            --handshakes_;
            emit refused(link->peerAddress(), fault);
            link->deleteLater();
        });
    }
}

const Session* Listener::game(QByteArrayView gameId) const {
    if (game_ == nullptr || game_->isEnded() || gameId != secrets_.gameId) {
        return nullptr;
    }
    return game_->session();
}

} // namespace net
