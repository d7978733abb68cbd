// Games against the computer on the real windows: a whole game at each level with real clicks for
// player 1 and nothing for player 2, every action of the computer checked against the table, and
// Мастер's against the advice to win; the table closed to a person during its turn; a restart in
// the middle of its throw;
// "&Еще раз" into another game against it; its pause at each speed.

#include "TableFixture.h"

#include "Win.h"
#include "game/ComputerPlayer.h"
#include "game/Strategy.h"
#include "game/WinEngine.h"
#include "renewer.h"

#include <QCheckBox>

#include <optional>
#include <random>

namespace {

using game::Category;

bool animating() {
    return Form1->Thrower.isActive() || Form1->novo.isActive();
}
void clickCup() {
    QTest::mouseClick(Form1->ui.BeakerImage, Qt::LeftButton);
}
void clickBox(int player, Category c) {
    QTest::mouseClick(Form1->categoryBox(player, c), Qt::LeftButton, {}, QPoint(6, 8));
}
Category firstOpen(int player) {
    for (auto c : game::kAllCategories) {
        if (!Form1->game().entry(player, c).ticked) {
            return c;
        }
    }
    return Category::Aces;
}

// Through the names dialog, with the computer chosen, to player 1's first turn.
void startAgainstTheComputer(bool tickTheBox = true) {
    enternames->show();
    auto* box = enternames->findChild<QCheckBox*>("CheckBox1");
    if (box->isChecked() != tickTheBox) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
    }
    enternames->findChild<QPushButton*>("BitBtn1")->click();
    QVERIFY(announcer->isVisible());
    QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
    QVERIFY(Form1->isEnabled());
}

} // namespace

class ComputerTest : public QObject {
    Q_OBJECT

    game::ScriptedDice* dice_ = nullptr;
    std::mt19937 faces_{12};

    // What the checks around each of the computer's actions keep. The advice is known only for
    // Мастер; the weaker levels draw among the actions.
    bool knowAdvice_ = true;
    std::optional<game::Advice> advice_;
    std::optional<game::CategorySet> atEnd_; // player 2's open categories when the game ended
    int throws_ = 0;
    int ticks_ = 0;
    int actions_ = 0;
    int turnsEnded_ = 0;
    QStringList faults_;

    // Enough faces for a throw and the questions' dice.
    void topUp() {
        while (dice_->remaining() < 16) {
            dice_->add(static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 6)(faces_)));
        }
    }

    // The computer's timer runs its handler between two checks: before it, the advice for a
    // fresh throw; after it, the one step it took must be the advice's next one.
    void watchTheComputer() {
        QObject::disconnect(&fixture::computer().timer, &QTimer::timeout, &fixture::computer(),
                            nullptr);
        connect(&fixture::computer().timer, &QTimer::timeout, this, [this] {
            topUp();
            const game::Game& g = Form1->game();
            const bool turn = fixture::computer().turn();
            const auto dice = g.diceOnTable();
            const int throwsLeft = g.throwsLeft();
            const auto open = game::openCategories(g, 2);
            const bool fresh = throwsLeft < 3 && std::none_of(dice.begin(), dice.end(),
                                                              [](auto f) { return f == 0; });
            if (turn && fresh && !animating() && knowAdvice_) {
                advice_ =
                    game::adviseToWin(game::sideOf(g, 2), game::sideOf(g, 1), dice, throwsLeft);
            }
            if (throwsLeft == 3) {
                advice_.reset();
            }
            fixture::computer().act();
            ++actions_;
            if (!turn) {
                faults_ << "the computer's timer ran outside its turn";
                return;
            }
            // The last tick ends the game; "&Еще раз" has cleared the sheets by now.
            const auto after = atEnd_ ? *atEnd_ : game::openCategories(g, 2);
            atEnd_.reset();
            if (after != open) {
                ++ticks_;
                ++turnsEnded_;
                const auto ticked = open ^ after;
                if (ticked.count() != 1) {
                    faults_ << "more than one category ticked";
                }
                if (knowAdvice_ && (!advice_ || !advice_->tick ||
                                    !ticked[std::size_t(index(advice_->category))])) {
                    faults_ << "a tick the advice did not give";
                }
                if (throws_ < 1 || throws_ > 3) {
                    faults_ << QStringLiteral("a turn of %1 throws").arg(throws_);
                }
                throws_ = 0;
                advice_.reset();
            } else if (g.throwsLeft() == throwsLeft - 1) {
                ++throws_;
                for (std::size_t i = 0; advice_ && i < 5; ++i) {
                    if (advice_->returnDie[i] != (dice[i] == 0)) {
                        faults_ << "a throw before the advised dice were in the cup";
                    }
                }
            } else if (g.diceOnTable() != dice) {
                int returned = 0;
                for (std::size_t i = 0; i < 5; ++i) {
                    if (g.diceOnTable()[i] != dice[i]) {
                        ++returned;
                        if (g.diceOnTable()[i] != 0 ||
                            (knowAdvice_ && (!advice_ || !advice_->returnDie[i]))) {
                            faults_
                                << QStringLiteral("die %1 returned against the advice").arg(i + 1);
                        }
                    }
                }
                if (returned != 1) {
                    faults_ << "more than one die in one step";
                }
            }
            // The checks run inside the end-of-game dialog too, on the table under it.
            fixture::verifyMirror();
        });
    }

