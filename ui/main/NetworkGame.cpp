#include "NetworkGame.h"

#include "NetTexts.h"
#include "ReaderTexts.h"

#include "Win.h"

#include "game/Game.h"

NetworkGame::NetworkGame(game::Game& game, Seat::Table& table, net::Link* link, const QString& name)
    : game_(game), table_(table), name_(name),
      match_(game, static_cast<net::Match::Table&>(*this), link, name),
      boxes_(table.tableWindow()) {
    connect(&match_, &net::Match::started, this, &NetworkGame::started);
    connect(&match_, &net::Match::asked, this, &NetworkGame::asked);
    connect(&match_, &net::Match::agreed, this, &NetworkGame::agreed);
    connect(&match_, &net::Match::declined, this, &NetworkGame::declined);
    connect(&match_, &net::Match::ended, this, &NetworkGame::ended);
    connect(&match_, &net::Match::paused, this, &NetworkGame::paused);
    connect(&match_, &net::Match::resumed, this, &NetworkGame::resumed);
}

NetworkGame::~NetworkGame() = default;

bool NetworkGame::turn() const {
    if (!match_.live() || match_.isPaused() || match_.asking() != net::Message::Kind{}) {
        return true;
    }
    return game_.currentPlayer() != match_.localPlayer();
}

bool NetworkGame::atRest() const {
    return table_.atRest();
}

void NetworkGame::perform(const game::Move& move) {
    table_.perform(move, reader::opponentMove(move, game_));
}

void NetworkGame::started() {
    emit introduced();
    Winner->setAskFirst([this] { askAgain(); });
    begin(false);
    say(QStringLiteral("Соединено с %1").arg(match_.peerName()));
}

void NetworkGame::begin(bool again) {
    if (again && Winner->isVisible()) {
        Winner->againAgreed();
    } else if (again) {
        game_.playAgainReset();
    } else {
        game_.newGameReset();
    }
    table_.clearAdvice();
    const QString& peer = match_.peerName();
    const bool host = match_.localPlayer() == 1;
    game_.confirmNames((host ? name_ : peer).toStdString(), (host ? peer : name_).toStdString());
    match_.beginGame();
    restoredAt_ = -1;
    table_.mirror();
    table_.showAnnouncer();
    emit statusChanged();
}

// ---- the questions both sides agree on ----

bool NetworkGame::askNewGame() {
    if (match_.isPaused()) {
        // The other side cannot be asked: the network game ends here, and a returning guest is
        // told the game is closed.
        match_.abandon();
    }
    if (!match_.live()) {
        return false;
    }
    if (match_.asking() == net::Message::Kind{}) {
        match_.ask(net::Message::NewGame);
        say(QStringLiteral("Ждём ответа соперника…"));
        table_.mirror();
    }
    return true;
}

void NetworkGame::askAgain() {
    if (!match_.live() || match_.asking() != net::Message::Kind{}) {
        return;
    }
    match_.ask(net::Message::PlayAgain);
    Winner->setAsking(true);
    say(QStringLiteral("Ждём ответа соперника…"));
    emit statusChanged();
}

void NetworkGame::asked(net::Message::Kind kind) {
    const QString text = nettext::asked(kind == net::Message::NewGame, match_.peerName());
    boxes_.ask(text, [this, kind](bool yes) {
        if (match_.live()) {
            match_.answer(kind, yes);
        }
    });
    say(text);
}

void NetworkGame::agreed(net::Message::Kind kind) {
    boxes_.closeQuestion();
    begin(kind == net::Message::PlayAgain);
}

void NetworkGame::declined(net::Message::Kind kind) {
    Winner->setAsking(false);
    say(nettext::declined(kind == net::Message::NewGame, match_.peerName()));
    table_.mirror();
}

// ---- the end and the pause ----

void NetworkGame::ended(net::Fault fault, bool byPeer) {
    boxes_.closeQuestion();
    boxes_.closePause();
    // A game ended during a pause keeps its door, so that the guest's next try hears it is closed.
    if (!match_.endedPaused()) {
        emit doorUnneeded();
    }
    Winner->setAsking(false);
    endedText_ = nettext::endText(fault, byPeer);
    // Leaving or ending ourselves needs no message box.
    if ((fault != net::Fault::Left && fault != net::Fault::Abandoned) || byPeer) {
        NetBoxes::showEnd(endedText_, table_.tableWindow());
        say(endedText_);
    }
    // The table keeps the game as it is, for a look and for the review, until a new game; a game
    // that was over has nothing to hold, and its end dialog goes back to its own "&Еще раз".
    if (game_.gameOver()) {
        emit finished();
    }
    if (fault == net::Fault::Abandoned) {
        say(endedText_);
    }
    table_.mirror();
}

void NetworkGame::paused() {
    const QString lost = nettext::faultText(net::Fault::Lost);
    boxes_.showPause(lost, [this] {
        if (match_.isPaused()) {
            match_.abandon();
        }
    });
    say(lost);
    pausedAt_ = game_.record().finishedTurns();
    table_.mirror();
}

void NetworkGame::resumed() {
    boxes_.closePause();
    restoredAt_ = game_.record().finishedTurns();
    say(QStringLiteral("Связь с соперником восстановлена"));
    table_.mirror();
    // A tick of the other side performed during the pause started our turn while the table took
    // it for theirs, so it held the announcer back.
    if (restoredAt_ != pausedAt_ && !game_.gameOver() &&
        game_.currentPlayer() == match_.localPlayer()) {
        table_.showAnnouncer();
    }
}

// ---- what the person here reads ----

QString NetworkGame::status() const {
    using State = nettext::GameState;
    const State state = game_.gameOver()                                ? State::over
                        : match_.asking() != net::Message::Kind{}       ? State::waitingAnswer
                        : game_.currentPlayer() == match_.localPlayer() ? State::ours
                                                                        : State::theirs;
    return match_.isEnded() ? endedText_
           : !match_.live() ? nettext::meeting()
           : match_.isPaused()
               ? nettext::pausedStatus(match_.localPlayer() == 1)
               : nettext::connectedStatus(
                     QString::fromStdString(game_.playerName(match_.remotePlayer())), state,
                     restoredAt_ == game_.record().finishedTurns());
}

void NetworkGame::say(const QString& text) {
    table_.say(text);
}
