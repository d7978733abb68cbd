#include "NetworkSeat.h"

#include "Accessibility.h"
#include "ReaderTexts.h"
#include "StatusHint.h"

#include "NetPlay.h"
#include "Win.h"
#include "renewer.h"

#include "net/Address.h"
#include "net/Announcer.h"
#include "net/InviteCode.h"
#include "net/LanBrowser.h"
#include "net/Link.h"
#include "net/Listener.h"

#include "game/Game.h"

#include <QApplication>
#include <QHostAddress>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Why the game ended, as the player here reads it. A fault found here is the other side's; one
// the other side reports is about what it received from us.
QString endText(net::Fault fault, bool byPeer) {
    using net::Fault;
    if (!byPeer) {
        switch (fault) {
        case Fault::Lost:
        case Fault::Abandoned:
        case Fault::DigestMismatch:
            return net::faultText(fault);
        case Fault::Left:
            // We left: for another network game.
            return net::faultText(Fault::Abandoned);
        case Fault::RevealMismatch:
        case Fault::NoReveal:
            return net::faultText(fault) + QStringLiteral(": соперник проиграл партию");
        default:
            return QStringLiteral("Игра по сети прервана: ") + net::faultText(fault);
        }
    }
    switch (fault) {
    case Fault::Left:
        return QStringLiteral("Соперник вышел из игры");
    case Fault::GameClosed:
    case Fault::DigestMismatch:
        return net::faultText(fault);
    case Fault::RevealMismatch:
    case Fault::NoReveal:
        return QStringLiteral(
            "Партия проиграна: компьютер соперника не получил от нашего верной части броска");
    default:
        return QStringLiteral("Компьютер соперника прервал игру по сети: он не принял наше "
                              "сообщение");
    }
}

} // namespace

NetworkSeat::NetworkSeat(game::Game& game, QWidget& table, StatusHint& status,
                         reader::Notice& notice, Hooks hooks)
    : game_(game), table_(table), status_(status), notice_(notice), hooks_(std::move(hooks)) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, &NetworkSeat::leave);
}

NetworkSeat::~NetworkSeat() = default;

bool NetworkSeat::turn() const {
    if (!match_) {
        return false;
    }
    if (!match_->live() || match_->isPaused() || match_->asking() != net::Message::Kind{}) {
        return true;
    }
    return game_.currentPlayer() != match_->localPlayer();
}

void NetworkSeat::sync() {
    if (match_) {
        match_->tableSettled();
    }
    updateStatus();
}

// ---- setting the game up ----

void NetworkSeat::open() {
    const bool inProgress =
        match_ ? match_->live() : !game_.record().turns().empty() && !game_.gameOver();
    if (inProgress && exiter3->exec() == Texiter3::No) {
        return;
    }
    if (match_ && match_->isPaused()) {
        match_->abandon();
    } else if (match_ && match_->live()) {
        match_->leave();
    }
    if (window_ == nullptr) {
        window_ = new TNetPlay(&table_);
        connect(window_, &TNetPlay::hostAsked, this, &NetworkSeat::host);
        connect(window_, &TNetPlay::joinAsked, this, &NetworkSeat::join);
        connect(window_, &TNetPlay::statusShown, this, &NetworkSeat::say);
        connect(window_, &TNetPlay::browsing, this, &NetworkSeat::browse);
    }
    window_->exec();
    // Left without a game: nothing of the attempt stays, and the table is as it was.
    if (joining_ != nullptr) {
        joining_->deleteLater();
        joining_ = nullptr;
    }
    if (!match_ || !match_->live()) {
        listener_.reset();
    }
    announcer_.reset();
    if (match_ && !match_->live() && !match_->isEnded()) {
        match_->leave();
        stepAside();
    }
}

