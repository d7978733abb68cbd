// The discovery of games on the local network: announcers and browsers in one process, run inside
// a network namespace of their own (scripts/netns.sh) whose loopback carries the multicast group.
// Every wait is for a condition, bounded so that a fault shows as a failure rather than a hang.
#include "net/Announcement.h"
#include "net/Announcer.h"
#include "net/LanBrowser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using net::Announcer;
using net::LanBrowser;
using net::LanGame;

// Short enough for a test, long enough that a loaded machine still announces within it.
constexpr auto kForget = 2000ms;
constexpr auto kInterval = 100ms;
const QHostAddress kGroup(QString::fromLatin1(net::kDiscoveryGroup));

template <class Condition> bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, 20000);
}

LanGame game(const QString& name, const char* address, quint16 port) {
    return {name, QHostAddress(QString::fromLatin1(address)), port};
}

// A browser and what it reported. Every change is checked against the limits as it comes: a list
// that broke them for a moment was shown broken.
struct Browser {
    explicit Browser(std::chrono::milliseconds forget = kForget) : browser(forget) {
        QObject::connect(&browser, &LanBrowser::changed, &browser, [this] {
            ++changes;
            std::map<quint32, int> perAddress;
            const QList<LanGame> games = browser.games();
            broken |= games.size() > LanBrowser::kMaxGames;
            for (const LanGame& g : games) {
                broken |= ++perAddress[g.address.toIPv4Address()] > LanBrowser::kMaxGamesPerAddress;
                broken |= g.address == QHostAddress(QHostAddress::AnyIPv4);
            }
        });
    }
    QList<LanGame> games() const { return browser.games(); }
    bool lists(const LanGame& g) const { return browser.games().contains(g); }

    LanBrowser browser;
    int changes = 0;
    bool broken = false;
};

// Datagrams to the group from one address of 127.0.0.0/8, or from none (0.0.0.0).
struct Sender {
    explicit Sender(const char* address = nullptr) {
        EXPECT_TRUE(socket.bind(address ? QHostAddress(QString::fromLatin1(address))
                                        : QHostAddress(QHostAddress::AnyIPv4)));
    }
    void announce(const QString& name, quint16 port) { send(net::encodeAnnouncement(name, port)); }
    void send(const QByteArray& datagram) {
        EXPECT_EQ(socket.writeDatagram(datagram, kGroup, net::kDiscoveryPort), datagram.size());
    }
    QUdpSocket socket;
};

// Another program's socket on the discovery port: counts what reaches the group.
struct Counter {
    Counter() {
        EXPECT_TRUE(socket.bind(QHostAddress::AnyIPv4, net::kDiscoveryPort,
                                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        EXPECT_TRUE(socket.joinMulticastGroup(kGroup));
        QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
            while (socket.hasPendingDatagrams()) {
                socket.receiveDatagram();
                ++count;
            }
        });
    }
    QUdpSocket socket;
    int count = 0;
};

TEST(Discovery, AGameIsListedWhileAnnouncedAndOnlyItsChangesAreSignalled) {
    Browser b;
    ASSERT_TRUE(b.browser.listening());
    Counter counter;
    auto host = std::make_unique<Announcer>(QStringLiteral("Ёжик"), 47474, kInterval);
    ASSERT_TRUE(waitFor([&] { return !b.games().isEmpty(); }));
    EXPECT_EQ(b.games(), QList{game(QStringLiteral("Ёжик"), "127.0.0.1", 47474)});
    EXPECT_EQ(b.changes, 1);

    // Announcements over more than twice the forget time keep it listed, and say nothing new.
    const int heard = counter.count;
    ASSERT_TRUE(waitFor([&] { return counter.count >= heard + 45; }));
    EXPECT_EQ(b.changes, 1);
    EXPECT_EQ(b.games().size(), 1);

    // The same host and port under another name: the same game, renamed.
    host.reset();
    host = std::make_unique<Announcer>(QStringLiteral("Ёж"), 47474, kInterval);
    ASSERT_TRUE(waitFor([&] { return b.games().value(0).name == QStringLiteral("Ёж"); }));
    EXPECT_EQ(b.games().size(), 1);
    EXPECT_EQ(b.changes, 2);

    // A second game: sorted by name as a person reads it, whatever the case.
    Announcer second(QStringLiteral("аист"), 47480, kInterval);
    ASSERT_TRUE(waitFor([&] { return b.games().size() == 2; }));
    EXPECT_EQ(b.changes, 3);
    EXPECT_EQ(b.games(), (QList{game(QStringLiteral("аист"), "127.0.0.1", 47480),
                                game(QStringLiteral("Ёж"), "127.0.0.1", 47474)}));

    // Its host gone, a game is forgotten; the other stays.
    host.reset();
    ASSERT_TRUE(waitFor([&] { return b.games().size() == 1; }));
    EXPECT_EQ(b.games(), QList{game(QStringLiteral("аист"), "127.0.0.1", 47480)});
    EXPECT_EQ(b.changes, 4);
    EXPECT_FALSE(b.broken);
}

