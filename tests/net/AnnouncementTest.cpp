// The announcement a host sends to the local network: what goes out comes back, its bytes are the
// layout that other builds read, and every datagram that breaks a rule is refused.
#include "net/Announcement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An announcement's bytes with each field given, so that one can be wrong at a time.
QByteArray datagram(const QByteArray& name, quint16 port = 47474, int length = -1,
                    quint8 version = 1, quint8 type = 1, const QByteArray& magic = "ZRVK") {
    // The header takes nine bytes: magic, version, type, the port with its high byte first, and
    // the length of the name. The defaults give a valid datagram.
    QByteArray bytes = magic;
    bytes.append(char(version));
    bytes.append(char(type));
    bytes.append(char(port >> 8));
    bytes.append(char(port & 0xff));
    // A negative length stands for the true size of the name; any other value is written as given,
    // right or wrong.
    bytes.append(char(length < 0 ? name.size() : length));
    return bytes + name;
}

TEST(Announcement, ComesBackAsItWent) {
    // Reaches both limits of a name at once, 12 characters and 48 bytes. QString holds each of
    // these characters as two units, 24 in all, so this also shows that characters are counted and
    // not units.
    const QString longest = QString::fromUtf8("\xf0\x9f\x8e\xb2").repeated(12); // 48 bytes
    for (const auto& [name, port] :
         {std::pair{QStringLiteral("Ёжик"), quint16(47474)},
          std::pair{QStringLiteral("a"), quint16(1)}, std::pair{longest, quint16(65535)}}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = net::encodeAnnouncement(name, port);
        // The longest name makes 9 + 48 = 57 bytes, so the limit must leave room for at least
        // that.
        EXPECT_LE(bytes.size(), net::kMaxAnnouncement);
        const auto decoded = net::decodeAnnouncement(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->name, name);
        EXPECT_EQ(decoded->port, port);
    }
}

TEST(Announcement, IsTheLayoutOtherBuildsRead) {
    // The port's two bytes differ, so a swapped order would show. The length is 4 because it
    // counts the name's UTF-8 bytes and not its two letters.
    EXPECT_EQ(net::encodeAnnouncement(QStringLiteral("Ёж"), 0x1234),
              QByteArray("ZRVK\x01\x01\x12\x34\x04\xd0\x81\xd0\xb6", 13));
}

TEST(Announcement, IsNotMadeForWhatNoOneWouldAccept) {
    // An empty name is refused here, although net::validName accepts one.
    EXPECT_TRUE(net::encodeAnnouncement(QString(), 47474).isEmpty());
    EXPECT_TRUE(net::encodeAnnouncement(QStringLiteral("a\tb"), 47474).isEmpty());
    // Thirteen characters in 25 bytes: it is the limit on characters that refuses it, not the one
    // on bytes.
    EXPECT_TRUE(net::encodeAnnouncement(QStringLiteral("Анастасия Ива"), 47474).isEmpty());
    EXPECT_TRUE(net::encodeAnnouncement(QStringLiteral("Ёжик"), 0).isEmpty());
}

struct Refused {
    const char* why;
    QByteArray bytes;
};

// Each datagram differs from a valid one in the respect its label names, so a rule that is dropped
// shows up under its own label.
TEST(Announcement, RefusesEveryDatagramThatBreaksARule) {
    const QByteArray good = datagram("Host");
    // The unchanged datagram has to pass first, or the refusals below could all have one common
    // cause.
    ASSERT_TRUE(net::decodeAnnouncement(good).has_value());
    // The header has nine bytes, so the first eight cut it short. For the four bytes of "Host" a
    // length of 5 or 3 is wrong alike: it must match the rest of the datagram exactly.
    const Refused cases[] = {
        {"nothing", QByteArray()},
        {"a header cut short", good.first(8)},
        {"the name cut short", good.chopped(1)},
        {"a byte after the name", good + 'x'},
        {"oversized", datagram(QByteArray(56, 'a'))},
        {"far oversized", good + QByteArray(65000, 'a')},
        {"other magic", datagram("Host", 47474, -1, 1, 1, "ZRVJ")},
        {"version 0", datagram("Host", 47474, -1, 0)},
        {"version 2", datagram("Host", 47474, -1, 2)},
        {"type 0", datagram("Host", 47474, -1, 1, 0)},
        {"type 2", datagram("Host", 47474, -1, 1, 2)},
        {"port 0", datagram("Host", 0)},
        {"length over the name", datagram("Host", 47474, 5)},
        {"length under the name", datagram("Host", 47474, 3)},
        {"length 255", datagram("Host", 47474, 255)},
        {"invalid UTF-8", datagram("Ho\xc3\x28")},
        {"overlong UTF-8", datagram("Ho\xc0\x80")},
        {"UTF-8 of a surrogate", datagram("Ho\xed\xa0\x80")},
        {"a tab", datagram("Ho\tst")},
        {"a NUL", datagram(QByteArray("Ho\0st", 5))},
        {"a newline", datagram("Host\n")},
        {"a byte-order mark", datagram("\xef\xbb\xbfHost")},
        {"a right-to-left override", datagram("\xe2\x80\xaeHost")},
        {"an empty name", datagram("")},
        {"thirteen characters", datagram("abcdefghijklm")},
    };
    for (const Refused& c : cases) {
        EXPECT_FALSE(net::decodeAnnouncement(c.bytes).has_value()) << c.why;
    }
}

} // namespace
