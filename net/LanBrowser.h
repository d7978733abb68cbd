#pragma once

#include "Announcement.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <map>
#include <utility>

namespace net {

// A game heard on the local network: its host's name, and where to connect.
struct LanGame {
    QString name;
    QHostAddress address;
    quint16 port = 0;

    friend bool operator==(const LanGame&, const LanGame&) = default;
};

// The games announced on the local network, as they are heard. Listens on the discovery port
// shared with other programs on this computer, so two of them can both look for games. What
// arrives is checked and bounded: at most kMaxGames games, kMaxGamesPerAddress from one address,
// kBatch datagrams read before other events get their turn.
class LanBrowser : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxGames = 32;
    static constexpr int kMaxGamesPerAddress = 4;
    static constexpr int kBatch = 64;

    explicit LanBrowser(QObject* parent = nullptr);
    explicit LanBrowser(std::chrono::milliseconds forgetAfter, QObject* parent = nullptr);

    // False if the discovery port could not be bound (another program holds it without sharing):
    // nothing is heard, and the list stays empty.
    bool listening() const { return listening_; }
    // Sorted by name (ignoring case first), then address, then port.
    QList<LanGame> games() const;

signals:
    // A game appeared or disappeared, or its name changed; not for an announcement that only
    // confirms what the list already shows.
    void changed();

private:
    using Key = std::pair<quint32, quint16>;
    struct Heard {
        QString name;
        qint64 at = 0;
    };

    void read();
    bool take(quint32 address, const Announcement& announcement);
    void forget();

    std::chrono::milliseconds forgetAfter_;
    QUdpSocket socket_;
    // Continues a read that stopped at kBatch datagrams.
    QTimer more_;
    // Runs while there is something to forget.
    QTimer forgetTimer_;
    QElapsedTimer clock_;
    std::map<Key, Heard> heard_;
    bool listening_ = false;
};

} // namespace net
