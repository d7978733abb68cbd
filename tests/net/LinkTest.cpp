// Two links in one process over loopback (IPv4, IPv6 and a host name), run inside a network
// namespace of their own (scripts/netns.sh), so the default port is free. Every wait is for a
// condition, bounded so that a fault shows as a failure rather than a hang.
#include "net/Link.h"
#include "net/Crypto.h"
#include "net/Frames.h"
#include "net/Handshake.h"
#include "net/Listener.h"
#include "net/Session.h"

#include "Pipe.h"
#include "Proxy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using net::Fault;
using net::Link;
using net::LinkLimits;
using net::Listener;
using net::ListenerLimits;
using net::Message;
using net::Step;

const net::InviteCode kCode = *net::InviteCode::parse(u"K7M-4QX-9TR");
const net::InviteCode kWrongCode = *net::InviteCode::parse(u"K7M-4QX-9TS");

template <class Condition> bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, 20000);
}

// What a link reported.
struct Events {
    explicit Events(Link* link) {
        QObject::connect(link, &Link::admitted, link, [this] { admitted = true; });
        QObject::connect(link, &Link::received, link,
                         [this](const Message& m) { messages.push_back(m); });
        QObject::connect(link, &Link::ended, link, [this](Fault f, bool peer) {
            ++ends;
            fault = f;
            byPeer = peer;
        });
        QObject::connect(link, &Link::paused, link, [this](Fault f) {
            ++pauses;
            pauseFault = f;
        });
        QObject::connect(link, &Link::resumed, link, [this] { ++resumes; });
    }
    bool admitted = false;
    int pauses = 0;
    Fault pauseFault = Fault::None;
    int resumes = 0;
    std::vector<Message> messages;
    int ends = 0;
    Fault fault = Fault::None;
    bool byPeer = false;
};

// A listener and what it reported; admitted links stay its children.
struct Host {
    explicit Host(const ListenerLimits& limits = ListenerLimits()) : listener(kCode, limits) {
        QObject::connect(&listener, &Listener::admitted, &listener, [this](Link* link) {
            links.push_back(link);
            events.push_back(std::make_unique<Events>(link));
        });
        QObject::connect(&listener, &Listener::refused, &listener,
                         [this](const QHostAddress& a, Fault f) {
                             refusals.push_back({a, f});
                         });
        EXPECT_EQ(listener.listen(), Fault::None);
    }
    Listener listener;
    std::vector<Link*> links;
    std::vector<std::unique_ptr<Events>> events;
    std::vector<std::pair<QHostAddress, Fault>> refusals;
};

// A guest link and what it reported.
struct Guest {
    Guest(const QString& address, const net::InviteCode& code,
          const LinkLimits& limits = LinkLimits())
        : link(std::make_unique<Link>(*net::parseAddress(address), code, limits)),
          events(link.get()) {}
    std::unique_ptr<Link> link;
    Events events;
};

// A guest admitted by `host`: its link, and the host's end of it.
std::pair<std::unique_ptr<Guest>, Link*> admit(Host& host, const QString& address = "127.0.0.1",
                                               const LinkLimits& limits = LinkLimits()) {
    const std::size_t before = host.links.size();
    auto guest = std::make_unique<Guest>(address, kCode, limits);
    EXPECT_TRUE(waitFor([&] { return guest->events.admitted && host.links.size() > before; }))
        << "fault " << int(guest->events.fault);
    return {std::move(guest), host.links.size() > before ? host.links.back() : nullptr};
}

class Loopback : public testing::TestWithParam<const char*> {};

