// An action's delay from one program to the other over loopback, the dice exchange of a throw
// included. Two processes (this program starts the guest as its child) play whole games over a
// real link, Мастер on both sides, each on a table without animation: a throw lands as soon as
// its faces are agreed. Each notes by CLOCK_MONOTONIC, which both processes share, when its model
// takes an action, and when an action of the other side can be performed on its table: a return
// or a tick when its match hands it over, a throw once its faces are agreed here. Prints Markdown
// table rows: the median and the 99th percentile, for all actions and for each kind.
//
// The games are played at the speed of the machine, far faster than people play, so the link's
// rate limit is raised. It listens on the default port: run it inside a namespace of its own,
//   scripts/netns.sh build/release/bench/net/zorviki_matchbench [games (5)]
#include "../strategy/QuietGame.h"

#include "net/Address.h"
#include "net/Link.h"
#include "net/Listener.h"
#include "net/Match.h"

#include "game/ComputerPlayer.h"
#include "game/DieSource.h"
#include "game/Game.h"
#include "game/Moves.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

qint64 now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

const char* kindName(game::Move::Kind kind) {
    switch (kind) {
    case game::Move::Kind::throwDice:
        return "throw";
    case game::Move::Kind::returnDie:
        return "return";
    case game::Move::Kind::tick:
        return "tick";
    }
    return "?";
}

net::LinkLimits machineSpeed() {
    net::LinkLimits limits;
    limits.burst = 1 << 20;
    limits.perSecond = 1 << 20;
    return limits;
}

// One program of the pair: its game, its match, Мастер choosing its actions, and the times.
class Side : public QObject, public net::Match::Table {
public:
    explicit Side(int games) : game_(view_, std::make_unique<game::RandomDice>()), games_(games) {
        game_.formCreate();
        game_.formShow();
        game_.chooseSpeed(0);
    }

    void join(net::Link* link) {
        match_ = std::make_unique<net::Match>(game_, *this, link, QStringLiteral("Мастер"));
        // After the match's own slot: the message is taken, and the table may go on.
        connect(link, &net::Link::received, this, &Side::step);
        connect(match_.get(), &net::Match::started, this, [this] { begin(false); });
        connect(match_.get(), &net::Match::asked, this,
                [this](net::Message::Kind kind) { match_->answer(kind, true); });
        connect(match_.get(), &net::Match::agreed, this,
                [this](net::Message::Kind kind) { begin(kind == net::Message::PlayAgain); });
        connect(match_.get(), &net::Match::ended, this, [this](net::Fault fault) {
            ok_ = fault == net::Fault::Left;
            if (!ok_) {
                std::fprintf(stderr, "the link ended: fault %d\n", static_cast<int>(fault));
            }
            QCoreApplication::exit(ok_ ? 0 : 1);
        });
    }

    // "act|seen N kind ns": the Nth action of this side, or of the other side.
    QStringList lines() const { return lines_; }
    bool ok() const { return ok_; }

    // net::Match::Table
    bool atRest() const override { return !game_.throwerRunning() && !game_.novoRunning(); }
    void perform(const game::Move& move) override {
        switch (move.kind) {
        case game::Move::Kind::throwDice:
            game_.beakerClick();
            settle();
            landing_ = true;
            landed();
            break;
        case game::Move::Kind::returnDie:
            note("seen", seen_++, move.kind);
            game_.diceClick(move.die);
            break;
        case game::Move::Kind::tick:
            note("seen", seen_++, move.kind);
            game_.setTicked(move.player, move.category, true);
            break;
        }
        // Our turn may have come: acted on outside the match's hand-over.
        QTimer::singleShot(0, this, &Side::step);
    }

private:
    void begin(bool again) {
        again ? game_.playAgainReset() : game_.newGameReset();
        const QString& peer = match_->peerName();
        const bool host = match_->localPlayer() == 1;
        game_.confirmNames((host ? match_->localName() : peer).toStdString(),
                           (host ? peer : match_->localName()).toStdString());
        match_->beginGame();
        player_.forget();
        step();
    }

    // The table without animation: the cup's frames at once, up to the faces it may wait for.
    void settle() {
        constexpr int kCupFrames = 16;
        for (int frame = 0; frame < kCupFrames && game_.throwerRunning(); ++frame) {
            game_.throwerTick();
        }
        while (game_.novoRunning()) {
            game_.novoTick();
        }
    }

    void step() {
        if (!match_ || !match_->live()) {
            return;
        }
        settle();
        landed();
        match_->tableSettled();
        if (!atRest() || game_.currentPlayer() != match_->localPlayer() ||
            match_->asking() != net::Message::Kind{}) {
            return;
        }
        if (game_.gameOver()) {
            // The host asks for the next game, or says goodbye after the last.
            if (match_->localPlayer() == 1 && ++played_ < games_) {
                match_->ask(net::Message::PlayAgain);
            } else if (match_->localPlayer() == 1) {
                match_->leave();
            }
            return;
        }
        act(player_.next(game_));
    }

