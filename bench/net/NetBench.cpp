// The network layer's figures, printed as Markdown table rows:
// - the key derivation (PBKDF2 with kKeyIterations), median of several;
// - a message's round trip over loopback between two links in this process: the guest sends, the
//   host's link answers at once; median and 99th percentile.
// It listens on the default port: run it inside a namespace of its own,
//   scripts/netns.sh build/release/bench/net/zorviki_netbench [round trips (2000)]
#include "net/Crypto.h"
#include "net/Link.h"
#include "net/Listener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// This thread's processor time: what the derivation costs, whatever else the machine runs.
double processorMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int trips = argc > 1 ? std::atoi(argv[1]) : 2000;

    std::vector<double> derivations;
    std::vector<double> processor;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double start = processorMilliseconds();
        net::deriveKey("K7M4QX9TR", net::secureRandom(net::kGameIdSize));
        processor.push_back(processorMilliseconds() - start);
        derivations.push_back(milliseconds(clock));
    }
    std::printf("| Key derivation, %d iterations (median of 11): by the clock | %.1f ms |\n",
                net::kKeyIterations, percentile(derivations, 0.5));
    std::printf("| Key derivation: processor time | %.1f ms |\n", percentile(processor, 0.5));

    // No rate limit: the trips follow each other as fast as the links go.
    net::ListenerLimits limits;
    limits.link.burst = 1 << 30;
    limits.link.perSecond = 1 << 30;
    const net::InviteCode code = net::InviteCode::make();
    net::Listener listener(code, limits);
    if (listener.listen() != net::Fault::None) {
        std::fprintf(stderr, "cannot listen on %d\n", net::kDefaultPort);
        return 1;
    }
    QObject::connect(&listener, &net::Listener::admitted, [](net::Link* link) {
        QObject::connect(link, &net::Link::received, link,
                         [link](const net::Message& m) { link->send(m); });
    });

    net::Link guest(net::HostPort{QStringLiteral("127.0.0.1"), listener.port()}, code, limits.link);
    std::vector<double> rounds;
    QElapsedTimer clock;
    const auto sendOne = [&] {
        clock.start();
        guest.send(net::Message::tick(3));
    };
    QObject::connect(&guest, &net::Link::admitted, sendOne);
    QObject::connect(&guest, &net::Link::received, [&] {
        rounds.push_back(milliseconds(clock));
        if (static_cast<int>(rounds.size()) == trips) {
            app.quit();
        } else {
            sendOne();
        }
    });
    QObject::connect(&guest, &net::Link::ended, [&](net::Fault fault) {
        std::fprintf(stderr, "the link ended: %d\n", int(fault));
        app.exit(1);
    });
    QTimer::singleShot(120'000, &app, [&] { app.exit(1); });
    if (app.exec() != 0) {
        return 1;
    }
    std::printf("| Round trip over loopback, %d messages: median | %.3f ms |\n", trips,
                percentile(rounds, 0.5));
    std::printf("| Round trip over loopback: 99th percentile | %.3f ms |\n",
                percentile(rounds, 0.99));
    return 0;
}