TEST_P(Loopback, AdmitsTheRightCodeAndCarriesMessagesBothWays) {
    Host host;
    EXPECT_TRUE(host.listener.addresses().isEmpty()) << "only loopback here, and it is not shown";
    EXPECT_EQ(host.listener.port(), net::kDefaultPort);
    LinkLimits limits;
    limits.ping = 200ms;
    auto [guest, hostEnd] = admit(host, QString::fromLatin1(GetParam()), limits);
    ASSERT_NE(hostEnd, nullptr);
    Events& hostEvents = *host.events.back();
    EXPECT_EQ(guest->link->gameId(), hostEnd->gameId());
    EXPECT_EQ(guest->link->side(), net::Side::Guest);
    EXPECT_EQ(hostEnd->side(), net::Side::Host);

    guest->link->send(Message::withName(QStringLiteral("Гость")));
    ASSERT_TRUE(waitFor([&] { return hostEvents.messages.size() == 1; }));
    EXPECT_EQ(hostEvents.messages[0].name, QStringLiteral("Гость"));
    EXPECT_EQ(hostEvents.messages[0].seq, 1u);
    EXPECT_EQ(hostEvents.messages[0].ack, 0u);

    hostEnd->send(Message::tick(5));
    hostEnd->send(Message::answer(Message::PlayAgain, true));
    ASSERT_TRUE(waitFor([&] { return guest->events.messages.size() == 2; }));
    EXPECT_EQ(guest->events.messages[0].type, net::Type::Tick);
    EXPECT_EQ(guest->events.messages[0].value, 5);
    EXPECT_EQ(guest->events.messages[1].seq, 2u);
    EXPECT_EQ(guest->events.messages[1].ack, 1u);
    EXPECT_TRUE(guest->events.messages[1].yes);
    // The host's messages acknowledged the name; the guest's pings acknowledge them in turn.
    EXPECT_EQ(guest->link->session()->unacknowledged(), 0);
    EXPECT_TRUE(waitFor([&] { return hostEnd->session()->unacknowledged() == 0; }));

    guest->link->leave();
    ASSERT_TRUE(waitFor([&] { return hostEvents.ends == 1; }));
    EXPECT_EQ(hostEvents.fault, Fault::Left);
    EXPECT_TRUE(hostEvents.byPeer);
    EXPECT_EQ(guest->events.ends, 1);
    EXPECT_EQ(guest->events.fault, Fault::Left);
    EXPECT_FALSE(guest->events.byPeer);
    EXPECT_TRUE(host.refusals.empty());
}

INSTANTIATE_TEST_SUITE_P(Link, Loopback,
                         testing::Values("127.0.0.1", "::1", "[::1]:47474", "localhost"));

