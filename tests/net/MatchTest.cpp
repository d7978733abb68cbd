// Two games over a real link on loopback (inside a network namespace of their own, see
// scripts/netns.sh): whole games played by both sides, the questions both must agree on, and a
// raw peer that breaks the rules, each fault named and the local game kept as it was.
#include "Computer.h"

#include "net/AgreedDice.h"
#include "net/Crypto.h"
#include "net/FairDice.h"
#include "net/Link.h"
#include "net/Listener.h"
#include "net/Match.h"

#include "Proxy.h"

#include "game/DieSource.h"
#include "game/Game.h"
#include "game/Moves.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using net::Fault;
using net::Message;

const net::InviteCode kCode = *net::InviteCode::parse(u"K7M-4QX-9TR");

template <class Condition> bool waitFor(Condition condition) {
    // Whole games, on a loaded machine, with both sides and the sanitizers in one process.
    return QTest::qWaitFor(condition, 60000);
}

// Generous: both sides here play as fast as the event loop turns.
net::LinkLimits fastLimits() {
    net::LinkLimits limits;
    limits.burst = 100'000;
    limits.perSecond = 100'000;
    return limits;
}

// A host and a guest, admitted, with their matches started; the guest through a proxy if asked.
struct Pair {
    explicit Pair(bool throughProxy = false, const net::MatchLimits& limits = net::MatchLimits())
        : listener(kCode, listenerLimits()) {
        QObject::connect(&listener, &net::Listener::admitted, [this, limits](net::Link* link) {
            listener.setBusy(true);
            host.join(link, limits);
        });
        EXPECT_EQ(listener.listen(), Fault::None);
        QString address = QStringLiteral("127.0.0.1");
        if (throughProxy) {
            proxy = std::make_unique<Proxy>(listener.port());
            address = proxy->address();
        }
        net::LinkLimits returning = fastLimits();
        returning.retryFast = 20ms;
        guestLink = new net::Link(*net::parseAddress(address), kCode, returning);
        QObject::connect(guestLink, &net::Link::admitted,
                         [this, limits] { guest.join(guestLink, limits); });
        EXPECT_TRUE(waitFor([this] { return host.games == 1 && guest.games == 1; }));
    }
    static net::ListenerLimits listenerLimits() {
        net::ListenerLimits limits;
        limits.link = fastLimits();
        return limits;
    }
    // Lets both play until `done`.
    bool playUntil(const std::function<bool()>& done) {
        return waitFor([&] {
            if (done()) {
                return true;
            }
            host.step();
            guest.step();
            return false;
        });
    }

    Computer host{"Анна"};
    Computer guest{"Борис"};
    net::Listener listener;
    std::unique_ptr<Proxy> proxy;
    net::Link* guestLink = nullptr;
};

// Every throw of the game, with the dice returned after it.
std::vector<std::pair<game::Dice, std::array<bool, 5>>> throwsOf(const game::GameRecord& record) {
    std::vector<std::pair<game::Dice, std::array<bool, 5>>> all;
    for (const auto& turn : record.turns()) {
        for (const auto& t : turn.throws) {
            all.emplace_back(t.dice, t.returned);
        }
    }
    return all;
}

TEST(Match, BothComputersPlayAWholeGameToTheSameEnd) {
    Pair pair;
    EXPECT_EQ(pair.host.game->playerName(2), "Борис");
    EXPECT_EQ(pair.guest.game->playerName(1), "Анна");
    ASSERT_TRUE(
        pair.playUntil([&] { return pair.host.game->gameOver() && pair.guest.game->gameOver(); }));
    EXPECT_EQ(game::stateImage(*pair.host.game), game::stateImage(*pair.guest.game));
    const auto& record = pair.host.game->record();
    EXPECT_EQ(record.finishedTurns(), 24);
    EXPECT_EQ(throwsOf(record), throwsOf(pair.guest.game->record()));
    // The dice came from the exchanges: the local generators, seeded alike, would give both
    // sides the same first throw every time.
    std::set<game::Dice> firstThrows;
    for (const auto& turn : record.turns()) {
        firstThrows.insert(turn.throws.front().dice);
    }
    EXPECT_GT(firstThrows.size(), 12u);
    EXPECT_EQ(pair.host.ends + pair.guest.ends, 0);
}