TEST(Discovery, TwoBrowsersHearTheSameGame) {
    Browser first;
    Browser second;
    ASSERT_TRUE(first.browser.listening());
    ASSERT_TRUE(second.browser.listening());
    Announcer host(QStringLiteral("Хозяин"), 47474, kInterval);
    const LanGame expected = game(QStringLiteral("Хозяин"), "127.0.0.1", 47474);
    ASSERT_TRUE(waitFor([&] { return first.lists(expected) && second.lists(expected); }));
}

TEST(Discovery, ABrowserWhosePortIsTakenSaysSo) {
    // Another program holds the port without sharing it.
    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(net::kDiscoveryPort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    {
        Browser b;
        EXPECT_FALSE(b.browser.listening());
    }
    ::close(other);
    Browser b;
    EXPECT_TRUE(b.browser.listening());
}

TEST(Discovery, KeepsFourGamesPerAddressAndThirtyTwoInAllAndRefreshesThoseItKeeps) {
    Browser b;
    // A valid announcement with no address to connect to is dropped: the one after it, from
    // another socket, shows that it has been read.
    Sender nowhere;
    nowhere.announce(QStringLiteral("Нигде"), 1000);
    Sender first("127.0.0.2");
    for (quint16 port = 1; port <= 6; ++port) {
        first.announce(QStringLiteral("A%1").arg(port), port);
    }
    std::vector<std::unique_ptr<Sender>> others;
    for (int n = 3; n <= 10; ++n) {
        others.push_back(std::make_unique<Sender>(("127.0.0." + std::to_string(n)).c_str()));
    }
    others[0]->announce(QStringLiteral("Метка"), 1);
    ASSERT_TRUE(waitFor([&] { return b.lists(game(QStringLiteral("Метка"), "127.0.0.3", 1)); }));
    EXPECT_EQ(b.games().size(), 5);
    for (quint16 port = 1; port <= 4; ++port) {
        EXPECT_TRUE(b.lists(game(QStringLiteral("A%1").arg(port), "127.0.0.2", port))) << port;
    }

    // 127.0.0.3 to 127.0.0.9 four each: 32 with the first four. One more address is not listed;
    // the renaming of a known game after it shows that it has been read.
    for (std::size_t i = 0; i < 7; ++i) {
        for (quint16 port = 2; port <= 5; ++port) {
            others[i]->announce(QStringLiteral("B%1-%2").arg(i).arg(port), port);
        }
    }
    others[7]->announce(QStringLiteral("Поздно"), 1);
    first.announce(QStringLiteral("A1 снова"), 1);
    ASSERT_TRUE(waitFor([&] { return b.lists(game(QStringLiteral("A1 снова"), "127.0.0.2", 1)); }));
    EXPECT_EQ(b.games().size(), 32);
    for (const LanGame& g : b.games()) {
        EXPECT_NE(g.name, QStringLiteral("Поздно"));
        EXPECT_NE(g.name, QStringLiteral("Нигде"));
    }

    // A full list still refreshes the games it has: the one announced again outlives the others,
    // and then there is room for a new one.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &again,
                     [&] { first.announce(QStringLiteral("A1 снова"), 1); });
    again.start(kInterval);
    ASSERT_TRUE(waitFor([&] { return b.games().size() == 1; }));
    EXPECT_EQ(b.games(), QList{game(QStringLiteral("A1 снова"), "127.0.0.2", 1)});
    others[7]->announce(QStringLiteral("Поздно"), 1);
    ASSERT_TRUE(waitFor([&] { return b.lists(game(QStringLiteral("Поздно"), "127.0.0.10", 1)); }));
    EXPECT_FALSE(b.broken);
}