TEST(Link, AWrongCodeIsRefusedAndTheHostKeepsWaiting) {
    Host host;
    Guest wrong("127.0.0.1", kWrongCode);
    ASSERT_TRUE(waitFor([&] { return wrong.events.ends == 1 && host.refusals.size() == 1; }));
    EXPECT_EQ(wrong.events.fault, Fault::WrongCode);
    EXPECT_TRUE(wrong.events.byPeer);
    EXPECT_FALSE(wrong.events.admitted);
    EXPECT_EQ(host.refusals[0].first, QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(host.refusals[0].second, Fault::WrongCode);
    EXPECT_NE(admit(host).second, nullptr);
}

// The lock's end is the door's (AdmissionTest): here it outlasts the test.
TEST(Link, FiveWrongCodesLockTheAddressOut) {
    ListenerLimits limits;
    limits.block = 1h;
    Host host(limits);
    for (int i = 0; i < 5; ++i) {
        Guest wrong("127.0.0.1", kWrongCode);
        ASSERT_TRUE(waitFor([&] { return wrong.events.ends == 1; }));
        EXPECT_EQ(wrong.events.fault, Fault::WrongCode);
    }
    Guest locked("127.0.0.1", kCode);
    ASSERT_TRUE(waitFor([&] { return locked.events.ends == 1; }));
    EXPECT_EQ(locked.events.fault, Fault::TooManyAttempts);
    EXPECT_TRUE(locked.events.byPeer);
    EXPECT_EQ(host.refusals.back().second, Fault::TooManyAttempts);
    // Another address is let in.
    EXPECT_NE(admit(host, "::1").second, nullptr);
}

TEST(Link, ABusyHostRefusesNewGuestsAndKeepsItsGame) {
    Host host;
    auto [first, hostEnd] = admit(host);
    ASSERT_NE(hostEnd, nullptr);
    host.listener.setBusy(true);
    Guest second("::1", kCode);
    ASSERT_TRUE(waitFor([&] { return second.events.ends == 1; }));
    EXPECT_EQ(second.events.fault, Fault::Busy);
    EXPECT_EQ(host.refusals.back().second, Fault::Busy);

    hostEnd->send(Message::tick(3));
    ASSERT_TRUE(waitFor([&] { return first->events.messages.size() == 1; }));
    EXPECT_EQ(host.events.back()->ends, 0);
    EXPECT_EQ(first->events.ends, 0);
    host.listener.setBusy(false);
    EXPECT_NE(admit(host, "::1").second, nullptr);
}

TEST(Link, PausesWhenThePeerDisappears) {
    Host host;
    auto [guest, hostEnd] = admit(host);
    ASSERT_NE(hostEnd, nullptr);
    guest.reset();
    Events& hostEvents = *host.events.back();
    ASSERT_TRUE(waitFor([&] { return hostEvents.pauses == 1; }));
    EXPECT_EQ(hostEvents.pauseFault, Fault::Lost);
    EXPECT_TRUE(hostEnd->isPaused());
    EXPECT_EQ(hostEvents.ends, 0);
    // Sent while paused: kept for the guest's return, not an error.
    hostEnd->send(Message::tick(2));
    EXPECT_EQ(hostEnd->session()->unacknowledged(), 1);
    EXPECT_EQ(hostEvents.ends, 0);
}

TEST(Link, PausesAfterSilenceButNotWhileThePeerPings) {
    // Host and guests share one starved process on a loaded machine: the silence must outlast
    // the longest turn of its event loop, or the pinging link pauses too (and its return would
    // be refused, as the listener keeps the latest game only).
    ListenerLimits limits;
    limits.link.silence = 5s;
    limits.link.ping = 1h;
    Host host(limits);
    LinkLimits pinging;
    pinging.ping = 100ms;
    auto [chatty, chattyEnd] = admit(host, "127.0.0.1", pinging);
    ASSERT_NE(chattyEnd, nullptr);
    LinkLimits mute;
    mute.ping = 1h;
    mute.retryFast = 50ms;
    auto [silent, silentEnd] = admit(host, "::1", mute);
    ASSERT_NE(silentEnd, nullptr);
    Events& silentEvents = *host.events.back();

    // The host gives up on the silent connection; the guest finds it closed and returns.
    ASSERT_TRUE(waitFor([&] { return silentEvents.pauses >= 1 && silentEvents.resumes >= 1; }));
    EXPECT_EQ(silentEvents.pauseFault, Fault::Lost);
    ASSERT_TRUE(waitFor([&] { return silent->events.resumes >= 1; }));
    EXPECT_EQ(silentEvents.ends, 0);
    EXPECT_EQ(silent->events.ends, 0);
    // Pings kept the other link up all the while, and still do after twice the silence.
    const quint32 pings = chattyEnd->session()->received();
    EXPECT_GT(pings, 5u);
    ASSERT_TRUE(waitFor([&] { return chattyEnd->session()->received() > pings + 30; }));
    EXPECT_EQ(host.events.front()->pauses, 0);
    EXPECT_EQ(chatty->events.pauses, 0);
}

LinkLimits returningQuickly() {
    LinkLimits limits;
    limits.retryFast = 20ms;
    limits.retryFastFor = 500ms;
    limits.retrySlow = 100ms;
    limits.burst = 100'000;
    limits.perSecond = 100'000;
    return limits;
}

// A host with a proxy before it, a guest admitted through the proxy, and the host's end of it and
// what that end reported; the host busy with the game, as the table makes it.
struct ThroughProxy {
    explicit ThroughProxy(const LinkLimits& guestLimits = returningQuickly())
        : host(std::make_unique<Host>(hostLimits())), proxy(host->listener.port()),
          guest(std::make_unique<Guest>(proxy.address(), kCode, guestLimits)) {
        EXPECT_TRUE(waitFor([&] { return guest->events.admitted && !host->links.empty(); }));
        host->listener.setBusy(true);
        if (!host->links.empty()) {
            hostEnd = host->links.back();
            hostEvents = host->events.back().get();
        }
    }
    static ListenerLimits hostLimits() {
        ListenerLimits limits;
        limits.link = returningQuickly();
        return limits;
    }

    std::unique_ptr<Host> host;
    Proxy proxy;
    std::unique_ptr<Guest> guest;
    Link* hostEnd = nullptr;
    Events* hostEvents = nullptr;
};

// The ticks' values in the order they came.
std::vector<int> ticks(const Events& events) {
    std::vector<int> values;
    for (const Message& m : events.messages) {
        values.push_back(m.value);
    }
    return values;
}

TEST(Link, ResumesWhereItWasAfterCutsInTheMiddleOfAStream) {
    ThroughProxy t;
    ASSERT_NE(t.hostEnd, nullptr);
    auto& [host, proxy, guest, hostEnd, events] = t;
    Events& hostEvents = *events;

    std::vector<int> sent;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 50; ++i) {
            const int value = (round * 50 + i) % 12;
            sent.push_back(value);
            guest->link->send(Message::tick(quint8(value)));
            hostEnd->send(Message::tick(quint8(value)));
        }
        // A cut after none, some or all of this round's have reached the host; the rest are on
        // their way, in the proxy or in the sockets.
        const std::size_t arrived = std::size_t(round * 50 + round * 10);
        ASSERT_TRUE(waitFor([&] { return hostEvents.messages.size() >= arrived; }));
        const int connections = proxy.connections();
        proxy.cut();
        // Both notice and the guest comes back on a new connection.
        ASSERT_TRUE(waitFor([&] {
            return proxy.connections() > connections && !guest->link->isPaused() &&
                   !hostEnd->isPaused();
        })) << "round "
            << round;
    }
    ASSERT_TRUE(waitFor([&] {
        return hostEvents.messages.size() >= sent.size() &&
               guest->events.messages.size() >= sent.size();
    }));
    EXPECT_EQ(ticks(hostEvents), sent);
    EXPECT_EQ(ticks(guest->events), sent);
    EXPECT_EQ(hostEvents.ends, 0);
    EXPECT_EQ(guest->events.ends, 0);
    EXPECT_GE(guest->events.resumes, 6);
    EXPECT_EQ(guest->events.resumes, guest->events.pauses);
}