    // The other side's throw has its faces.
    void landed() {
        if (landing_ && !game_.throwerRunning()) {
            landing_ = false;
            note("seen", seen_++, game::Move::Kind::throwDice);
        }
    }

    void act(const std::optional<game::Move>& action) {
        const qint64 t = now();
        bool taken = false;
        game::Move::Kind kind = game::Move::Kind::throwDice;
        if (action) {
            kind = action->kind;
            switch (action->kind) {
            case game::Move::Kind::throwDice:
                taken = game_.beakerClick();
                break;
            case game::Move::Kind::returnDie:
                game_.diceClick(action->die);
                taken = !game_.dieVisible(action->die);
                break;
            case game::Move::Kind::tick:
                game_.setTicked(game_.currentPlayer(), action->category, true);
                taken = game_.entry(match_->localPlayer(), action->category).ticked;
                player_.forget();
                break;
            }
        }
        if (taken) {
            lines_ << QStringLiteral("act %1 %2 %3").arg(acted_++).arg(kindName(kind)).arg(t);
        }
        QTimer::singleShot(0, this, &Side::step);
    }

    void note(const char* what, int n, game::Move::Kind kind) {
        lines_ << QStringLiteral("%1 %2 %3 %4").arg(what).arg(n).arg(kindName(kind)).arg(now());
    }

    QuietView view_;
    game::Game game_;
    game::ComputerPlayer player_{game::Level::master, 1};
    std::unique_ptr<net::Match> match_;
    int games_;
    int played_ = 0;
    int acted_ = 0;
    int seen_ = 0;
    bool landing_ = false; // a throw of the other side waits for its faces
    bool ok_ = false;
    QStringList lines_;
};

struct Note {
    QString kind;
    qint64 ns = 0;
};

// The notes of one kind ("act" or "seen") by their number.
std::map<int, Note> notes(const QStringList& lines, const QString& what) {
    std::map<int, Note> out;
    for (const QString& line : lines) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() == 4 && w[0] == what) {
            out[w[1].toInt()] = {w[2], w[3].toLongLong()};
        }
    }
    return out;
}

// Each action's delay in milliseconds, by kind; false when the two sides disagree on the actions.
bool delays(const QStringList& actor, const QStringList& other,
            std::map<QString, std::vector<double>>& out) {
    const auto acts = notes(actor, QStringLiteral("act"));
    const auto seen = notes(other, QStringLiteral("seen"));
    if (acts.size() != seen.size()) {
        std::fprintf(stderr, "%zu actions taken, %zu seen\n", acts.size(), seen.size());
        return false;
    }
    for (const auto& [n, act] : acts) {
        const auto s = seen.find(n);
        if (s == seen.end() || s->second.kind != act.kind) {
            std::fprintf(stderr, "action %d: %s, seen otherwise\n", n, qPrintable(act.kind));
            return false;
        }
        const double ms = static_cast<double>(s->second.ns - act.ns) / 1e6;
        out[act.kind].push_back(ms);
        out[QStringLiteral("all")].push_back(ms);
    }
    return true;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

int guest(quint16 port, const QString& code) {
    Side side(0);
    auto* link = new net::Link(net::HostPort{QStringLiteral("127.0.0.1"), port},
                               *net::InviteCode::parse(code), machineSpeed());
    QObject::connect(link, &net::Link::admitted, &side, [&side, link] { side.join(link); });
    QObject::connect(link, &net::Link::ended, &side, [link](net::Fault fault) {
        if (!link->isAdmitted()) {
            std::fprintf(stderr, "not admitted: fault %d\n", static_cast<int>(fault));
            QCoreApplication::exit(1);
        }
    });
    const int status = QCoreApplication::exec();
    QTextStream out(stdout);
    for (const QString& line : side.lines()) {
        out << line << '\n';
    }
    return status;
}

int host(int games) {
    net::ListenerLimits limits;
    limits.link = machineSpeed();
    const net::InviteCode code = net::InviteCode::make();
    net::Listener listener(code, limits);
    if (listener.listen() != net::Fault::None) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    Side side(games);
    QObject::connect(&listener, &net::Listener::admitted, &side,
                     [&side](net::Link* link) { side.join(link); });
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("guest"), QString::number(listener.port()), code.text()});
    const int status = QCoreApplication::exec();
    child.waitForFinished(60'000);
    if (status != 0 || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "the games did not end well\n");
        return 1;
    }
    const QStringList theirs =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    std::map<QString, std::vector<double>> ms;
    if (!delays(side.lines(), theirs, ms) || !delays(theirs, side.lines(), ms)) {
        return 1;
    }
    for (const char* kind : {"all", "throw", "return", "tick"}) {
        const std::vector<double>& v = ms[QString::fromLatin1(kind)];
        std::printf("| An action's delay to the other program over loopback, %s (%zu in %d "
                    "games): median, 99th percentile | %.2f ms, %.2f ms |\n",
                    kind, v.size(), games, percentile(v, 0.5), percentile(v, 0.99));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("guest")) {
        return guest(static_cast<quint16>(args[2].toUInt()), args[3]);
    }
    return host(args.size() > 1 ? args[1].toInt() : 5);
}
