#include "Announcer.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QVariant>

namespace net {

namespace {

bool hasIPv4(const QNetworkInterface& interface) {
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
            return true;
        }
    }
    return false;
}

// The interfaces to announce on: each that is up and can carry multicast to other computers; only
// loopback when there is none, so that programs on this computer still hear the game, from
// 127.0.0.1 rather than from an unset source.
QList<QNetworkInterface> announcingInterfaces() {
    QList<QNetworkInterface> lan;
    QList<QNetworkInterface> loopback;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) || !hasIPv4(interface)) {
            continue;
        }
        if (flags.testFlag(QNetworkInterface::IsLoopBack)) {
            loopback << interface;
        } else if (flags.testFlag(QNetworkInterface::CanMulticast)) {
            lan << interface;
        }
    }
    return lan.isEmpty() ? loopback : lan;
}

} // namespace

Announcer::Announcer(const QString& name, quint16 port, QObject* parent)
    : Announcer(name, port, kAnnounceInterval, parent) {}

Announcer::Announcer(const QString& name, quint16 port, std::chrono::milliseconds interval,
                     QObject* parent)
    : QObject(parent), datagram_(encodeAnnouncement(name, port)) {
    if (datagram_.isEmpty()) {
        return;
    }
    connect(&timer_, &QTimer::timeout, this, &Announcer::announce);
    timer_.start(interval);
    announce();
}

void Announcer::announce() {
    // Bound here rather than once: a socket that could not be made now is tried again next round.
    if (socket_.state() != QAbstractSocket::BoundState) {
        if (!socket_.bind(QHostAddress::AnyIPv4, 0)) {
            return;
        }
        socket_.setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(1));
        // Another program on this computer may be looking for games too.
        socket_.setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
    }
    const QHostAddress group(QString::fromLatin1(kDiscoveryGroup));
    // Interfaces come and go (a laptop joins a network): looked up every round. A failed send is
    // left to the next round.
    for (const QNetworkInterface& interface : announcingInterfaces()) {
        socket_.setMulticastInterface(interface);
        socket_.writeDatagram(datagram_, group, kDiscoveryPort);
    }
}

} // namespace net
