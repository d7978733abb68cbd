#include "NetLobby.h"

#include "NetTexts.h"

#include "NetPlay.h"

#include "net/Address.h"
#include "net/Announcer.h"
#include "net/InviteCode.h"
#include "net/LanBrowser.h"
#include "net/Link.h"
#include "net/Listener.h"

#include <QHostAddress>

// What a hosted game holds, from the door's opening to the game's end.
struct NetLobby::Hosting {
    net::Listener listener{net::InviteCode::make()};
    std::unique_ptr<net::Announcer> announcer; // while the door waits for a guest
};

NetLobby::NetLobby() = default;
NetLobby::~NetLobby() = default;

void NetLobby::exec(QWidget& parent) {
    if (window_ == nullptr) {
        window_ = new TNetPlay(&parent);
        connect(window_, &TNetPlay::hostAsked, this, &NetLobby::host);
        connect(window_, &TNetPlay::joinAsked, this, &NetLobby::join);
        connect(window_, &TNetPlay::statusShown, this, &NetLobby::statusShown);
        connect(window_, &TNetPlay::browsing, this, &NetLobby::browse);
    }
    window_->exec();
    if (joining_ != nullptr) {
        joining_->deleteLater();
        joining_ = nullptr;
    }
    if (hosting_) {
        hosting_->announcer.reset();
    }
}

void NetLobby::closeWindow() {
    if (window_ != nullptr && window_->isVisible()) {
        window_->accept();
    }
}

void NetLobby::showStatus(const QString& text) {
    if (window_ != nullptr) {
        window_->showStatus(text);
    }
}

void NetLobby::gameStarts() {
    if (hosting_) {
        hosting_->announcer.reset();
        hosting_->listener.setBusy(true);
    }
}

void NetLobby::closeDoor() {
    hosting_.reset();
}

void NetLobby::host() {
    name_ = window_->playerName();
    hosting_ = std::make_unique<Hosting>();
    net::Listener& listener = hosting_->listener;
    if (const net::Fault f = listener.listen(); f != net::Fault::None) {
        hosting_.reset();
        window_->showStatus(nettext::faultText(f));
        window_->setConnecting(false);
        return;
    }
    connect(&listener, &net::Listener::admitted, this, &NetLobby::admitted);
    connect(&listener, &net::Listener::refused, this,
            [this, &listener](const QHostAddress& address, net::Fault reason) {
                // While this host waits: a game kept for review from before is no reason to
                // keep quiet.
                if (window_ != nullptr && window_->isVisible() && !listener.busy()) {
                    window_->showStatus(QStringLiteral("%1 (%2). Ждём соперника дальше…")
                                            .arg(nettext::faultText(reason), address.toString()));
                }
            });
    QStringList addresses = listener.addresses();
    const bool onlyHere = addresses.isEmpty();
    if (onlyHere) {
        addresses << net::addressText(QHostAddress(QHostAddress::LocalHost), listener.port());
    }
    window_->showHosting(addresses, listener.code().text(), onlyHere);
    window_->showStatus(QStringLiteral("Ждём соперника…"));
    // The name and the port, never the code; a host with no name is player 1 on both tables.
    hosting_->announcer = std::make_unique<net::Announcer>(
        name_.isEmpty() ? QStringLiteral("ИГРОК 1") : name_, listener.port());
}

void NetLobby::join() {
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
        emit admitted(link);
    });
    connect(link, &net::Link::ended, this, [this, link](net::Fault fault, bool) {
        if (joining_ != link) {
            return;
        }
        joining_ = nullptr;
        link->deleteLater();
        if (window_ != nullptr) {
            window_->setConnecting(false);
            window_->showStatus(nettext::faultText(fault));
        }
    });
}

void NetLobby::browse(bool on) {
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
    connect(browser_.get(), &net::LanBrowser::changed, this, &NetLobby::showLanGames);
    showLanGames();
}

void NetLobby::showLanGames() {
    QList<TNetPlay::LanGame> games;
    for (const net::LanGame& game : browser_->games()) {
        games.push_back({game.name, net::addressText(game.address, game.port)});
    }
    window_->showLanGames(games);
}
