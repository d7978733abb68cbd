#include "Listener.h"

#include "Address.h"
#include "TcpStream.h"

#include <QNetworkInterface>
#include <QTcpSocket>

#include <algorithm>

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

bool Listener::quiet(const QHostAddress& address) {
    const auto found = quiet_.constFind(address.toString());
    if (found == quiet_.constEnd()) {
        return false;
    }
    if (found->hasExpired()) {
        quiet_.erase(found);
        return false;
    }
    return true;
}

bool Listener::makeRoom(const QHostAddress& address, const std::vector<Link*>& fresh) {
    if (quiet(address)) {
        return false;
    }
    const auto same = std::find_if(handshakes_.begin(), handshakes_.end(),
                                   [&](const Link* l) { return l->peerAddress() == address; });
    Link* out = same != handshakes_.end() ? *same : nullptr;
    if (out == nullptr && std::ssize(handshakes_) >= limits_.maxHandshakes) {
        const auto silent = std::find_if(handshakes_.begin(), handshakes_.end(), [&](Link* l) {
            return !l->heardHello() && std::find(fresh.begin(), fresh.end(), l) == fresh.end();
        });
        if (silent == handshakes_.end()) {
            return false;
        }
        out = *silent;
    }
    if (out != nullptr) {
        constexpr qsizetype kMaxQuiet = 1024;
        if (quiet_.size() >= kMaxQuiet) {
            quiet_.removeIf([](const auto& entry) { return entry.value().hasExpired(); });
        }
        if (quiet_.size() < kMaxQuiet) {
            quiet_.insert(out->peerAddress().toString(), QDeadlineTimer(limits_.quietAfterDrop));
        }
        out->end(Fault::Busy); // its `ended` takes it off the list
    }
    return true;
}

void Listener::settled(Link* link) {
    std::erase(handshakes_, link);
    link->disconnect(this);
}

void Listener::acceptConnections() {
    std::vector<Link*> fresh;
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (!makeRoom(plainAddress(socket->peerAddress()), fresh)) {
            socket->abort();
            delete socket;
            continue;
        }
        auto handshake =
            std::make_unique<HostHandshake>(secrets_, door_, socket->peerAddress(), QByteArray(),
                                            [this](QByteArrayView gameId) { return game(gameId); });
        auto* link = new Link(new TcpStream(socket), std::move(handshake), limits_.link, this);
        handshakes_.push_back(link);
        fresh.push_back(link);
        connect(link, &Link::admitted, this, [this, link] {
            settled(link);
            game_ = link;
            emit admitted(link);
        });
        connect(link, &Link::returned, this, [this, link](quint32 theirReceived) {
            settled(link);
            Stream* returning = link->releaseStream();
            link->deleteLater();
            if (game_ != nullptr) {
                game_->resumeOn(returning, theirReceived);
            } else {
                returning->abort();
                returning->deleteLater();
            }
        });
        connect(link, &Link::ended, this, [this, link](Fault fault) {
            settled(link);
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