TEST(Match, QuestionsAreAgreedDeclinedOrCrossed) {
    Pair pair;
    ASSERT_TRUE(pair.playUntil([&] {
        return pair.host.game->record().finishedTurns() == 3 &&
               pair.guest.game->record().finishedTurns() == 3;
    }));

    // Declined: the game goes on as it was.
    pair.guest.answer = false;
    pair.host.match->ask(Message::NewGame);
    ASSERT_TRUE(waitFor([&] { return pair.host.declined == 1; }));
    EXPECT_EQ(pair.host.games, 1);
    EXPECT_EQ(pair.guest.games, 1);

    // Agreed: both start again, and the new game is played the same on both.
    pair.guest.answer = true;
    pair.host.match->ask(Message::NewGame);
    ASSERT_TRUE(waitFor([&] { return pair.host.games == 2 && pair.guest.games == 2; }));
    ASSERT_TRUE(pair.playUntil([&] {
        return pair.host.game->record().finishedTurns() == 2 &&
               pair.guest.game->record().finishedTurns() == 2;
    }));
    EXPECT_EQ(game::stateImage(*pair.host.game), game::stateImage(*pair.guest.game));

    // Both ask at once: each takes the other's question for a yes.
    pair.guest.answer.reset();
    pair.host.match->ask(Message::NewGame);
    pair.guest.match->ask(Message::NewGame);
    ASSERT_TRUE(waitFor([&] { return pair.host.games == 3 && pair.guest.games == 3; }));
    ASSERT_TRUE(pair.playUntil([&] {
        return pair.host.game->record().finishedTurns() == 2 &&
               pair.guest.game->record().finishedTurns() == 2;
    }));
    EXPECT_EQ(game::stateImage(*pair.host.game), game::stateImage(*pair.guest.game));
    EXPECT_EQ(pair.host.ends + pair.guest.ends, 0);
}

TEST(Match, AnotherGameAtTheEndIsAskedFor) {
    Pair pair;
    ASSERT_TRUE(
        pair.playUntil([&] { return pair.host.game->gameOver() && pair.guest.game->gameOver(); }));
    pair.host.answer = true;
    pair.guest.match->ask(Message::PlayAgain);
    ASSERT_TRUE(waitFor([&] { return pair.host.games == 2 && pair.guest.games == 2; }));
    EXPECT_FALSE(pair.host.game->gameOver());
    EXPECT_EQ(pair.guest.game->reviewedRecord().finishedTurns(), 24) << "the last game stays";
    ASSERT_TRUE(pair.playUntil([&] { return pair.guest.game->record().finishedTurns() == 4; }));
    EXPECT_EQ(pair.host.ends + pair.guest.ends, 0);
}

// A drop just before one message: both pause with nothing lost, the dice of a throw in progress
// are agreed once, and after the return the game plays on to the same end on both.
TEST(Match, ADroppedConnectionPausesTheGameAndItGoesOnToTheSameEnd) {
    const struct {
        const char* what;
        net::Type lost;
        bool fromGuest;
        int afterTurns;
    } drops[] = {
        {"the guest's commitment to the host's throw", net::Type::Commit, true, 0},
        {"the guest's reveal of its own throw, down past the reveal limit", net::Type::Reveal, true,
         1},
        {"the host's throw", net::Type::Throw, false, 2},
        {"between two turns", net::Type::Digest, false, 4},
        {"the guest's tick", net::Type::Tick, true, 5},
    };
    // Long enough for every reveal of the rest of the game on a loaded machine; the drop still
    // outlasts it.
    net::MatchLimits limits;
    limits.reveal = 2s;
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        Pair pair(true, limits);
        ASSERT_TRUE(pair.playUntil([&] {
            return pair.host.game->record().finishedTurns() == d.afterTurns &&
                   pair.guest.game->record().finishedTurns() == d.afterTurns;
        }));
        pair.proxy->cutAt(quint8(d.lost), d.fromGuest);
        ASSERT_TRUE(pair.playUntil([&] {
            return pair.proxy->down() && pair.host.match->isPaused() &&
                   pair.guest.match->isPaused();
        }));
        EXPECT_EQ(pair.host.pauses, 1);
        EXPECT_EQ(pair.guest.pauses, 1);
        // Nothing can be done while paused, and no reveal's time runs out.
        QElapsedTimer down;
        down.start();
        ASSERT_TRUE(pair.playUntil([&] { return down.elapsed() > 3 * limits.reveal.count() / 2; }));
        EXPECT_EQ(pair.host.ends + pair.guest.ends, 0);
        pair.proxy->setDown(false);
        ASSERT_TRUE(pair.playUntil([&] {
            return pair.host.game->gameOver() && pair.guest.game->gameOver();
        })) << "ends "
            << pair.host.ends << '+' << pair.guest.ends << ", faults " << int(pair.host.fault)
            << '/' << int(pair.guest.fault);
        EXPECT_EQ(game::stateImage(*pair.host.game), game::stateImage(*pair.guest.game));
        EXPECT_EQ(throwsOf(pair.host.game->record()), throwsOf(pair.guest.game->record()));
        EXPECT_EQ(pair.host.resumes, 1);
        EXPECT_EQ(pair.guest.resumes, 1);
        EXPECT_EQ(pair.host.ends + pair.guest.ends, 0);
    }
}