private slots:
    void init() {
        dice_ = fixture::createTable();
        fixture::showTable();
        Form1->ui.animnone->trigger();
        watchTheComputer();
        knowAdvice_ = true;
        advice_.reset();
        atEnd_.reset();
        throws_ = ticks_ = actions_ = turnsEnded_ = 0;
        faults_.clear();
        topUp();
    }
    void cleanup() { destroyWindows(); }

    // Player 1 clicks; player 2 is played by the computer alone at the level chosen in the menu
    // (Мастер by the advice to win), through to the end-of-game dialog, whose "&Еще раз" leads to
    // another game against it.
    void wholeGameAndAnother_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("levelNumber");
        QTest::newRow("Новичок") << "compnovice" << int(game::Level::novice);
        QTest::newRow("Любитель") << "compamateur" << int(game::Level::amateur);
        QTest::newRow("Мастер") << "compmaster" << int(game::Level::master);
    }
    void wholeGameAndAnother() {
        QFETCH(QString, item);
        QFETCH(int, levelNumber);
        const auto level = static_cast<game::Level>(levelNumber);
        QVERIFY(Form1->ui.compmaster->isChecked()); // every run starts at Мастер
        Form1->findChild<QAction*>(item)->trigger();
        for (QAction* a : {Form1->ui.compnovice, Form1->ui.compamateur, Form1->ui.compmaster}) {
            QCOMPARE(a->isChecked(), a->objectName() == item);
        }
        QCOMPARE(fixture::computer().level(), level);
        fixture::computer().seed(5);
        knowAdvice_ = level == game::Level::master;
        startAgainstTheComputer();
        QString winner;
        int winnerShown = 0;
        fixture::onModal(Winner, [&](QWidget*) {
            ++winnerShown;
            atEnd_ = game::openCategories(Form1->game(), 2);
            fixture::verifyMirror();
            winner = Winner->findChild<QLabel*>("WinnersName")->text();
            Winner->findChild<QPushButton*>("BitBtn1")->click(); // "&Еще раз"
        });
        for (int round = 0; round < 12; ++round) {
            QCOMPARE(Form1->game().currentPlayer(), 1);
            topUp();
            clickCup();
            QTRY_VERIFY_WITH_TIMEOUT(!animating(), 15000);
            topUp();
            clickBox(1, firstOpen(1));
            // No announcer before the computer: its turn starts on its own.
            QVERIFY(!announcer->isVisible());
            QVERIFY(Form1->isEnabled());
            QCOMPARE(Form1->game().currentPlayer(), 2);
            fixture::verifyMirror();
            QTRY_VERIFY_WITH_TIMEOUT(Form1->game().currentPlayer() == 1 || winnerShown > 0, 20000);
            if (round < 11) {
                QVERIFY(announcer->isVisible());
                QCOMPARE(announcer->ui.PlName->text(), Form1->nameLabel(1)->text());
                QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
            }
        }
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
        QCOMPARE(turnsEnded_, 12);
        QCOMPARE(ticks_, 12);
        QCOMPARE(winnerShown, 1);
        const game::Game& g = Form1->game();
        QCOMPARE(winner, g.total(2) > g.total(1)   ? QStringLiteral("КОМПЬЮТЕР")
                         : g.total(1) > g.total(2) ? QStringLiteral("ИГРОК 1")
                                                   : QStringLiteral("ВЕЛИКОЛЕПНО !"));
        QVERIFY(enternames->isVisible());
        QVERIFY(!fixture::computer().timer.isActive());

        // The next game: the box is still ticked; the computer plays its first turn again.
        QVERIFY(enternames->findChild<QCheckBox*>("CheckBox1")->isChecked());
        startAgainstTheComputer();
        topUp();
        clickBox(1, Category::Choice);
        QTRY_VERIFY_WITH_TIMEOUT(Form1->game().currentPlayer() == 1, 20000);
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
        QCOMPARE(turnsEnded_, 13);
    }

    // While the computer plays, a person's clicks and keys (the table's own keys included) on the
    // cup, the dice and both sheets do nothing, and the hint is off; the speed item acts at once.
    void theTableIsClosedToAPersonDuringItsTurn() {
        Form1->ui.animnorm->trigger();
        startAgainstTheComputer();
        clickBox(1, Category::Aces);
        QVERIFY(fixture::computer().turn());
        QVERIFY(!Form1->ui.hint->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Form1->game().diceOnTable()[0] != 0 && !animating(), 20000);
        fixture::computer().timer.stop(); // hold the computer still while the person tries
        const auto dice = Form1->game().diceOnTable();
        const int throwsLeft = Form1->game().throwsLeft();
        for (int d = 1; d <= 5; ++d) {
            QTest::mouseClick(Form1->diceImage(d), Qt::LeftButton);
        }
        clickBox(2, Category::Zorvik);
        clickBox(1, Category::Zorvik);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_1, Qt::Key_5, Qt::Key_Down}) {
            QTest::keyClick(Form1, key);
        }
        Form1->categoryBox(2, Category::Choice)->setFocus();
        QTest::keyClick(Form1->categoryBox(2, Category::Choice), Qt::Key_Space);
        Form1->ui.hint->trigger();
        Form1->hintClick();
        QCOMPARE(Form1->game().diceOnTable(), dice);
        QCOMPARE(Form1->game().throwsLeft(), throwsLeft);
        QCOMPARE(game::openCategories(Form1->game(), 2).count(), std::size_t{12});
        QCOMPARE(Form1->ui.Panel1->text(),
                 QStringLiteral("Старайтесь превысить счет противника по каждой категории"));
        fixture::verifyMirror();
        Form1->ui.animnone->trigger();
        Form1->mirror();
        QCOMPARE(fixture::computer().timer.interval(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Form1->game().currentPlayer() == 1, 20000);
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
    }

    // "&Новая" in the middle of the computer's throw: "&Нет" lets it go on and end its turn;
    // "&Да" cancels all it had pending, and nothing of its turn reaches the new game.
    void restartDuringItsThrow_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void restartDuringItsThrow() {
        QFETCH(bool, yes);
        Form1->ui.animnorm->trigger();
        startAgainstTheComputer();
        clickBox(1, Category::Aces);
        QTRY_VERIFY_WITH_TIMEOUT(Form1->Thrower.isActive(), 5000);
        bool namesOpen = false;
        bool timersStopped = false;
        fixture::onModal(exiter3, [yes](QWidget*) {
            exiter3->findChild<QPushButton*>(yes ? "yes" : "BitBtn1")->click();
        });
        if (yes) {
            fixture::onModal(enternames, [&](QWidget*) {
                namesOpen = true;
                timersStopped = !fixture::computer().timer.isActive() && !animating() &&
                                !fixture::computer().turn();
                startAgainstTheComputer(false); // this time two people
            });
        }
        topUp();
        Form1->ui.N3->trigger();
        if (!yes) {
            Form1->ui.animnone->trigger(); // the rest of its turn at the fastest speed
            QTRY_VERIFY_WITH_TIMEOUT(Form1->game().currentPlayer() == 1, 20000);
            QCOMPARE(game::openCategories(Form1->game(), 2).count(), std::size_t{11});
            QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
            return;
        }
        QVERIFY(namesOpen);
        QVERIFY(timersStopped);
        const std::size_t facesLeft = dice_->remaining();
        const int actions = actions_;
        QTest::qWait(3000);
        QCOMPARE(actions_, actions);
        QCOMPARE(dice_->remaining(), facesLeft);
        const game::Game& g = Form1->game();
        QVERIFY(!g.computerPlays());
        QCOMPARE(g.currentPlayer(), 1);
        QCOMPARE(g.throwsLeft(), 3);
        QCOMPARE(game::openCategories(g, 1).count(), std::size_t{12});
        QCOMPARE(game::openCategories(g, 2).count(), std::size_t{12});
        for (int d = 1; d <= 5; ++d) {
            QVERIFY(!g.dieVisible(d));
        }
        fixture::verifyMirror();
    }

    // A short pause before each of its actions, by the animation speed.
    void pauseBySpeed_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("pause");
        QTest::newRow("normal") << "animnorm" << 700;
        QTest::newRow("fast") << "animfast" << 250;
        QTest::newRow("none") << "animnone" << 0;
    }
    void pauseBySpeed() {
        QFETCH(QString, speed);
        QFETCH(int, pause);
        Form1->findChild<QAction*>(speed)->trigger();
        startAgainstTheComputer();
        clickBox(1, Category::Aces);
        QCOMPARE(fixture::computer().timer.interval(), pause);
        QVERIFY(fixture::computer().timer.isSingleShot());
        QVERIFY(fixture::computer().timer.isActive() || Form1->Thrower.isActive());
    }
};

int main(int argc, char** argv) {
    return fixture::run<ComputerTest>(argc, argv);
}

#include "ComputerTest.moc"
