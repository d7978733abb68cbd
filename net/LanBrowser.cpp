#include "LanBrowser.h"

#include <QNetworkInterface>

#include <algorithm>

namespace net {

LanBrowser::LanBrowser(QObject* parent) : LanBrowser(kForgetAfter, parent) {}

LanBrowser::LanBrowser(std::chrono::milliseconds forgetAfter, QObject* parent)
    : QObject(parent), forgetAfter_(forgetAfter) {
    clock_.start();
    more_.setSingleShot(true);
    more_.setInterval(0);
    connect(&more_, &QTimer::timeout, this, &LanBrowser::read);
    // A game goes between forgetAfter and 1.25 forgetAfter after it was last heard.
    forgetTimer_.setInterval(std::max(forgetAfter / 4, std::chrono::milliseconds(10)));
    connect(&forgetTimer_, &QTimer::timeout, this, &LanBrowser::forget);

    listening_ = socket_.bind(QHostAddress::AnyIPv4, kDiscoveryPort,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (!listening_) {
        return;
    }
    const QHostAddress group(QString::fromLatin1(kDiscoveryGroup));
    // The default interface, then each that can multicast: on a computer with two networks the
    // default one alone would miss the other's games. Joining one twice fails, harmlessly.
    socket_.joinMulticastGroup(group);
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (interface.flags().testFlag(QNetworkInterface::IsUp) &&
            interface.flags().testFlag(QNetworkInterface::CanMulticast)) {
            socket_.joinMulticastGroup(group, interface);
        }
    }
    connect(&socket_, &QUdpSocket::readyRead, this, &LanBrowser::read);
}

QList<LanGame> LanBrowser::games() const {
    QList<LanGame> list;
    for (const auto& [key, heard] : heard_) {
        list.append({heard.name, QHostAddress(key.first), key.second});
    }
    std::sort(list.begin(), list.end(), [](const LanGame& a, const LanGame& b) {
        if (const int c = a.name.compare(b.name, Qt::CaseInsensitive); c != 0) {
            return c < 0;
        }
        if (const int c = a.name.compare(b.name); c != 0) {
            return c < 0;
        }
        return std::pair(a.address.toIPv4Address(), a.port) <
               std::pair(b.address.toIPv4Address(), b.port);
    });
    return list;
}

void LanBrowser::read() {
    bool seenChanging = false;
    char buffer[kMaxAnnouncement + 1];
    for (int i = 0; i < kBatch && socket_.hasPendingDatagrams(); ++i) {
        QHostAddress sender;
        // A datagram longer than the buffer is cut to kMaxAnnouncement + 1 bytes, which the
        // decoder refuses.
        const qint64 size = socket_.readDatagram(buffer, sizeof buffer, &sender);
        if (size < 0) {
            break;
        }
        // Only an address a guest can connect to: not an unset, multicast or broadcast source.
        bool ok = false;
        const quint32 address = sender.toIPv4Address(&ok);
        if (!ok || address == 0 || sender.isMulticast() || sender.isBroadcast()) {
            continue;
        }
        if (const auto announcement = decodeAnnouncement(QByteArrayView(buffer, size))) {
            seenChanging |= take(address, *announcement);
        }
    }
    // A flood is read kBatch datagrams at a time, with the window's own events in between.
    if (socket_.hasPendingDatagrams()) {
        more_.start();
    }
    if (!heard_.empty() && !forgetTimer_.isActive()) {
        forgetTimer_.start();
    }
    if (seenChanging) {
        emit changed();
    }
}

// Whether the list as shown changed.
bool LanBrowser::take(quint32 address, const Announcement& announcement) {
    const Key key{address, announcement.port};
    const qint64 now = clock_.elapsed();
    if (const auto known = heard_.find(key); known != heard_.end()) {
        known->second.at = now;
        if (known->second.name == announcement.name) {
            return false;
        }
        known->second.name = announcement.name;
        return true;
    }
    if (heard_.size() >= kMaxGames) {
        return false;
    }
    // The keys of one address are next to each other, ordered by port.
    const auto first = heard_.lower_bound({address, 0});
    const auto end = heard_.upper_bound({address, 0xffff});
    if (std::distance(first, end) >= kMaxGamesPerAddress) {
        return false;
    }
    heard_.emplace(key, Heard{announcement.name, now});
    return true;
}

void LanBrowser::forget() {
    const qint64 now = clock_.elapsed();
    const auto before = heard_.size();
    std::erase_if(heard_,
                  [&](const auto& entry) { return now - entry.second.at >= forgetAfter_.count(); });
    if (heard_.empty()) {
        forgetTimer_.stop();
    }
    if (heard_.size() != before) {
        emit changed();
    }
}

} // namespace net