void NetworkSeat::host() {
    name_ = window_->playerName();
    listener_ = std::make_unique<net::Listener>(net::InviteCode::make());
    if (const net::Fault f = listener_->listen(); f != net::Fault::None) {
        listener_.reset();
        window_->showStatus(net::faultText(f));
        window_->setConnecting(false);
        return;
    }
    connect(listener_.get(), &net::Listener::admitted, this, &NetworkSeat::admitted);
    connect(listener_.get(), &net::Listener::refused, this,
            [this](const QHostAddress& address, net::Fault reason) {
                // While this host waits: a game kept for review from before is no reason to
                // keep quiet.
                if (window_ != nullptr && window_->isVisible() && listener_ && !listener_->busy()) {
                    window_->showStatus(QStringLiteral("%1 (%2). Ждём соперника дальше…")
                                            .arg(net::faultText(reason), address.toString()));
                }
            });
    QStringList addresses = listener_->addresses();
    const bool onlyHere = addresses.isEmpty();
    if (onlyHere) {
        addresses << net::addressText(QHostAddress(QHostAddress::LocalHost), listener_->port());
    }
    window_->showHosting(addresses, listener_->code().text(), onlyHere);
    window_->showStatus(QStringLiteral("Ждём соперника…"));
    // The name and the port, never the code; a host with no name is player 1 on both tables.
    announcer_ = std::make_unique<net::Announcer>(
        name_.isEmpty() ? QStringLiteral("ИГРОК 1") : name_, listener_->port());
}

void NetworkSeat::join() {
    if (joining_ != nullptr) {
        return;
    }
    name_ = window_->playerName();
    const auto address = net::parseAddress(window_->typedAddress());
    if (!address) {
        window_->showStatus(QStringLiteral("Адрес не понят: введите адрес IPv4 или IPv6 или имя "
                                           "компьютера, можно с портом через двоеточие"));
        return;
    }
    const auto code = net::InviteCode::parse(window_->typedCode());
    if (!code) {
        window_->showStatus(
            QStringLiteral("Код приглашения — девять знаков, например K7M-4QX-9TR"));
        return;
    }
    auto* link = new net::Link(*address, *code, net::LinkLimits(), this);
    joining_ = link;
    window_->setConnecting(true);
    window_->showStatus(QStringLiteral("Подключаемся к %1…").arg(window_->typedAddress()));
    connect(link, &net::Link::admitted, this, [this, link] {
        joining_ = nullptr;
        admitted(link);
    });
    connect(link, &net::Link::ended, this, [this, link](net::Fault fault, bool) {
        if (joining_ != link) {
            return;
        }
        joining_ = nullptr;
        link->deleteLater();
        if (window_ != nullptr) {
            window_->setConnecting(false);
            window_->showStatus(net::faultText(fault));
        }
    });
}

void NetworkSeat::browse(bool on) {
    if (!on) {
        browser_.reset();
        return;
    }
    browser_ = std::make_unique<net::LanBrowser>();
    if (!browser_->listening()) {
        browser_.reset();
        window_->showLanProblem(
            QStringLiteral("Игры в локальной сети не слышны: порт %1 занят другой программой")
                .arg(net::kDiscoveryPort));
        return;
    }
    connect(browser_.get(), &net::LanBrowser::changed, this, &NetworkSeat::showLanGames);
    showLanGames();
}

void NetworkSeat::showLanGames() {
    QList<TNetPlay::LanGame> games;
    for (const net::LanGame& game : browser_->games()) {
        games.push_back({game.name, net::addressText(game.address, game.port)});
    }
    window_->showLanGames(games);
}

void NetworkSeat::admitted(net::Link* link) {
    // A network game that ended before this one held its table until now.
    stepAside();
    announcer_.reset();
    if (listener_) {
        listener_->setBusy(true);
    }
    match_ =
        std::make_unique<net::Match>(game_, static_cast<net::Match::Table&>(*this), link, name_);
    connect(match_.get(), &net::Match::started, this, &NetworkSeat::started);
    connect(match_.get(), &net::Match::agreed, this, &NetworkSeat::agreed);
    connect(match_.get(), &net::Match::asked, this, &NetworkSeat::asked);
    connect(match_.get(), &net::Match::declined, this, &NetworkSeat::declined);
    connect(match_.get(), &net::Match::ended, this, &NetworkSeat::ended);
    connect(match_.get(), &net::Match::paused, this, &NetworkSeat::paused);
    connect(match_.get(), &net::Match::resumed, this, &NetworkSeat::resumed);
    if (window_ != nullptr) {
        window_->showStatus(QStringLiteral("Соединено, знакомимся…"));
    }
}