// Once a side has the other's reveal it alone knows the faces: it must reveal its own in time,
// connected or not. A drop that lasts, or returns that each drop again before the reveal gets
// through, end the game by forfeit once the limit with a dropped connection runs out.
TEST(Match, ADropAfterTheOtherSideRevealedDoesNotEscapeTheRevealLimit) {
    net::MatchLimits limits;
    limits.reveal = 2s;
    limits.revealPaused = 6s;
    limits.afterReturn = 100ms;
    for (const bool returns : {false, true}) {
        SCOPED_TRACE(returns ? "returns that drop again before the reveal" : "down for good");
        Pair pair(true, limits);
        // The guest's turn: the host reveals its share of the guest's first throw at once.
        ASSERT_TRUE(pair.playUntil([&] {
            return pair.host.game->record().finishedTurns() == 1 &&
                   pair.guest.game->record().finishedTurns() == 1;
        }));
        pair.proxy->cutAt(quint8(net::Type::Reveal), true);
        ASSERT_TRUE(pair.playUntil([&] { return pair.proxy->down() && pair.host.pauses == 1; }));
        ASSERT_TRUE(waitFor([&] {
            if (returns && pair.proxy->down() && pair.host.match->isPaused()) {
                pair.proxy->cutAt(quint8(net::Type::Reveal), true);
                pair.proxy->setDown(false);
            }
            return pair.host.ends == 1;
        }));
        EXPECT_EQ(pair.host.fault, Fault::NoReveal);
        EXPECT_FALSE(pair.host.faultByPeer);
        if (returns) {
            EXPECT_GE(pair.host.resumes, 1);
        } else {
            EXPECT_TRUE(pair.host.match->endedPaused());
            // Back, the guest hears the game is closed.
            pair.proxy->setDown(false);
            ASSERT_TRUE(waitFor([&] { return pair.guest.ends == 1; }));
            EXPECT_EQ(pair.guest.fault, Fault::GameClosed);
        }
        EXPECT_EQ(pair.host.game->record().finishedTurns(), 1);
    }
}

// ---- a peer that breaks the rules ----

// The host's end used raw: the test sends what it likes; the match under test is the guest's.
struct Raw {
    explicit Raw(bool rawIsHost = true) : listener(kCode, Pair::listenerLimits()) {
        EXPECT_EQ(listener.listen(), Fault::None);
        net::MatchLimits limits;
        limits.reveal = 2s; // a loaded machine's slow turn must not pass for a missing reveal
        if (rawIsHost) {
            QObject::connect(&listener, &net::Listener::admitted,
                             [this](net::Link* link) { take(link); });
            auto* link = new net::Link(*net::parseAddress(u"127.0.0.1"), kCode, fastLimits());
            QObject::connect(link, &net::Link::admitted,
                             [this, link, limits] { local.join(link, limits); });
        } else {
            QObject::connect(&listener, &net::Listener::admitted,
                             [this, limits](net::Link* link) { local.join(link, limits); });
            guestEnd =
                std::make_unique<net::Link>(*net::parseAddress(u"127.0.0.1"), kCode, fastLimits());
            net::Link* link = guestEnd.get();
            QObject::connect(link, &net::Link::admitted, [this, link] { take(link); });
        }
        EXPECT_TRUE(waitFor([this] { return raw != nullptr && local.match; }));
        raw->send(Message::withName(QStringLiteral("Плут")));
        EXPECT_TRUE(waitFor([this] { return local.games == 1; }));
    }

    void take(net::Link* link) {
        raw = link;
        QObject::connect(link, &net::Link::received,
                         [this](const Message& m) { received.push_back(m); });
        QObject::connect(link, &net::Link::ended, [this](Fault f, bool byPeer) {
            rawFault = f;
            rawByPeer = byPeer;
        });
    }

    // The raw side's share of a throw: its commitment, then, once the match has committed, its
    // reveal (or another nonce).
    void throwDice(quint8 mask, int throwNumber, bool honest = true) {
        net::ThrowContext context;
        context.gameId = raw->gameId();
        context.turn = 1;
        context.throwNumber = static_cast<quint8>(throwNumber);
        context.mask = mask;
        net::DiceExchange ours(context, raw->side(), record);
        raw->send(Message::throwing(mask, ours.commitment()));
        const std::size_t before = received.size();
        ASSERT_TRUE(waitFor([&] { return received.size() >= before + 2; }));
        ASSERT_EQ(received[before].type, net::Type::Commit);
        ASSERT_EQ(ours.takeCommitment(received[before].bytes), Fault::None);
        raw->send(Message::reveal(honest ? ours.nonce() : QByteArray(32, 'x')));
    }

    Computer local{"Честный"};
    net::Listener listener;
    std::unique_ptr<net::Link> guestEnd; // the raw side's link when it is the guest
    net::Link* raw = nullptr;
    net::CommitmentRecord record;
    std::vector<Message> received;
    Fault rawFault = Fault::None;
    bool rawByPeer = false;
};

