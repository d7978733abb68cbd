// One turn through real clicks on the cup, the dice and a box, with the widgets checked against
// the model after every step; and the timing of the cup animation at every speed.

#include "TableFixture.h"

#include "Win.h"

#include <QSignalSpy>

namespace {

using game::Category;

constexpr int kRestTop = 64;

using fixture::verifyMirror;

bool animating() {
    return Form1->Thrower.isActive() || Form1->novo.isActive();
}

void waitForRest() {
    QTRY_VERIFY_WITH_TIMEOUT(!animating(), 15000);
}

void clickCup() {
    QTest::mouseClick(Form1->ui.BeakerImage, Qt::LeftButton);
}
void clickDie(int d) {
    QTest::mouseClick(Form1->diceImage(d), Qt::LeftButton);
}
void clickBox(int player, Category c) {
    QTest::mouseClick(Form1->categoryBox(player, c), Qt::LeftButton, {}, QPoint(6, 8));
}

} // namespace

class TurnTest : public QObject {
    Q_OBJECT

    game::ScriptedDice* dice_ = nullptr;

private slots:
    void init() {
        dice_ = fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
    }
    void cleanup() { destroyWindows(); }

    void oneTurnThroughClicks() {
        Form1->ui.animnone->trigger();
        dice_->add({1, 2, 3, 4, 5});
        clickCup();
        QCOMPARE(Form1->game().throwsLeft(), 2);
        QVERIFY(!Form1->ui.Ico3->isVisible());
        QVERIFY(!Form1->ui.BeakerImage->isEnabled());
        QCOMPARE(Form1->Thrower.interval(), 1);
        verifyMirror();
        waitForRest();
        verifyMirror();
        QCOMPARE(Form1->ui.PtsAces1->text(), QStringLiteral("1"));
        QCOMPARE(Form1->ui.PtsFives1->text(), QStringLiteral("5"));
        QCOMPARE(Form1->ui.PtsSixes1->text(), QStringLiteral("--"));
        QCOMPARE(Form1->ui.PtsAces2->text(), QStringLiteral("--")); // the other sheet untouched

        // A returned die enables the cup; only it is thrown again.
        clickDie(2);
        QVERIFY(!Form1->ui.Dice2->isVisible());
        QVERIFY(Form1->ui.BeakerImage->isEnabled());
        verifyMirror();
        dice_->add(6);
        clickCup();
        waitForRest();
        verifyMirror();
        QCOMPARE(Form1->game().diceOnTable(), (std::array<std::uint8_t, 5>{1, 6, 3, 4, 5}));
        QCOMPARE(Form1->ui.Dice2->pos(), QPoint(225, 288)); // back in its place in the row

        // The third throw leaves no die to return and no cup to click.
        clickDie(1);
        dice_->add(6);
        clickCup();
        waitForRest();
        verifyMirror();
        QCOMPARE(Form1->game().throwsLeft(), 0);
        for (int m = 1; m <= 3; ++m) {
            QVERIFY(!Form1->throwMarker(m)->isVisible());
        }
        for (int d = 1; d <= 5; ++d) {
            QVERIFY(!Form1->diceImage(d)->isEnabled());
        }
        QVERIFY(!Form1->ui.BeakerImage->isEnabled());
        clickDie(3);
        clickCup();
        QVERIFY(Form1->ui.Dice3->isVisible());
        QVERIFY(!Form1->Thrower.isActive());

        // Ticking a box commits it and hands the turn over behind the announcer.
        clickBox(1, Category::Sixes);
        QVERIFY(Form1->ui.Sixes1->isChecked());
        QVERIFY(!Form1->ui.Sixes1->isEnabled());
        QCOMPARE(Form1->ui.PtsSixes1->text(), QStringLiteral("12"));
        QCOMPARE(Form1->ui.PtsSum1->text(), QStringLiteral("12"));
        QCOMPARE(Form1->game().currentPlayer(), 2);
        verifyMirror();
        QVERIFY(announcer->isVisible());
        QVERIFY(!Form1->isEnabled());
        QCOMPARE(announcer->ui.PlName->text(), QStringLiteral("БОРЯ"));
        QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
        QVERIFY(Form1->isEnabled());
        QVERIFY(Form1->ui.Zorvik2->isEnabled());
        QVERIFY(!Form1->ui.Zorvik1->isEnabled());
    }

