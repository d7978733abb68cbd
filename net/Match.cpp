#include "Match.h"

#include "AgreedDice.h"
#include "Link.h"

#include "game/DieSource.h"
#include "game/Game.h"

#include <QCryptographicHash>

#include <algorithm>

namespace net {

namespace {

Fault faultOf(game::Refusal refusal) {
    switch (refusal) {
    case game::Refusal::none:
        return Fault::None;
    case game::Refusal::gameOver:
        return Fault::MoveAfterEnd;
    case game::Refusal::outOfTurn:
        return Fault::OutOfTurn;
    case game::Refusal::cupShaking:
        return Fault::CupShaking;
    case game::Refusal::fourthThrow:
        return Fault::FourthThrow;
    case game::Refusal::nothingToThrow:
        return Fault::NothingToThrow;
    case game::Refusal::otherDice:
        return Fault::OtherDice;
    case game::Refusal::tickBeforeThrow:
        return Fault::TickBeforeThrow;
    case game::Refusal::closedCategory:
        return Fault::ClosedCategory;
    case game::Refusal::dieNotOnTable:
        return Fault::DieNotOnTable;
    case game::Refusal::diceLocked:
        return Fault::DiceLocked;
    }
    return Fault::Malformed;
}

game::Refusal check(const game::Game& g, int player, const game::Move& move) {
    switch (move.kind) {
    case game::Move::Kind::throwDice:
        return game::checkThrow(g, player, move.dice);
    case game::Move::Kind::returnDie:
        return game::checkReturn(g, player, move.die);
    case game::Move::Kind::tick:
        return game::checkTick(g, player, move.category);
    }
    return game::Refusal::outOfTurn;
}

constexpr int kTurnsPerGame = game::kCategoryCount * game::kPlayerCount;

} // namespace

Match::Match(game::Game& game, Table& table, Link* link, const QString& localName,
             const MatchLimits& limits, QObject* parent)
    : QObject(parent), game_(game), table_(table), link_(link), limits_(limits),
      localPlayer_(link->side() == Side::Host ? 1 : 2), localName_(localName) {
    link->setParent(this);
    connect(link, &Link::received, this, &Match::received);
    connect(link, &Link::ended, this, &Match::linkEnded);
    connect(link, &Link::paused, this, &Match::linkPaused);
    connect(link, &Link::resumed, this, &Match::linkResumed);

    revealLimit_.setSingleShot(true);
    connect(&revealLimit_, &QTimer::timeout, this, [this] { fail(Fault::NoReveal); });
    drainSoon_.setSingleShot(true);
    connect(&drainSoon_, &QTimer::timeout, this, &Match::drain);

    auto agreed = std::make_unique<AgreedDice>(std::make_unique<game::RandomDice>());
    dice_ = agreed.get();
    ownDice_ = game_.replaceDice(std::move(agreed));
    game_.setGate(this);

    send(Message::withName(localName_));
}

Match::~Match() {
    game_.setGate(nullptr);
    game_.replaceDice(std::move(ownDice_));
}

QString Match::peerAddress() const {
    return link_ ? link_->peerAddress().toString() : QString();
}

bool Match::isPaused() const {
    return link_ && link_->isPaused();
}

void Match::send(const Message& message) {
    if (link_ && !ended_) {
        link_->send(message);
    }
}

int Match::mover() const {
    if (ticks_ >= kTurnsPerGame) {
        return 0;
    }
    return ticks_ % 2 == 0 ? 1 : 2;
}

ThrowContext Match::context(quint8 mask) const {
    ThrowContext c;
    c.gameId = link_ ? link_->gameId() : QByteArray();
    c.game = gameNumber_;
    c.turn = static_cast<quint8>(ticks_ + 1);
    c.throwNumber = static_cast<quint8>(throws_);
    c.mask = mask;
    return c;
}

void Match::beginGame() {
    ++gameNumber_;
    ticks_ = 0;
    throws_ = 0;
    exchange_.reset();
    revealed_ = false;
    armRevealLimit();
    dice_->clear();
    waiting_.clear();
    ourDigests_.clear();
    theirDigests_.clear();
}

// ---- the local player ----

bool Match::allows(const game::Game& g, const game::Move& move) {
    if (!live()) {
        return false;
    }
    if (move.player != localPlayer_) {
        // The other side's actions come only through the queue, already checked.
        return performing_;
    }
    if (mover() != localPlayer_ || asking_ != Message::Kind{} || awaitingReset_ || isPaused()) {
        return false;
    }
    if (move.kind == game::Move::Kind::throwDice &&
        (throws_ >= game::kThrowsPerTurn || dice_->pending() > 0)) {
        return false;
    }
    return check(g, localPlayer_, move) == game::Refusal::none;
}

void Match::made(const game::Game& g, const game::Move& move) {
    if (move.player != localPlayer_) {
        if (move.kind == game::Move::Kind::tick) {
            const int ticks = g.record().finishedTurns();
            ourDigests_[ticks] = digest(g, move);
            compareDigest(ticks);
        }
        return;
    }
    switch (move.kind) {
    case game::Move::Kind::throwDice:
        ++throws_;
        exchange_ = std::make_shared<DiceExchange>(context(move.dice), link_->side(), commitments_);
        revealed_ = false;
        dice_->add(exchange_);
        send(Message::throwing(move.dice, exchange_->commitment()));
        break;
    case game::Move::Kind::returnDie:
        send(Message::returning(static_cast<quint8>(move.die)));
        break;
    case game::Move::Kind::tick: {
        ++ticks_;
        throws_ = 0;
        send(Message::tick(static_cast<quint8>(game::index(move.category))));
        const int ticks = g.record().finishedTurns();
        send(Message::digest(static_cast<quint8>(ticks), digest(g, move)));
        break;
    }
    }
}

QByteArray Match::digest(const game::Game& g, const game::Move& tick) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("zorviki/1 state");
    const std::string image = game::stateImage(g) + "game " + std::to_string(gameNumber_) +
                              " tick " + std::to_string(tick.player) + ' ' +
                              std::to_string(game::index(tick.category));
    hash.addData(QByteArrayView(image.data(), static_cast<qsizetype>(image.size())));
    return hash.result();
}

