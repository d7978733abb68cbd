#include "NetworkSeat.h"

#include "NetworkGame.h"

#include "Win.h"
#include "renewer.h"

#include "game/Game.h"

#include <QApplication>
#include <QTimer>

NetworkSeat::NetworkSeat(game::Game& game, Seat::Table& table) : game_(game), table_(table) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, &NetworkSeat::leave);
    connect(&lobby_, &NetLobby::admitted, this, &NetworkSeat::admitted);
    connect(&lobby_, &NetLobby::statusShown, this,
            [this](const QString& text) { table_.say(text); });
}

NetworkSeat::~NetworkSeat() = default;

int NetworkSeat::side() const {
    return played_ ? played_->match().remotePlayer() : 0;
}

bool NetworkSeat::turn() const {
    return played_ && played_->turn();
}

void NetworkSeat::turnChanged() {
    updateStatus();
}

void NetworkSeat::settled() {
    if (played_) {
        played_->match().tableSettled();
    }
}

bool NetworkSeat::newGameAsked() {
    if (!played_) {
        return false;
    }
    if (!played_->askNewGame()) {
        stepAside();
        return false;
    }
    return true;
}

void NetworkSeat::open() {
    net::Match* m = played_ ? &played_->match() : nullptr;
    const bool inProgress = m ? m->live() : !game_.record().turns().empty() && !game_.gameOver();
    if (inProgress && exiter3->exec() == Texiter3::No) {
        return;
    }
    if (m && m->isPaused()) {
        m->abandon();
    } else if (m && m->live()) {
        m->leave();
    }
    lobby_.exec(table_.tableWindow());
    // Left without a game: nothing of the attempt stays, and the table is as it was.
    m = played_ ? &played_->match() : nullptr;
    if (!m || !m->live()) {
        lobby_.closeDoor();
    }
    if (m && !m->live() && !m->isEnded()) {
        m->leave();
        stepAside();
    }
}

void NetworkSeat::admitted(net::Link* link) {
    // A network game that ended before this one held its table until now.
    stepAside();
    lobby_.gameStarts();
    played_ = std::make_unique<NetworkGame>(game_, table_, link, lobby_.playerName());
    NetworkGame* played = played_.get();
    connect(played, &NetworkGame::introduced, &lobby_, &NetLobby::closeWindow);
    connect(played, &NetworkGame::doorUnneeded, &lobby_, &NetLobby::closeDoor);
    connect(played, &NetworkGame::statusChanged, this, &NetworkSeat::updateStatus);
    // Once the end is handled: the end dialog may be opening.
    connect(played, &NetworkGame::finished, this, [this, played] {
        QTimer::singleShot(0, this, [this, played] {
            if (played_.get() == played) {
                stepAside();
            }
        });
    });
    lobby_.showStatus(played->status());
}

void NetworkSeat::stepAside() {
    Winner->setAskFirst({});
    played_.reset();
    updateStatus();
}

void NetworkSeat::leave() {
    if (played_ && played_->match().live()) {
        played_->match().leave();
    }
}

void NetworkSeat::updateStatus() {
    const QString text = played_ ? played_->status() : QString();
    if (text != shownStatus_) {
        shownStatus_ = text;
        table_.setStatusText(text);
    }
}