TEST(Link, AReturnReplacesAConnectionTheHostStillThinksAlive) {
    ThroughProxy t;
    ASSERT_NE(t.hostEnd, nullptr);
    auto& [host, proxy, guest, hostEnd, events] = t;
    Events& hostEvents = *events;

    proxy.cutGuestSide();
    ASSERT_TRUE(waitFor([&] { return guest->events.resumes == 1 && hostEvents.resumes == 1; }));
    EXPECT_EQ(hostEvents.pauses, 0) << "the host never saw its connection drop";
    guest->link->send(Message::tick(4));
    hostEnd->send(Message::tick(5));
    ASSERT_TRUE(waitFor(
        [&] { return hostEvents.messages.size() == 1 && guest->events.messages.size() == 1; }));
    EXPECT_EQ(hostEvents.messages[0].value, 4);
    EXPECT_EQ(guest->events.messages[0].value, 5);
}

// The host's end over pipes, as the listener is over TCP for one game: each new stream gets a
// link with the host's handshake, the admitted one is the game, and a return is handed to it.
struct PipeHost {
    void accept(net::Stream* stream) {
        auto* link =
            new Link(stream,
                     std::make_unique<net::HostHandshake>(
                         secrets, door, stream->peerAddress(), QByteArray(),
                         [this](QByteArrayView) { return game ? game->session() : nullptr; }),
                     returningQuickly(), &links);
        QObject::connect(link, &Link::admitted, &links, [this, link] {
            game = link;
            events = std::make_unique<Events>(link);
        });
        QObject::connect(link, &Link::returned, &links, [this, link](quint32 theirReceived) {
            net::Stream* returning = link->releaseStream();
            link->deleteLater();
            game->resumeOn(returning, theirReceived);
        });
    }

    net::HostSecrets secrets = net::HostSecrets::make(kCode);
    net::Door door{5, 1min};
    QObject links;
    QPointer<Link> game;
    std::unique_ptr<Events> events;
};

// The link needs no TCP, only an ordered, reliable stream: admission, messages both ways, a
// failed connection and the guest's return on a new stream, and the goodbye, over pipes.
TEST(Link, RunsOverAnyStream) {
    PipeHost host;
    std::vector<QPointer<PipeEnd>> connections;
    Link guest(
        [&]() -> net::Stream* {
            auto [guestEnd, hostEnd] = PipeEnd::pair();
            connections.push_back(guestEnd);
            host.accept(hostEnd);
            return guestEnd;
        },
        kCode, returningQuickly());
    Events guestEvents(&guest);
    ASSERT_TRUE(waitFor([&] { return guestEvents.admitted && host.events != nullptr; }));
    Events& hostEvents = *host.events;
    EXPECT_EQ(guest.gameId(), host.game->gameId());
    EXPECT_EQ(host.game->peerAddress(), QHostAddress(QHostAddress::LocalHost));

    guest.send(Message::withName(QStringLiteral("Гость")));
    host.game->send(Message::tick(5));
    ASSERT_TRUE(waitFor(
        [&] { return hostEvents.messages.size() == 1 && guestEvents.messages.size() == 1; }));
    EXPECT_EQ(hostEvents.messages[0].name, QStringLiteral("Гость"));
    EXPECT_EQ(guestEvents.messages[0].value, 5);

    // Lost with the connection, and sent again on the new one.
    connections.back()->fail();
    host.game->send(Message::tick(3));
    ASSERT_TRUE(waitFor([&] { return guestEvents.resumes == 1 && hostEvents.resumes == 1; }));
    EXPECT_EQ(connections.size(), 2u);
    guest.send(Message::tick(4));
    ASSERT_TRUE(waitFor(
        [&] { return hostEvents.messages.size() == 2 && guestEvents.messages.size() == 2; }));
    EXPECT_EQ(guestEvents.messages[1].value, 3);
    EXPECT_EQ(hostEvents.messages[1].value, 4);

    guest.leave();
    ASSERT_TRUE(waitFor([&] { return hostEvents.ends == 1; }));
    EXPECT_EQ(hostEvents.fault, Fault::Left);
    EXPECT_TRUE(hostEvents.byPeer);
    EXPECT_EQ(guestEvents.pauses, 1);
    EXPECT_EQ(hostEvents.pauses, 1);
}