void Match::compareDigest(int ticks) {
    const auto ours = ourDigests_.find(ticks);
    const auto theirs = theirDigests_.find(ticks);
    if (ours == ourDigests_.end() || theirs == theirDigests_.end()) {
        return;
    }
    const bool same = ours->second == theirs->second;
    ourDigests_.erase(ours);
    theirDigests_.erase(theirs);
    if (!same) {
        fail(Fault::DigestMismatch);
    }
}

// ---- questions ----

void Match::ask(Message::Kind kind) {
    if (!live() || asking_ != Message::Kind{}) {
        return;
    }
    asking_ = kind;
    send(Message::ask(kind));
}

void Match::answer(Message::Kind kind, bool yes) {
    if (!live()) {
        return;
    }
    theirs_ = Message::Kind{};
    send(Message::answer(kind, yes));
    if (yes) {
        awaitingReset_ = true;
        emit agreed(kind);
    }
}

void Match::theirAsk(const Message& message) {
    const auto kind = static_cast<Message::Kind>(message.value);
    if (kind == Message::PlayAgain && mover() != 0) {
        fail(Fault::QuestionOutOfPlace);
        return;
    }
    if (theirs_ != Message::Kind{}) {
        fail(Fault::QuestionPending);
        return;
    }
    if (asking_ != Message::Kind{}) {
        // Both asked at once: both agree, and each marks its reset with an answer.
        const Message::Kind ours = asking_;
        asking_ = Message::Kind{};
        send(Message::answer(ours, true));
        awaitingReset_ = true;
        emit agreed(ours);
        return;
    }
    theirs_ = kind;
    emit asked(kind);
}

void Match::theirAnswer(const Message& message) {
    const auto kind = static_cast<Message::Kind>(message.value);
    if (awaitingReset_ && message.yes) {
        // The other side has reset: what comes from now on belongs to the new game.
        awaitingReset_ = false;
        return;
    }
    if (asking_ == Message::Kind{} || kind != asking_) {
        fail(Fault::QuestionOutOfPlace);
        return;
    }
    asking_ = Message::Kind{};
    if (!message.yes) {
        emit declined(kind);
        return;
    }
    // Our reset is marked for the other side, which has already reset.
    send(Message::answer(kind, true));
    emit agreed(kind);
}

void Match::leave() {
    if (link_ && !ended_) {
        link_->leave();
    }
}

void Match::fail(Fault fault) {
    if (link_ && !ended_) {
        link_->end(fault);
    }
}

void Match::abandon() {
    fail(Fault::Abandoned);
}

// ---- the other side ----

void Match::received(const Message& message) {
    if (ended_) {
        return;
    }
    if (message.type == Type::Name) {
        if (started_) {
            fail(Fault::Malformed);
            return;
        }
        peerName_ = message.name;
        started_ = true;
        emit started();
        return;
    }
    if (!started_) {
        fail(Fault::Malformed);
        return;
    }
    if (digestDue_ && message.type != Type::Digest) {
        fail(Fault::DigestMissing);
        return;
    }
    switch (message.type) {
    case Type::Ask:
        theirAsk(message);
        return;
    case Type::Answer:
        theirAnswer(message);
        return;
    default:
        break;
    }
    if (awaitingReset_) {
        return; // the old game's
    }
    switch (message.type) {
    case Type::Throw:
        theirThrow(message);
        break;
    case Type::Commit:
        theirCommit(message);
        break;
    case Type::Reveal:
        theirReveal(message);
        break;
    case Type::Return:
        theirMove(
            {.kind = game::Move::Kind::returnDie, .player = remotePlayer(), .die = message.value});
        break;
    case Type::Tick:
        theirMove({.kind = game::Move::Kind::tick,
                   .player = remotePlayer(),
                   .category = game::kAllCategories[message.value]});
        digestDue_ = !ended_;
        break;
    case Type::Digest:
        theirDigest(message);
        break;
    default:
        fail(Fault::UnknownType);
        break;
    }
}

