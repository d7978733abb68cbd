// The real network layer in a process of its own, for the hostile tests (hostile_test.py). It
// prints one line per event on stdout:
//   listening PORT | refused ADDRESS FAULT | admitted ADDRESS | received TYPE VALUE | ended FAULT
//   by | paused FAULT | resumed ADDRESS
// (FAULT as the number of net::Fault, `by` "peer" or "here").
//
//   net_test_peer host CODE [--first-message-ms N] [--handshake-ms N] [--silence-ms N]
//                           [--ping-ms N] [--block-ms N]
//       hosts with CODE; echoes every message it receives; busy while a guest plays
//   net_test_peer guest ADDRESS CODE
//       joins, sends its name, and prints what comes until the link ends
#include "net/Address.h"
#include "net/Link.h"
#include "net/Listener.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString number(net::Fault fault) {
    return QString::number(int(fault));
}

void report(net::Link* link) {
    QObject::connect(link, &net::Link::received, link, [](const net::Message& m) {
        say(QStringLiteral("received %1 %2").arg(int(m.type)).arg(m.value));
    });
    QObject::connect(link, &net::Link::ended, link, [link](net::Fault fault, bool byPeer) {
        say(QStringLiteral("ended %1 %2").arg(number(fault), byPeer ? "peer" : "here"));
        link->deleteLater();
    });
    QObject::connect(link, &net::Link::paused, link,
                     [](net::Fault fault) { say(QStringLiteral("paused %1").arg(number(fault))); });
    QObject::connect(link, &net::Link::resumed, link, [link] {
        say(QStringLiteral("resumed %1").arg(link->peerAddress().toString()));
    });
}

int host(const net::InviteCode& code, const std::map<QString, int>& options) {
    using std::chrono::milliseconds;
    net::ListenerLimits limits;
    const auto option = [&options](const char* name, milliseconds fallback) {
        const auto found = options.find(QString::fromLatin1(name));
        return found == options.end() ? fallback : milliseconds(found->second);
    };
    limits.link.firstMessage = option("--first-message-ms", limits.link.firstMessage);
    limits.link.handshake = option("--handshake-ms", limits.link.handshake);
    limits.link.silence = option("--silence-ms", limits.link.silence);
    limits.link.ping = option("--ping-ms", limits.link.ping);
    limits.block = option("--block-ms", limits.block);

    net::Listener listener(code, limits);
    QObject::connect(&listener, &net::Listener::refused, [](const QHostAddress& a, net::Fault f) {
        say(QStringLiteral("refused %1 %2").arg(a.toString(), number(f)));
    });
    QObject::connect(&listener, &net::Listener::admitted, [&listener](net::Link* link) {
        say(QStringLiteral("admitted %1").arg(link->peerAddress().toString()));
        listener.setBusy(true);
        report(link);
        QObject::connect(link, &net::Link::received, link,
                         [link](const net::Message& m) { link->send(m); });
        QObject::connect(link, &net::Link::ended, &listener,
                         [&listener] { listener.setBusy(false); });
    });
    if (const net::Fault fault = listener.listen(); fault != net::Fault::None) {
        say(QStringLiteral("failed %1").arg(number(fault)));
        return 1;
    }
    say(QStringLiteral("listening %1").arg(listener.port()));
    return QCoreApplication::exec();
}

int guest(const net::HostPort& address, const net::InviteCode& code) {
    auto* link = new net::Link(address, code);
    report(link);
    QObject::connect(link, &net::Link::admitted, link, [link] {
        say(QStringLiteral("admitted %1").arg(link->peerAddress().toString()));
        link->send(net::Message::withName(QStringLiteral("Гость")));
    });
    QObject::connect(link, &net::Link::ended, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("host")) {
        std::map<QString, int> options;
        for (int i = 3; i + 1 < args.size(); i += 2) {
            options[args[i]] = args[i + 1].toInt();
        }
        if (const auto code = net::InviteCode::parse(args[2])) {
            return host(*code, options);
        }
    } else if (args.size() == 4 && args[1] == QLatin1String("guest")) {
        const auto address = net::parseAddress(args[2]);
        const auto code = net::InviteCode::parse(args[3]);
        if (address && code) {
            return guest(*address, *code);
        }
    }
    std::fprintf(stderr,
                 "usage: net_test_peer host CODE [--OPTION-ms N]... | guest ADDRESS CODE\n");
    return 2;
}
