#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>

// The datagram a host sends to the local network so that guests can find its game: pure
// functions, no socket. It carries the host's name and port and nothing else: never the
// invitation code.
//
//   "ZRVK" | version (u8) | type 1 (u8) | port (u16 big-endian) | name length (u8) | name (UTF-8)
namespace net {

inline constexpr quint16 kDiscoveryPort = 47475;
// Administratively scoped (239/8): routers do not forward it beyond the site.
inline constexpr char kDiscoveryGroup[] = "239.255.74.75";
inline constexpr quint8 kAnnounceType = 1;
inline constexpr int kAnnouncementHeader = 4 + 1 + 1 + 2 + 1;
inline constexpr int kMaxAnnouncement = 64;
inline constexpr std::chrono::milliseconds kAnnounceInterval{1000};
// A game not heard for this long is gone: five announcements missed in a row.
inline constexpr std::chrono::milliseconds kForgetAfter{5000};

struct Announcement {
    QString name;
    quint16 port = 0;
};

// The datagram for `name` and `port`; empty if they cannot be announced (port 0, an empty name,
// or one that validName refuses), since every listener would drop it.
QByteArray encodeAnnouncement(const QString& name, quint16 port);

// The announcement in a datagram as it arrived; nullopt unless every byte follows the layout and
// the name is a non-empty valid name.
std::optional<Announcement> decodeAnnouncement(QByteArrayView datagram);

} // namespace net