void NetworkSeat::started() {
    closeWindow();
    Winner->setAskFirst([this] { askAgain(); });
    begin(false);
    say(QStringLiteral("Соединено с %1").arg(match_->peerName()));
}

void NetworkSeat::closeWindow() {
    if (window_ != nullptr && window_->isVisible()) {
        window_->accept();
    }
}

void NetworkSeat::begin(bool again) {
    if (again && Winner->isVisible()) {
        Winner->againAgreed();
    } else if (again) {
        game_.playAgainReset();
    } else {
        game_.newGameReset();
    }
    status_.clearAdvice();
    game_.setComputerPlays(false);
    const bool host = match_->localPlayer() == 1;
    const QString& peer = match_->peerName();
    game_.confirmNames((host ? name_ : peer).toStdString(), (host ? peer : name_).toStdString());
    match_->beginGame();
    restoredAt_ = -1;
    hooks_.mirror();
    hooks_.showAnnouncer();
    updateStatus();
}

// ---- during the game ----

bool NetworkSeat::atRest() const {
    return !game_.throwerRunning() && !game_.novoRunning() && table_.isEnabled() &&
           QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void NetworkSeat::perform(const game::Move& move) {
    const QString told = reader::opponentMove(move, game_);
    if (!told.isEmpty()) {
        notice_.say(told);
    }
    hooks_.perform(move);
}

bool NetworkSeat::newGame() {
    if (!match_) {
        return false;
    }
    if (match_->isPaused()) {
        // The other side cannot be asked: the network game ends here, and a returning guest is
        // told the game is closed.
        match_->abandon();
    }
    if (!match_->live()) {
        stepAside();
        return false;
    }
    if (match_->asking() == net::Message::Kind{}) {
        match_->ask(net::Message::NewGame);
        say(QStringLiteral("Ждём ответа соперника…"));
        hooks_.mirror();
    }
    return true;
}

void NetworkSeat::askAgain() {
    if (!match_ || !match_->live() || match_->asking() != net::Message::Kind{}) {
        return;
    }
    match_->ask(net::Message::PlayAgain);
    Winner->setAsking(true);
    say(QStringLiteral("Ждём ответа соперника…"));
    updateStatus();
}

void NetworkSeat::asked(net::Message::Kind kind) {
    const QString text =
        (kind == net::Message::NewGame ? QStringLiteral("%1 предлагает начать новую партию.")
                                       : QStringLiteral("%1 предлагает сыграть еще раз."))
            .arg(match_->peerName());
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Игра по сети"),
                                text + QStringLiteral(" Согласны?"),
                                QMessageBox::Yes | QMessageBox::No, &table_);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Нет"));
    box->setEscapeButton(QMessageBox::No);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, kind, box] {
        const bool yes = box->clickedButton() == box->button(QMessageBox::Yes);
        if (match_ && match_->live()) {
            match_->answer(kind, yes);
        }
    });
    question_ = box;
    box->show();
    say(text);
}

void NetworkSeat::agreed(net::Message::Kind kind) {
    dismiss(question_);
    begin(kind == net::Message::PlayAgain);
}

void NetworkSeat::declined(net::Message::Kind kind) {
    Winner->setAsking(false);
    say((kind == net::Message::NewGame ? QStringLiteral("%1 не хочет начинать новую партию")
                                       : QStringLiteral("%1 не хочет играть еще раз"))
            .arg(match_->peerName()));
    hooks_.mirror();
}