// A stranger's return: the code known, the session's key not.
Fault strangerReturns(quint16 port, const QByteArray& gameId) {
    const net::Session forged(net::Side::Guest, net::deriveKey("K7M4QX9TR", gameId), gameId,
                              net::secureRandom(32), net::secureRandom(32));
    net::GuestResume resume(forged);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(20000));
    socket.write(net::frame(resume.opening()));
    net::FrameReader reader;
    for (;;) {
        if (!waitFor([&] { return socket.bytesAvailable() > 0; })) {
            return Fault::NoAnswer;
        }
        reader.add(socket.read(reader.wanted()));
        if (!reader.ready()) {
            continue;
        }
        const Step step = resume.take(reader.take());
        if (step.fault != Fault::None || step.resumed) {
            return step.fault;
        }
        socket.write(net::frame(step.reply));
    }
}

TEST(Link, AStrangerWithTheCodeCannotTakeOverAPausedGame) {
    ThroughProxy t;
    ASSERT_NE(t.hostEnd, nullptr);
    auto& [host, proxy, guest, hostEnd, events] = t;
    Events& hostEvents = *events;
    hostEnd->send(Message::tick(1));
    ASSERT_TRUE(waitFor([&] { return guest->events.messages.size() == 1; }));

    proxy.setDown(true);
    ASSERT_TRUE(waitFor([&] { return hostEnd->isPaused() && guest->link->isPaused(); }));
    // A new admission with the code, and a return with a key made from the code.
    Guest admission("127.0.0.1", kCode);
    ASSERT_TRUE(waitFor([&] { return admission.events.ends == 1; }));
    EXPECT_EQ(admission.events.fault, Fault::Busy);
    EXPECT_EQ(strangerReturns(host->listener.port(), hostEnd->gameId()), Fault::ResumeUnproven);
    EXPECT_TRUE(hostEnd->isPaused());
    EXPECT_EQ(hostEvents.ends, 0);
    EXPECT_EQ(hostEvents.resumes, 0);

    proxy.setDown(false);
    ASSERT_TRUE(waitFor([&] { return hostEvents.resumes == 1 && guest->events.resumes == 1; }));
    hostEnd->send(Message::tick(2));
    ASSERT_TRUE(waitFor([&] { return guest->events.messages.size() == 2; }));
    EXPECT_EQ(guest->events.messages[1].value, 2);
}

TEST(Link, AReturningGuestStopsAtItsLimitOrAtAClosedGame) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the host closed the game" : "the host is gone");
        LinkLimits giving = returningQuickly();
        giving.resumeFor = 1500ms;
        ThroughProxy t(giving);
        ASSERT_NE(t.hostEnd, nullptr);
        auto& [host, proxy, guest, hostEnd, events] = t;
        proxy.setDown(true);
        ASSERT_TRUE(waitFor([&] { return hostEnd->isPaused() && guest->link->isPaused(); }));
        QElapsedTimer clock;
        clock.start();
        if (closed) {
            hostEnd->end(Fault::Abandoned);
        } else {
            host.reset();
        }
        proxy.setDown(false);
        ASSERT_TRUE(waitFor([&] { return guest->events.ends == 1; }));
        EXPECT_EQ(guest->events.fault, closed ? Fault::GameClosed : Fault::Lost);
        EXPECT_EQ(guest->events.byPeer, closed);
        if (!closed) {
            EXPECT_GE(clock.elapsed(), 1000) << "tried again until its limit";
        }
    }
}