    // The space bar on the focused box ticks it like a click.
    void spaceTicksTheFocusedBox() {
        QCheckBox* box = Form1->ui.Aces1;
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(Form1->game().currentPlayer(), 2);
        verifyMirror();
    }

    // A die clicked while the cup shakes goes into the cup and is thrown with the others; a
    // second click on the cup during the animation starts nothing, nor does one afterwards.
    void clicksDuringTheAnimation() {
        Form1->ui.animnone->trigger();
        dice_->add({1, 1, 1, 1, 1});
        clickCup();
        waitForRest();
        clickDie(1);
        Form1->ui.animfast->trigger();
        dice_->add({6, 5});
        clickCup();
        QVERIFY(Form1->Thrower.isActive());
        QCOMPARE(Form1->Thrower.interval(), 55);
        clickDie(2);
        QVERIFY(!Form1->ui.Dice2->isVisible());
        verifyMirror();
        clickCup();
        QCOMPARE(Form1->game().throwsLeft(), 1);
        waitForRest();
        verifyMirror();
        QCOMPARE(dice_->remaining(), std::size_t{0});
        QCOMPARE(Form1->game().diceOnTable(), (std::array<std::uint8_t, 5>{6, 5, 1, 1, 1}));
        QCOMPARE(Form1->game().throwsLeft(), 1);
        // The die clicked during the shake lies in its place in the row, and with no die left
        // in the cup a further click on it throws nothing and spends nothing.
        QCOMPARE(Form1->ui.Dice2->pos(), QPoint(225, 288));
        QVERIFY(!Form1->ui.BeakerImage->isEnabled());
        clickCup();
        QVERIFY(!Form1->Thrower.isActive());
        QCOMPARE(Form1->game().throwsLeft(), 1);
    }

    // A box ticked while the cup shakes hands the turn over; the throw never lands for the next
    // player.
    void commitDuringTheAnimation() {
        Form1->ui.animfast->trigger();
        dice_->add({2, 2, 2, 2, 2});
        clickCup();
        QVERIFY(Form1->Thrower.isActive());
        clickBox(1, Category::Choice);
        QCOMPARE(Form1->game().currentPlayer(), 2);
        QVERIFY(!animating());
        verifyMirror();
        QTest::qWait(1200);
        QCOMPARE(dice_->remaining(), std::size_t{5});
        for (int d = 1; d <= 5; ++d) {
            QVERIFY(!Form1->diceImage(d)->isVisible());
        }
        QCOMPARE(Form1->ui.BeakerImage->y(), kRestTop);
        verifyMirror();
    }

    // A whole game through clicks: the end-of-game dialog opens over a current table, and its
    // "&Еще раз" leads through the names dialog and the announcer to a fresh sheet.
    void wholeGame() {
        Form1->ui.animnone->trigger();
        dice_->add({6, 6, 6, 6, 6});
        clickCup();
        waitForRest();
        bool tableCurrent = false;
        fixture::onModal(Winner, [&](QWidget*) {
            tableCurrent = Form1->ui.Aces2->isChecked() &&
                           Form1->ui.PtsSum1->text() == QString::number(Form1->game().total(1)) &&
                           Form1->game().total(1) > 0 && !Form1->Thrower.isActive();
            Winner->findChild<QPushButton*>("BitBtn1")->click(); // "&Еще раз"
        });
        for (int turn = 0; turn < 24; ++turn) {
            const int player = turn % 2 + 1;
            clickBox(player, game::kAllCategories[size_t(turn / 2)]);
            if (turn < 23) {
                QVERIFY(announcer->isVisible());
                QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
            }
        }
        QVERIFY(tableCurrent);
        QVERIFY(!Winner->isVisible());
        QVERIFY(enternames->isVisible());
        QVERIFY(!Form1->isEnabled());
        verifyMirror();
        enternames->findChild<QPushButton*>("BitBtn1")->click(); // "Играть !"
        QVERIFY(announcer->isVisible());
        QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
        QVERIFY(Form1->isEnabled());
        for (auto c : game::kAllCategories) {
            QVERIFY(!Form1->categoryBox(1, c)->isChecked() &&
                    Form1->categoryBox(1, c)->isEnabled());
            QVERIFY(!Form1->categoryBox(2, c)->isChecked() &&
                    !Form1->categoryBox(2, c)->isEnabled());
        }
        QCOMPARE(Form1->ui.PtsSum1->text(), QStringLiteral("0"));
        QCOMPARE(Form1->game().currentPlayer(), 1);
        verifyMirror();
    }