struct Breach {
    const char* what;
    bool rawIsHost;
    std::function<void(Raw&)> script;
    Fault expected;
    int turnsKept = 0; // the legal turns played before the breach
};

TEST(Match, EveryBreachOfTheRulesEndsTheGameWithItsFaultAndKeepsTheRecord) {
    const std::vector<Breach> breaches = {
        {"a throw out of turn", false,
         [](Raw& r) { r.raw->send(Message::throwing(31, QByteArray(32, 'c'))); }, Fault::OutOfTurn},
        {"a return before any throw", true, [](Raw& r) { r.raw->send(Message::returning(1)); },
         Fault::DieNotOnTable},
        {"a tick before any throw", true, [](Raw& r) { r.raw->send(Message::tick(5)); },
         Fault::TickBeforeThrow},
        {"other dice than those in the cup", true, [](Raw& r) { r.throwDice(0b00011, 1); },
         Fault::OtherDice},
        {"a reveal that does not match", true, [](Raw& r) { r.throwDice(31, 1, false); },
         Fault::RevealMismatch},
        {"no reveal", true, [](Raw& r) { r.raw->send(Message::throwing(31, QByteArray(32, 'c'))); },
         Fault::NoReveal},
        // A side that would have other dice cannot start its throw's exchange afresh.
        {"a throw committed afresh before its reveal", true,
         [](Raw& r) {
             r.raw->send(Message::throwing(31, net::secureRandom(32)));
             r.raw->send(Message::throwing(31, net::secureRandom(32)));
         },
         Fault::DiceOutOfOrder},
        {"a second commitment to the other side's throw", false,
         [](Raw& r) {
             ASSERT_TRUE(r.local.game->beakerClick());
             ASSERT_TRUE(waitFor([&] {
                 return !r.received.empty() && r.received.back().type == net::Type::Throw;
             }));
             r.raw->send(Message::commit(net::secureRandom(32)));
             r.raw->send(Message::commit(net::secureRandom(32)));
         },
         Fault::DiceOutOfOrder},
        {"a fourth throw", true,
         [](Raw& r) {
             r.throwDice(31, 1);
             r.raw->send(Message::returning(1));
             r.throwDice(1, 2);
             r.raw->send(Message::returning(1));
             r.throwDice(1, 3);
             r.raw->send(Message::returning(1));
             r.raw->send(Message::throwing(1, QByteArray(32, 'c')));
         },
         Fault::FourthThrow},
        {"a state that differs", true,
         [](Raw& r) {
             r.throwDice(31, 1);
             r.raw->send(Message::tick(5));
             r.raw->send(Message::digest(1, QByteArray(32, '\0')));
         },
         Fault::DigestMismatch, 1},
        {"an answer to no question", true,
         [](Raw& r) { r.raw->send(Message::answer(Message::NewGame, true)); },
         Fault::QuestionOutOfPlace},
        {"a second question before the first is answered", true,
         [](Raw& r) {
             r.raw->send(Message::ask(Message::NewGame));
             r.raw->send(Message::ask(Message::NewGame));
         },
         Fault::QuestionPending},
        {"a tick without its digest", true,
         [](Raw& r) {
             r.throwDice(31, 1);
             r.raw->send(Message::tick(5));
             ASSERT_TRUE(waitFor([&] { return r.local.game->record().finishedTurns() == 1; }));
             r.raw->send(Message::ask(Message::NewGame));
         },
         Fault::DigestMissing, 1},
        {"another game before the end", true,
         [](Raw& r) { r.raw->send(Message::ask(Message::PlayAgain)); }, Fault::QuestionOutOfPlace},
        {"a second name", true,
         [](Raw& r) { r.raw->send(Message::withName(QStringLiteral("Другой"))); },
         Fault::Malformed},
    };
    for (const Breach& b : breaches) {
        SCOPED_TRACE(b.what);
        Raw r(b.rawIsHost);
        b.script(r);
        ASSERT_TRUE(waitFor([&] { return r.local.ends == 1; }));
        EXPECT_EQ(r.local.fault, b.expected);
        EXPECT_FALSE(r.local.faultByPeer);
        EXPECT_TRUE(waitFor([&] { return r.rawFault == b.expected; })) << "the peer is told";
        EXPECT_TRUE(r.rawByPeer);
        // The game stays as it was, and nothing more can be done at its table.
        EXPECT_EQ(r.local.game->record().finishedTurns(), b.turnsKept);
        EXPECT_EQ(r.local.game->entry(2, game::Category::Choice).ticked, false);
        EXPECT_FALSE(r.local.game->beakerClick());
        EXPECT_EQ(r.local.game->entry(1, game::Category::Choice).ticked, b.turnsKept > 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