// More datagrams waiting than one turn reads: a zero timer fires between the turns and sees the
// game half way through its renamings. A browser that read all it had in one go would hold the
// window for as long as a flood lasted.
TEST(Discovery, ABacklogIsReadInTurnsWithOtherEvents) {
    Browser b;
    Sender sender("127.0.0.2");
    sender.announce(QStringLiteral("N0"), 1);
    ASSERT_TRUE(waitFor([&] { return b.games().size() == 1; }));
    // Within what the socket's queue holds with the default buffer (256 small datagrams here).
    constexpr int kRenamings = 200;
    for (int i = 1; i <= kRenamings; ++i) {
        sender.announce(QStringLiteral("N%1").arg(i), 1);
    }
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] { seen << b.games().value(0).name; });
    watch.start(0);
    const QString last = QStringLiteral("N%1").arg(kRenamings);
    ASSERT_TRUE(waitFor([&] { return b.games().value(0).name == last; }));
    watch.stop();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const QString& name) {
        return name != QStringLiteral("N0") && name != last;
    })) << seen.join(QLatin1Char(' ')).toStdString();
}

// lan_flood.py against a browser that lists a real game.
TEST(Discovery, AFloodNeitherFreezesTheLoopNorBreaksTheList) {
    Browser b;
    Announcer host(QStringLiteral("Ёжик"), 47474, kInterval);
    const LanGame real = game(QStringLiteral("Ёжик"), "127.0.0.1", 47474);
    ASSERT_TRUE(waitFor([&] { return b.lists(real); }));

    QProcess flood;
    flood.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    flood.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZORVIKI_LAN_FLOOD)});
    ASSERT_TRUE(flood.waitForStarted(20000));
    // Blocks without turning the event loop: the first round is already waiting on the socket.
    ASSERT_TRUE(flood.waitForReadyRead(20000));
    EXPECT_EQ(flood.readLine().trimmed(), "flooding");

    // While the flood goes on, a zero timer still fires within a moment, again and again. (One
    // Python sender does not outpace the reading: the backlog above is what shows the turns.)
    for (int i = 0; i < 20; ++i) {
        bool fired = false;
        QTimer::singleShot(0, &b.browser, [&] { fired = true; });
        QElapsedTimer elapsed;
        elapsed.start();
        ASSERT_TRUE(waitFor([&] { return fired; }));
        EXPECT_LT(elapsed.elapsed(), 5000) << i;
    }
    ASSERT_TRUE(waitFor([&] { return b.games().size() == LanBrowser::kMaxGames; }));
    EXPECT_EQ(flood.state(), QProcess::Running) << "the flood ended before the checks";
    for (const LanGame& g : b.games()) {
        EXPECT_TRUE(g == real || g.name.startsWith(QStringLiteral("Fake")) ||
                    g.name.startsWith(QStringLiteral("Crowd")))
            << g.name.toStdString() << " " << g.address.toString().toStdString();
    }

    flood.closeWriteChannel();
    ASSERT_TRUE(flood.waitForFinished(20000));
    EXPECT_EQ(flood.exitCode(), 0);
    // The fakes forgotten, the real game is listed, alone.
    ASSERT_TRUE(waitFor([&] { return b.games() == QList{real}; }));
    EXPECT_FALSE(b.broken);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