    // Twelve ticks of Thrower (three shakes, five frames, the throw) and six of novo, at every
    // speed; the cup ends upright at its place.
    void tickSequence_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("interval");
        QTest::newRow("normal") << "animnorm" << 175;
        QTest::newRow("fast") << "animfast" << 55;
        QTest::newRow("none") << "animnone" << 1;
    }
    void tickSequence() {
        QFETCH(QString, speed);
        QFETCH(int, interval);
        Form1->findChild<QAction*>(speed)->trigger();
        dice_->add({3, 3, 3, 3, 3});
        QStringList seen;
        auto record = [&seen](const char* timer) {
            PictureBox* cup = Form1->ui.BeakerImage;
            QString frame = QStringLiteral("?");
            for (int n = 1; n <= 5; ++n) {
                if (fixture::samePicture(cup->pixmap(),
                                         fixture::picture(QStringLiteral("Bk%1").arg(n)))) {
                    frame = QString::number(n);
                }
            }
            seen << QStringLiteral("%1 %2 Bk%3").arg(QLatin1String(timer)).arg(cup->y()).arg(frame);
        };
        // Connected after the window's own handlers, so each sees the tick's result.
        auto a = connect(&Form1->Thrower, &QTimer::timeout, this, [&] { record("T"); });
        auto b = connect(&Form1->novo, &QTimer::timeout, this, [&] { record("n"); });
        clickCup();
        QCOMPARE(Form1->Thrower.interval(), interval);
        QCOMPARE(Form1->novo.interval(), interval);
        waitForRest();
        disconnect(a);
        disconnect(b);
        const QStringList expected = {
            "T 44 Bk1", "T 64 Bk1", "T 44 Bk1", "T 64 Bk1", "T 44 Bk1", "T 64 Bk1",
            "T 64 Bk1", "T 64 Bk2", "T 64 Bk3", "T 64 Bk4", "T 64 Bk5", "T 64 Bk5",
            "n 64 Bk5", "n 64 Bk4", "n 64 Bk3", "n 64 Bk2", "n 64 Bk1", "n 64 Bk1",
        };
        QCOMPARE(seen, expected);
        QCOMPARE(Form1->ui.BeakerImage->geometry(), QRect(235, kRestTop, 140, 139));
        verifyMirror();
    }

    // A speed chosen while the cup shakes applies from the next tick.
    void speedChangedDuringTheAnimation() {
        dice_->add({4, 4, 4, 4, 4});
        clickCup();
        QCOMPARE(Form1->Thrower.interval(), 175);
        Form1->ui.animnone->trigger();
        QCOMPARE(Form1->Thrower.interval(), 1);
        QCOMPARE(Form1->novo.interval(), 1);
        QVERIFY(Form1->Thrower.isActive());
        waitForRest();
        verifyMirror();
    }

    // The sound options reach the players.
    void soundOptions() {
        audio::SoundPlayer& music = Form1->soundPlayer(game::Sound::musplayer);
        QVERIFY(!music.playing());
        Form1->ui.muson->trigger();
        QVERIFY(Form1->ui.muson->isChecked());
        QVERIFY(music.playing());
        Form1->ui.muson->trigger();
        QVERIFY(!music.playing());

        Form1->ui.animnone->trigger();
        dice_->add({5, 5, 5, 5, 5});
        clickCup();
        waitForRest();
        // Played, whether or not the short sounds are over yet.
        QTRY_VERIFY(Form1->soundPlayer(game::Sound::putplayer).position() > 0);
        QTRY_VERIFY(Form1->soundPlayer(game::Sound::mplayer).position() > 0);

        // The fanfare is the end-of-game dialog's own player.
        QCOMPARE(&Form1->soundPlayer(game::Sound::fanfare), &Winner->fanfarePlayer());
        Form1->sound(game::Sound::fanfare, game::SoundOp::play);
        QVERIFY(Winner->fanfarePlayer().playing());
        Form1->sound(game::Sound::fanfare, game::SoundOp::stop);
        QVERIFY(!Winner->fanfarePlayer().playing());
    }
};

int main(int argc, char** argv) {
    return fixture::run<TurnTest>(argc, argv);
}

#include "TurnTest.moc"