void Match::theirThrow(const Message& message) {
    if (mover() != remotePlayer()) {
        fail(mover() == 0 ? Fault::MoveAfterEnd : Fault::OutOfTurn);
        return;
    }
    if (throws_ >= game::kThrowsPerTurn) {
        fail(Fault::FourthThrow);
        return;
    }
    if (exchange_ && !exchange_->done()) {
        fail(Fault::DiceOutOfOrder);
        return;
    }
    ++throws_;
    exchange_ = std::make_shared<DiceExchange>(context(message.value), link_->side(), commitments_);
    revealed_ = false;
    if (const Fault f = exchange_->takeCommitment(message.bytes); f != Fault::None) {
        fail(f);
        return;
    }
    dice_->add(exchange_);
    send(Message::commit(exchange_->commitment()));
    revealIfDue();
    theirMove(
        {.kind = game::Move::Kind::throwDice, .player = remotePlayer(), .dice = message.value});
}

void Match::theirCommit(const Message& message) {
    if (!exchange_) {
        fail(Fault::DiceOutOfOrder);
        return;
    }
    if (const Fault f = exchange_->takeCommitment(message.bytes); f != Fault::None) {
        fail(f);
        return;
    }
    revealIfDue();
}

void Match::revealIfDue() {
    if (!exchange_ || revealed_ || !exchange_->mayReveal()) {
        return;
    }
    revealed_ = true;
    send(Message::reveal(exchange_->nonce()));
    droppedSinceReveal_ = false;
    // Sent while the connection is down, the reveal goes out on the return: the clock starts then.
    if (isPaused()) {
        revealClock_.invalidate();
    } else {
        revealClock_.start();
    }
    armRevealLimit();
}

void Match::armRevealLimit() {
    using std::chrono::milliseconds;
    if (ended_ || !exchange_ || !revealed_ || exchange_->done() || !revealClock_.isValid()) {
        revealLimit_.stop();
        return;
    }
    milliseconds limit = limits_.reveal;
    if (isPaused()) {
        limit = limits_.revealPaused;
    } else if (droppedSinceReveal_) {
        limit = std::min(limits_.revealPaused,
                         std::max(limits_.reveal, returnedAt_ + limits_.afterReturn));
    }
    const milliseconds left = limit - milliseconds(revealClock_.elapsed());
    revealLimit_.start(std::max(left, milliseconds(0)));
}

void Match::theirReveal(const Message& message) {
    if (!exchange_) {
        fail(Fault::DiceOutOfOrder);
        return;
    }
    if (const Fault f = exchange_->takeReveal(message.bytes); f != Fault::None) {
        fail(f);
        return;
    }
    armRevealLimit();
    // The table lands the throw at its cup's next frame.
}

void Match::theirMove(const game::Move& move) {
    if (mover() != remotePlayer()) {
        fail(mover() == 0 ? Fault::MoveAfterEnd : Fault::OutOfTurn);
        return;
    }
    if (move.kind == game::Move::Kind::tick) {
        if (throws_ == 0) {
            fail(Fault::TickBeforeThrow);
            return;
        }
        ++ticks_;
        throws_ = 0;
    } else if (move.kind == game::Move::Kind::returnDie && throws_ == 0) {
        fail(Fault::DieNotOnTable);
        return;
    }
    waiting_.push_back(move);
    drainSoon_.start(0);
}

void Match::theirDigest(const Message& message) {
    digestDue_ = false;
    // A digest follows the tick it is taken at.
    if (message.value != ticks_) {
        fail(Fault::DigestMismatch);
        return;
    }
    theirDigests_[message.value] = message.bytes;
    compareDigest(message.value);
}

void Match::tableSettled() {
    if (!waiting_.empty() && !performing_) {
        drainSoon_.start(0);
    }
}

void Match::drain() {
    constexpr int kRetryMs = 50;
    while (!waiting_.empty() && !performing_ && !ended_) {
        if (!table_.atRest()) {
            drainSoon_.start(kRetryMs);
            return;
        }
        const game::Move move = waiting_.front();
        waiting_.pop_front();
        if (const game::Refusal r = check(game_, remotePlayer(), move); r != game::Refusal::none) {
            fail(faultOf(r));
            return;
        }
        performing_ = true;
        table_.perform(move);
        performing_ = false;
    }
}

void Match::linkPaused(Fault why) {
    paused_ = true;
    droppedSinceReveal_ = true;
    armRevealLimit();
    emit paused(why);
}

void Match::linkResumed() {
    paused_ = false;
    if (revealClock_.isValid()) {
        returnedAt_ = std::chrono::milliseconds(revealClock_.elapsed());
    } else if (exchange_ && revealed_ && !exchange_->done()) {
        // Our reveal was sent while down and goes out now.
        revealClock_.start();
        droppedSinceReveal_ = false;
    }
    armRevealLimit();
    emit resumed();
}

void Match::linkEnded(Fault fault, bool byPeer) {
    if (ended_) {
        return;
    }
    ended_ = true;
    endedPaused_ = paused_;
    revealLimit_.stop();
    drainSoon_.stop();
    waiting_.clear();
    emit ended(fault, byPeer);
}

} // namespace net