TEST(Link, EndsAFloodOfMessages) {
    ListenerLimits limits;
    limits.link.burst = 8;
    limits.link.perSecond = 4;
    Host host(limits);
    auto [guest, hostEnd] = admit(host);
    ASSERT_NE(hostEnd, nullptr);
    for (int i = 0; i < 40; ++i) {
        guest->link->send(Message::tick(1));
    }
    ASSERT_TRUE(waitFor([&] { return guest->events.ends == 1; }));
    EXPECT_EQ(guest->events.fault, Fault::Flood);
    EXPECT_TRUE(guest->events.byPeer);
    EXPECT_EQ(host.events.back()->fault, Fault::Flood);
    EXPECT_LE(host.events.back()->messages.size(), 8u);
}

TEST(Link, BoundsWhatThePeerLeavesUnacknowledged) {
    ListenerLimits limits;
    limits.link.ping = 1h;
    Host host(limits);
    LinkLimits guestLimits;
    guestLimits.maxUnacknowledged = 5;
    auto [guest, hostEnd] = admit(host, "127.0.0.1", guestLimits);
    ASSERT_NE(hostEnd, nullptr);
    for (int i = 0; i < 6; ++i) {
        guest->link->send(Message::tick(quint8(i)));
    }
    EXPECT_EQ(guest->events.fault, Fault::Unacknowledged);
    ASSERT_TRUE(waitFor([&] { return host.events.back()->ends == 1; }));
    EXPECT_EQ(host.events.back()->messages.size(), 5u);
    EXPECT_EQ(host.events.back()->fault, Fault::Unacknowledged);
    EXPECT_TRUE(host.events.back()->byPeer);
}

// A server of our own that accepts and then does `answer` to each connection.
struct FakeHost {
    explicit FakeHost(std::function<void(QTcpSocket*)> answer) {
        EXPECT_TRUE(server.listen(QHostAddress::Any, net::kDefaultPort));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, answer] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                answer(socket);
            }
        });
    }
    QTcpServer server;
};

Fault connectionFault(const QString& address, const LinkLimits& limits = LinkLimits()) {
    Guest guest(address, kCode, limits);
    EXPECT_TRUE(waitFor([&] { return guest.events.ends == 1; })) << address.toStdString();
    EXPECT_FALSE(guest.events.admitted);
    return guest.events.fault;
}

TEST(Link, ConnectingEndsWithAFaultOfItsOwnAndNeverHangs) {
    EXPECT_EQ(connectionFault("127.0.0.1"), Fault::ConnectionRefused);
    EXPECT_EQ(connectionFault("no-such-host.invalid"), Fault::HostNotFound);
    LinkLimits shortened;
    shortened.handshake = 500ms;
    {
        FakeHost mute([](QTcpSocket*) {});
        EXPECT_EQ(connectionFault("127.0.0.1", shortened), Fault::HandshakeTimeout);
    }
    {
        FakeHost closing([](QTcpSocket* socket) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->abort(); });
        });
        EXPECT_EQ(connectionFault("127.0.0.1"), Fault::Closed);
    }
    {
        FakeHost talking([](QTcpSocket* socket) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket] { socket->write(QByteArray("\x00\x05hello", 7)); });
        });
        EXPECT_EQ(connectionFault("127.0.0.1"), Fault::NotOurGame);
    }
}

// A host whose queue of connections is full drops the next one's SYN: nothing ever answers.
TEST(Link, ConnectingToAHostThatNeverAnswersTimesOut) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(net::kDefaultPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int reuse = 1;
    ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 0), 0);
    // Fill the queue: these are never accepted.
    std::vector<int> queued;
    for (int i = 0; i < 2; ++i) {
        queued.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(queued.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    LinkLimits shortened;
    shortened.connect = 1000ms;
    EXPECT_EQ(connectionFault("127.0.0.1", shortened), Fault::NoAnswer);
    for (const int fd : queued) {
        ::close(fd);
    }
    ::close(server);
}

TEST(Link, TheListenerTakesTheNextFreePort) {
    // Another program on the default port, on IPv4 only.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::AnyIPv4, net::kDefaultPort));
    {
        Listener listener(kCode);
        EXPECT_EQ(listener.listen(), Fault::None);
        EXPECT_EQ(listener.port(), net::kDefaultPort + 1);
    }
    std::vector<std::unique_ptr<QTcpServer>> others;
    for (int port = net::kDefaultPort + 1; port < net::kDefaultPort + net::kPortsToTry; ++port) {
        others.push_back(std::make_unique<QTcpServer>());
        ASSERT_TRUE(others.back()->listen(QHostAddress::Any, quint16(port)));
    }
    Listener listener(kCode);
    EXPECT_EQ(listener.listen(), Fault::PortInUse);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
