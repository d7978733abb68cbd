#pragma once

#include "Announcement.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>

namespace net {

// A hosted game made known to the local network: sends its announcement at once and then every
// `interval` for as long as it exists. Multicast with a TTL of 1, so nothing leaves the local
// network. A name or port that cannot be announced (see encodeAnnouncement) sends nothing.
class Announcer : public QObject {
    Q_OBJECT

public:
    Announcer(const QString& name, quint16 port, QObject* parent = nullptr);
    Announcer(const QString& name, quint16 port, std::chrono::milliseconds interval,
              QObject* parent = nullptr);

private:
    void announce();

    QByteArray datagram_;
    QUdpSocket socket_;
    QTimer timer_;
};

} // namespace net
