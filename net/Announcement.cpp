#include "Announcement.h"

#include "Codec.h"
#include "Protocol.h"

#include <QtEndian>

namespace net {

QByteArray encodeAnnouncement(const QString& name, quint16 port) {
    if (port == 0 || name.isEmpty() || !validName(name)) {
        return {};
    }
    const QByteArray utf8 = name.toUtf8();
    QByteArray datagram(kMagic, kMagicSize);
    datagram.append(static_cast<char>(kVersion));
    datagram.append(static_cast<char>(kAnnounceType));
    char portBytes[2];
    qToBigEndian(port, portBytes);
    datagram.append(portBytes, 2);
    datagram.append(static_cast<char>(utf8.size()));
    datagram.append(utf8);
    return datagram;
}

std::optional<Announcement> decodeAnnouncement(QByteArrayView datagram) {
    if (datagram.size() < kAnnouncementHeader || datagram.size() > kMaxAnnouncement) {
        return std::nullopt;
    }
    const auto byteAt = [&](qsizetype index) { return static_cast<quint8>(datagram[index]); };
    if (datagram.first(kMagicSize) != QByteArrayView(kMagic, kMagicSize) || byteAt(4) != kVersion ||
        byteAt(5) != kAnnounceType) {
        return std::nullopt;
    }
    const quint16 port = qFromBigEndian<quint16>(datagram.data() + 6);
    if (port == 0 || byteAt(8) != datagram.size() - kAnnouncementHeader) {
        return std::nullopt;
    }
    const std::optional<QString> name = nameFromUtf8(datagram.sliced(kAnnouncementHeader));
    if (!name || name->isEmpty()) {
        return std::nullopt;
    }
    return Announcement{*name, port};
}

} // namespace net
