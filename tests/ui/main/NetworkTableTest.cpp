// The table's side of a network game, offscreen, inside a network namespace of its own (see
// scripts/netns.sh): the host announces its game only while it waits for a guest; a dropped
// connection pauses the table, which waits or ends as its player says, and a returning guest
// gives it back; the join page lists the games it hears, a pick fills in the address, and nothing
// listens once the window has closed.
#include "TableFixture.h"

#include "Computer.h"
#include "Proxy.h"

#include "NetPlay.h"
#include "renewer.h"

#include "net/Address.h"
#include "net/Announcement.h"
#include "net/Announcer.h"
#include "net/InviteCode.h"
#include "net/LanBrowser.h"
#include "net/Link.h"

#include <QListWidget>
#include <QMessageBox>
#include <QUdpSocket>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

template <class Condition> bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, 20000);
}

QString panel() {
    return Form1->ui.Panel1->text();
}

// The message box "Игра по сети" with the given text, while it shows.
QMessageBox* box(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* b = qobject_cast<QMessageBox*>(w);
        if (b != nullptr && b->isVisible() && b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

QAbstractButton* button(QMessageBox* b, const QString& text) {
    for (QAbstractButton* candidate : b->buttons()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

bool hears(const net::LanBrowser& browser, const QString& name, quint16 port) {
    for (const net::LanGame& g : browser.games()) {
        if (g.name == name && g.port == port &&
            g.address == QHostAddress(QHostAddress::LocalHost)) {
            return true;
        }
    }
    return false;
}

// The port the host's window shows with its address.
quint16 shownPort(const TNetPlay& window) {
    return quint16(window.ui.addresses->text().section(QLatin1Char(':'), -1).toUInt());
}

// Whether another program could take the discovery port for itself now.
bool discoveryPortFree() {
    QUdpSocket socket;
    return socket.bind(QHostAddress::AnyIPv4, net::kDiscoveryPort,
                       QAbstractSocket::DontShareAddress);
}

} // namespace

class NetworkTableTest : public QObject {
    Q_OBJECT

    // Set up inside the network window's own loop: the guest, through a proxy to the host.
    std::unique_ptr<Proxy> proxy_;
    std::unique_ptr<Computer> guest_;
    net::Link* guestLink_ = nullptr;

    // "Игра по сети" → "Создать игру" as АНЯ, and `then` inside the window's loop.
    void host(const std::function<void(TNetPlay&)>& then) {
        fixture::onModal(nullptr, [then](QWidget* modal) {
            auto* window = qobject_cast<TNetPlay*>(modal);
            QVERIFY(window != nullptr);
            window->ui.nameEdit->setText(QStringLiteral("АНЯ"));
            QTest::mouseClick(window->ui.hostButton, Qt::LeftButton);
            QVERIFY(waitFor([&] { return !window->ui.code->text().isEmpty(); }));
            then(*window);
        });
        Form1->ui.netgame->trigger();
    }

    // A game with БОРЯ joined through the proxy; the host's announcer taken away.
    void startGame() {
        host([this](TNetPlay& window) {
            proxy_ = std::make_unique<Proxy>(shownPort(window));
            guest_ = std::make_unique<Computer>(QStringLiteral("БОРЯ"));
            net::LinkLimits limits;
            limits.retryFast = 20ms;
            guestLink_ = new net::Link(*net::parseAddress(proxy_->address()),
                                       *net::InviteCode::parse(window.ui.code->text()), limits);
            QObject::connect(guestLink_, &net::Link::admitted,
                             [this] { guest_->join(guestLink_); });
        });
        QVERIFY(waitFor([] { return announcer->isVisible(); }));
        QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
        QVERIFY(waitFor([] { return panel() == QStringLiteral("Связь с БОРЯ — ваш ход"); }));
        QVERIFY(guest_->match && guest_->match->live());
    }

    void cut() {
        proxy_->setDown(true);
        QVERIFY(waitFor([] { return box(QStringLiteral("Связь с соперником потеряна")); }));
    }

private slots:
    void init() {
        fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
        Form1->ui.animnone->trigger();
    }
    void cleanup() {
        destroyWindows();
        guest_.reset();
        proxy_.reset();
    }

    void announcesOnlyWhileWaitingForAGuest() {
        net::LanBrowser browser(300ms);
        QVERIFY(browser.listening());
        quint16 port = 0;
        bool heard = false;
        host([&](TNetPlay& window) {
            port = shownPort(window);
            heard = waitFor([&] { return hears(browser, QStringLiteral("АНЯ"), port); });
            QTest::mouseClick(window.ui.cancelButton, Qt::LeftButton);
        });
        QVERIFY(heard);
        // "Отмена": the announcements stop, and the game is forgotten.
        QVERIFY(waitFor([&] { return browser.games().isEmpty(); }));

        // Admitted: the announcements stop too.
        startGame();
        QVERIFY(waitFor([&] { return browser.games().isEmpty(); }));
    }

    void aDropPausesTheTableUntilTheGuestIsBack() {
        startGame();
        cut();
        QCOMPARE(panel(), QStringLiteral("Связь с соперником потеряна — ждём его"));
        QVERIFY(!Form1->ui.hint->isEnabled());
        Form1->BeakerImageClick();
        QCOMPARE(Form1->game().throwsLeft(), 3);

        // "Ждать": the box goes, the table still waits.
        QMessageBox* paused = box(QStringLiteral("Связь с соперником потеряна"));
        QTest::mouseClick(button(paused, QStringLiteral("&Ждать")), Qt::LeftButton);
        QVERIFY(waitFor([] { return !box(QStringLiteral("Связь с соперником потеряна")); }));
        QCOMPARE(panel(), QStringLiteral("Связь с соперником потеряна — ждём его"));

        proxy_->setDown(false);
        QVERIFY(waitFor(
            [] { return panel() == QStringLiteral("Связь с БОРЯ восстановлена — ваш ход"); }));
        QVERIFY(Form1->ui.hint->isEnabled());
        Form1->BeakerImageClick();
        QVERIFY(waitFor([] { return Form1->game().throwsLeft() == 2; }));
        QVERIFY(waitFor([this] { return guest_->game->throwsLeft() == 2; }));
        QCOMPARE(guest_->game->diceOnTable(), Form1->game().diceOnTable());
        QCOMPARE(guest_->ends, 0);

        // A second drop, while the box shows, then the return closes the box by itself.
        cut();
        proxy_->setDown(false);
        QVERIFY(waitFor([] { return !box(QStringLiteral("Связь с соперником потеряна")); }));
        QVERIFY(waitFor(
            [] { return panel() == QStringLiteral("Связь с БОРЯ восстановлена — ваш ход"); }));
    }

    // The guest's tick arrives just before the drop and is performed during the pause, as the
    // table held it until then: the host's turn begins while the table takes it for the other
    // side's, and its announcer shows once the guest is back.
    void aTurnBegunDuringAPauseIsAnnouncedOnTheReturn() {
        startGame();
        Form1->BeakerImageClick();
        QVERIFY(waitFor(
            [] { return Form1->game().throwsLeft() == 2 && !Form1->game().throwerRunning(); }));
        Form1->Choice1Click();
        QVERIFY(waitFor([this] { return guest_->game->currentPlayer() == 2; }));

        // Not at rest, the table holds the guest's tick until the drop has paused it.
        Form1->setEnabled(false);
        proxy_->cutAt(quint8(net::Type::Digest), true);
        QVERIFY(waitFor([this] {
            guest_->step();
            return guest_->game->currentPlayer() == 1;
        }));
        QVERIFY(waitFor([] { return box(QStringLiteral("Связь с соперником потеряна")); }));
        Form1->setEnabled(true);
        QVERIFY(waitFor([] { return Form1->game().currentPlayer() == 1; }));
        QVERIFY(!announcer->isVisible());

        proxy_->setDown(false);
        QVERIFY(waitFor([] { return announcer->isVisible(); }));
        QCOMPARE(panel(), QStringLiteral("Связь с БОРЯ восстановлена — ваш ход"));
    }

    void endingDuringAPauseKeepsTheGameAndClosesItToTheGuest() {
        startGame();
        Form1->BeakerImageClick();
        QVERIFY(waitFor([this] { return guest_->game->throwsLeft() == 2; }));
        const game::Dice dice = Form1->game().diceOnTable();
        cut();
        QMessageBox* paused = box(QStringLiteral("Связь с соперником потеряна"));
        QTest::mouseClick(button(paused, QStringLiteral("&Закончить")), Qt::LeftButton);
        QVERIFY(waitFor([] { return panel() == QStringLiteral("Игра по сети закончена"); }));
        QCOMPARE(Form1->game().diceOnTable(), dice);
        QCOMPARE(Form1->game().throwsLeft(), 2);

        // The guest's next try hears that the game is closed.
        proxy_->setDown(false);
        QVERIFY(waitFor([this] { return guest_->ends == 1; }));
        QCOMPARE(guest_->fault, net::Fault::GameClosed);
        QVERIFY(guest_->faultByPeer);
    }

    // "Игра по сети…" in a game: after its question the game ends here, as this player's own
    // doing, and the guest hears that we left.
    void leavingForAnotherNetworkGameSaysSoOnBothTables() {
        startGame();
        fixture::onModal(exiter3, [](QWidget*) {
            fixture::onModal(nullptr, [](QWidget* modal) {
                QTest::mouseClick(qobject_cast<TNetPlay*>(modal)->ui.cancelButton, Qt::LeftButton);
            });
            exiter3->done(Texiter3::Yes);
        });
        Form1->ui.netgame->trigger();
        QCOMPARE(panel(), QStringLiteral("Игра по сети закончена"));
        QVERIFY(waitFor([this] { return guest_->ends == 1; }));
        QCOMPARE(guest_->fault, net::Fault::Left);
        QVERIFY(guest_->faultByPeer);
    }

    void theJoinPageListsWhatItHearsAndAPickFillsInTheAddress() {
        auto heard = std::make_unique<net::Announcer>(QStringLiteral("ВАНЯ"), 47480, 100ms);
        bool listed = false;
        bool forgotten = false;
        bool listening = false;
        fixture::onModal(nullptr, [&](QWidget* modal) {
            auto& window = *qobject_cast<TNetPlay*>(modal);
            QTest::mouseClick(window.ui.joinButton, Qt::LeftButton);
            QListWidget* games = window.ui.lanGames;
            listed = waitFor([&] {
                return games->count() == 1 &&
                       games->item(0)->text() == QStringLiteral("ВАНЯ — 127.0.0.1:47480");
            });
            listening = !discoveryPortFree();
            games->setFocus();
            games->setCurrentRow(0);
            QTest::keyClick(games, Qt::Key_Space);
            QCOMPARE(window.ui.addressEdit->text(), QStringLiteral("127.0.0.1:47480"));
            QVERIFY(window.ui.codeEdit->hasFocus());
            // The list follows what it hears: a host that stops is gone from it.
            heard.reset();
            forgotten = waitFor([&] {
                return games->count() == 0 && window.ui.lanCaption->text() ==
                                                  QStringLiteral("Игр в локальной сети не слышно");
            });
            QTest::mouseClick(window.ui.cancelButton, Qt::LeftButton);
        });
        Form1->ui.netgame->trigger();
        QVERIFY(listed);
        QVERIFY(listening);
        QVERIFY(forgotten);
        QVERIFY(discoveryPortFree());
    }
};

int main(int argc, char** argv) {
    return fixture::run<NetworkTableTest>(argc, argv);
}

#include "NetworkTableTest.moc"