void NetworkSeat::ended(net::Fault fault, bool byPeer) {
    dismiss(question_);
    dismiss(pauseBox_);
    // A game ended during a pause keeps its door, so that the guest's next try hears it is closed.
    if (!match_->endedPaused()) {
        listener_.reset();
    }
    Winner->setAsking(false);
    endedText_ = endText(fault, byPeer);
    // Leaving or ending ourselves needs no message box.
    if ((fault != net::Fault::Left && fault != net::Fault::Abandoned) || byPeer) {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Игра по сети"),
                                    endedText_, QMessageBox::Ok, &table_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        say(endedText_);
    }
    // The table keeps the game as it is, for a look and for the review, until a new game; a game
    // that was over has nothing to hold, and its end dialog goes back to its own "&Еще раз".
    if (game_.gameOver()) {
        const net::Match* over = match_.get();
        QTimer::singleShot(0, this, [this, over] {
            if (match_.get() == over) {
                stepAside();
            }
        });
    }
    if (fault == net::Fault::Abandoned) {
        say(endedText_);
    }
    hooks_.mirror();
}

void NetworkSeat::paused() {
    const QString lost = net::faultText(net::Fault::Lost);
    dismiss(pauseBox_);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Игра по сети"), lost,
                                QMessageBox::NoButton, &table_);
    QPushButton* wait = box->addButton(QStringLiteral("&Ждать"), QMessageBox::AcceptRole);
    QPushButton* end = box->addButton(QStringLiteral("&Закончить"), QMessageBox::DestructiveRole);
    box->setDefaultButton(wait);
    box->setEscapeButton(wait);
    // Not modal: the table shows the game as it stands, and the menu works.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(end, &QPushButton::clicked, this, [this] {
        if (match_ && match_->isPaused()) {
            match_->abandon();
        }
    });
    pauseBox_ = box;
    box->show();
    say(lost);
    pausedAt_ = game_.record().finishedTurns();
    hooks_.mirror();
}

void NetworkSeat::resumed() {
    dismiss(pauseBox_);
    restoredAt_ = game_.record().finishedTurns();
    say(QStringLiteral("Связь с соперником восстановлена"));
    hooks_.mirror();
    // A tick of the other side performed during the pause started our turn while the table took
    // it for theirs, so it held the announcer back.
    if (restoredAt_ != pausedAt_ && !game_.gameOver() &&
        game_.currentPlayer() == match_->localPlayer()) {
        hooks_.showAnnouncer();
    }
}

void NetworkSeat::dismiss(QMessageBox* box) {
    if (box != nullptr) {
        box->disconnect(this);
        box->close();
    }
}

void NetworkSeat::stepAside() {
    dismiss(question_);
    dismiss(pauseBox_);
    Winner->setAskFirst({});
    match_.reset();
    endedText_.clear();
    updateStatus();
}

void NetworkSeat::leave() {
    if (match_ && match_->live()) {
        match_->leave();
    }
}

void NetworkSeat::updateStatus() {
    QString text;
    if (match_ && match_->isEnded()) {
        text = endedText_;
    } else if (match_ && !match_->live()) {
        text = QStringLiteral("Соединено, знакомимся…");
    } else if (match_ && match_->isPaused()) {
        text = net::faultText(net::Fault::Lost) + (match_->localPlayer() == 1
                                                       ? QStringLiteral(" — ждём его")
                                                       : QStringLiteral(" — подключаемся снова…"));
    } else if (match_) {
        const QString peer = QString::fromStdString(game_.playerName(match_->remotePlayer()));
        QString state;
        if (game_.gameOver()) {
            state = QStringLiteral("партия окончена");
        } else if (match_->asking() != net::Message::Kind{}) {
            state = QStringLiteral("ждём ответа соперника");
        } else if (game_.currentPlayer() == match_->localPlayer()) {
            state = QStringLiteral("ваш ход");
        } else {
            state = QStringLiteral("ходит %1").arg(peer);
        }
        const bool restored = restoredAt_ == game_.record().finishedTurns();
        text = (restored ? QStringLiteral("Связь с %1 восстановлена — %2")
                         : QStringLiteral("Связь с %1 — %2"))
                   .arg(peer, state);
    }
    if (text != shownStatus_) {
        shownStatus_ = text;
        status_.setPanelText(text);
    }
}

void NetworkSeat::say(const QString& text) {
    notice_.say(text);
}
