// The table by keyboard alone: Enter for the cup, 1 to 5 for the dice, Tab and the arrows through
// the current player's open boxes, and what a screen reader is told. Keys are sent to the window
// that has the keyboard, as a keyboard sends them.

#include "TableFixture.h"

#include "ScrTbl.h"
#include "Win.h"
#include "renewer.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>

namespace {

using game::Category;

bool animating() {
    return Form1->Thrower.isActive() || Form1->novo.isActive();
}

void waitForRest() {
    QTRY_VERIFY_WITH_TIMEOUT(!animating(), 15000);
}

QWindow* keyboardWindow() {
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr) {
        qFatal("no window has the keyboard");
    }
    return window;
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(keyboardWindow(), k, modifiers);
}

// One press or release as the keyboard sends it; a held key repeats with autorep set.
void keyEvent(QEvent::Type type, Qt::Key k, bool autoRepeat) {
    const QString text = k == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(k));
    qt_handleKeyEvent(keyboardWindow(), type, k, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::processEvents();
}

// A key for a window that has just been shown, once it has the keyboard.
bool keyTo(QWidget* window, Qt::Key k) {
    if (!QTest::qWaitFor(
            [window] { return QGuiApplication::focusWindow() == window->windowHandle(); })) {
        return false;
    }
    key(k);
    return true;
}

// The table's focus, kept while another window has the keyboard.
QCheckBox* focusedBox() {
    return qobject_cast<QCheckBox*>(Form1->focusWidget());
}

QString readerName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name) : QString();
}

QString readerDescription(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Description) : QString();
}

// After the hand-over: the announcer confirmed by Enter gives the keyboard back to the table.
void confirmAnnouncer() {
    QVERIFY(announcer->isVisible());
    QVERIFY(keyTo(announcer, Qt::Key_Return));
    QVERIFY(!announcer->isVisible());
    QTRY_VERIFY(Form1->isActiveWindow());
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    game::ScriptedDice* dice_ = nullptr;

private slots:
    void init() {
        dice_ = fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { destroyWindows(); }

    // A turn through the keys, with the animations running: both rows of digits, a box chosen
    // with the arrows and ticked with Space, the announcer confirmed with Enter.
    void wholeTurn() {
        Form1->ui.animfast->trigger();
        dice_->add({1, 2, 3, 4, 5});
        key(Qt::Key_Return);
        QCOMPARE(Form1->game().throwsLeft(), 2);
        QVERIFY(Form1->Thrower.isActive());
        waitForRest();
        QCOMPARE(Form1->game().diceOnTable(), (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));

        key(Qt::Key_2);
        key(Qt::Key_4, Qt::KeypadModifier);
        QVERIFY(!Form1->ui.Dice2->isVisible());
        QVERIFY(!Form1->ui.Dice4->isVisible());
        QVERIFY(Form1->ui.BeakerImage->isEnabled());
        dice_->add({6, 6});
        key(Qt::Key_Enter, Qt::KeypadModifier);
        waitForRest();
        QCOMPARE(Form1->game().diceOnTable(), (std::array<std::uint8_t, 5>{1, 6, 3, 6, 5}));
        QCOMPARE(Form1->game().throwsLeft(), 1);

        key(Qt::Key_Tab);
        QCOMPARE(focusedBox(), Form1->ui.Zorvik1);
        key(Qt::Key_Up);
        QCOMPARE(focusedBox(), Form1->ui.Aces1);
        for (int i = 0; i < 5; ++i) {
            key(Qt::Key_Up);
        }
        QCOMPARE(focusedBox(), Form1->ui.Sixes1);
        key(Qt::Key_Space);
        QVERIFY(Form1->ui.Sixes1->isChecked());
        QCOMPARE(Form1->ui.PtsSum1->text(), QStringLiteral("12"));
        QCOMPARE(Form1->game().currentPlayer(), 2);
        confirmAnnouncer();

        dice_->add({2, 2, 2, 2, 2});
        key(Qt::Key_Return);
        QCOMPARE(Form1->game().throwsLeft(), 2);
        waitForRest();
    }

    // Twenty-four turns by keys: the first Tab of each turn lands on the first open box, which
    // is the next category down. The end-of-game dialog, the names dialog and the announcer of
    // the next game are answered by keys too.
    void wholeGame() {
        Form1->ui.animnone->trigger();
        bool ended = false;
        bool answeredByKey = false;
        fixture::onModal(Winner, [&](QWidget*) {
            ended = Winner->findChild<QLabel*>("WinnersName")->text() == QStringLiteral("АНЯ") &&
                    Form1->ui.Aces2->isChecked();
            answeredByKey = keyTo(Winner, Qt::Key_Return); // "&Еще раз" has the focus
            if (!answeredByKey) {
                Winner->findChild<QPushButton*>("BitBtn1")->click(); // not to hang
            }
        });
        for (int turn = 0; turn < 24; ++turn) {
            const int player = turn % 2 + 1;
            const Category c = game::kAllCategories[std::size_t(turn / 2)];
            dice_->add(player == 1 ? std::initializer_list<std::uint8_t>{6, 6, 6, 6, 6}
                                   : std::initializer_list<std::uint8_t>{1, 1, 1, 1, 1});
            key(Qt::Key_Return);
            waitForRest();
            key(Qt::Key_Tab);
            QCOMPARE(focusedBox(), Form1->categoryBox(player, c));
            key(Qt::Key_Space);
            if (turn < 23) {
                QVERIFY(Form1->categoryBox(player, c)->isChecked());
                confirmAnnouncer();
            }
        }
        QVERIFY(ended);
        QVERIFY(answeredByKey);
        QCOMPARE(dice_->remaining(), std::size_t{0});

        QVERIFY(enternames->isVisible());
        QVERIFY(keyTo(enternames, Qt::Key_Tab));
        key(Qt::Key_Tab); // past the computer box
        key(Qt::Key_Tab);
        key(Qt::Key_Space); // "Играть !"
        confirmAnnouncer();
        QCOMPARE(Form1->game().currentPlayer(), 1);
        QCOMPARE(Form1->ui.PtsSum1->text(), QStringLiteral("0"));
        QVERIFY(focusedBox() == nullptr);
        dice_->add({3, 3, 3, 3, 3});
        key(Qt::Key_Return);
        QCOMPARE(Form1->game().throwsLeft(), 2);
    }

    // A key held down acts once. The repeats of Enter do not throw again when a die sent back
    // after the landing has enabled the cup; the repeats of a digit do not take back the die
    // that has just landed from the throw that Enter started while it was held.
    void heldKeyActsOnce_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("other");
        QTest::addColumn<bool>("otherAtRest");
        QTest::addColumn<QByteArray>("landed");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::Key_1) << int(Qt::Key_2) << true
                               << QByteArray("\x02\x00\x01\x01\x01", 5);
        QTest::newRow("die 1") << int(Qt::Key_1) << 0 << int(Qt::Key_Return) << false
                               << QByteArray("\x02\x01\x01\x01\x01", 5);
    }
    void heldKeyActsOnce() {
        QFETCH(int, held);
        QFETCH(int, before);
        QFETCH(int, other);
        QFETCH(bool, otherAtRest);
        QFETCH(QByteArray, landed);
        Form1->ui.animnone->trigger();
        dice_->add({1, 1, 1, 1, 1});
        key(Qt::Key_Return);
        waitForRest();
        if (before != 0) {
            key(Qt::Key(before));
        }
        Form1->ui.animfast->trigger();
        dice_->add(2); // die 1
        const std::size_t spare = 5;
        dice_->add({4, 4, 4, 4, 4});

        keyEvent(QEvent::KeyPress, Qt::Key(held), false);
        QElapsedTimer rest;
        QElapsedTimer sinceOther;
        for (int repeat = 1; repeat < 500; ++repeat) {
            QTest::qWait(20);
            if (animating()) {
                rest.invalidate();
            } else if (!rest.isValid()) {
                rest.start();
            }
            const bool otherNow =
                otherAtRest ? rest.isValid() && rest.elapsed() > 100 : repeat == 3;
            if (!sinceOther.isValid() && otherNow) {
                key(Qt::Key(other));
                sinceOther.start();
            }
            keyEvent(QEvent::KeyRelease, Qt::Key(held), true);
            keyEvent(QEvent::KeyPress, Qt::Key(held), true);
            if (sinceOther.isValid() && !animating() && sinceOther.elapsed() > 300) {
                break;
            }
        }
        keyEvent(QEvent::KeyRelease, Qt::Key(held), false);

        QVERIFY(sinceOther.isValid());
        QCOMPARE(Form1->game().throwsLeft(), 1);
        QCOMPARE(dice_->remaining(), spare);
        for (int d = 1; d <= 5; ++d) {
            QCOMPARE(int(Form1->game().diceOnTable()[std::size_t(d - 1)]), int(landed[d - 1]));
            QCOMPARE(Form1->diceImage(d)->isVisible(), landed[d - 1] != 0);
        }
    }

    // Keys for a cup or a die that takes no clicks now, and keys with modifiers, change nothing.
    void keysThatDoNothing_data() {
        QTest::addColumn<int>("throws");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter, the cup disabled after a throw") << 1 << int(Qt::Key_Return) << 0;
        QTest::newRow("Ctrl+1") << 1 << int(Qt::Key_1) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Enter, a die in the cup")
            << 2 << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("the digit of a die in the cup") << 2 << int(Qt::Key_5) << 0;
        QTest::newRow("6") << 1 << int(Qt::Key_6) << 0;
        QTest::newRow("0") << 1 << int(Qt::Key_0) << 0;
        QTest::newRow("1 after the third throw") << 3 << int(Qt::Key_1) << 0;
        QTest::newRow("Space, no box focused") << 1 << int(Qt::Key_Space) << 0;
    }
    void keysThatDoNothing() {
        QFETCH(int, throws);
        QFETCH(int, k);
        QFETCH(int, modifiers);
        Form1->ui.animnone->trigger();
        dice_->add({1, 2, 3, 4, 5});
        key(Qt::Key_Return);
        waitForRest();
        for (int t = 2; t <= throws; ++t) {
            key(Qt::Key_5);
            dice_->add(6);
            key(Qt::Key_Return);
            waitForRest();
        }
        if (throws == 2) {
            key(Qt::Key_5); // in the cup, and the cup enabled
        }
        const auto dice = Form1->game().diceOnTable();
        const bool cupEnabled = Form1->game().cupEnabled();
        key(Qt::Key(k), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Form1->game().throwsLeft(), 3 - throws);
        QVERIFY(!animating());
        QCOMPARE(Form1->game().diceOnTable(), dice);
        QCOMPARE(Form1->game().cupEnabled(), cupEnabled);
        QCOMPARE(Form1->game().currentPlayer(), 1);
        for (auto c : game::kAllCategories) {
            QVERIFY(!Form1->categoryBox(1, c)->isChecked());
        }
    }

    // No box has the focus when a turn starts; Tab, Backtab and the arrows then go round the
    // current player's open boxes only, with a frame on the focused one. F1 and F2 still work.
    void focusPath() {
        QVERIFY(focusedBox() == nullptr);
        const QImage unfocused = Form1->ui.Choice1->grab().toImage();
        key(Qt::Key_Tab);
        QCOMPARE(focusedBox(), Form1->ui.Zorvik1);

        // The menu's keys act over a focused box, and a new game starts with none focused, even
        // with the same player to move and no box ticked.
        key(Qt::Key_F1);
        QTRY_VERIFY(scoretable->isVisible());
        scoretable->hide();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(focusedBox(), Form1->ui.Zorvik1);
        fixture::onModal(exiter3, [](QWidget*) {
            exiter3->findChild<QPushButton*>("yes")->click(); // "&Да"
        });
        fixture::onModal(enternames, [](QWidget*) {
            enternames->findChild<QPushButton*>("BitBtn1")->click(); // "Играть !"
        });
        dice_->add(6); // the confirmation's die
        key(Qt::Key_F2);
        QCOMPARE(Form1->game().currentPlayer(), 1);
        confirmAnnouncer();
        QVERIFY(focusedBox() == nullptr);

        key(Qt::Key_Tab);
        for (int i = 0; i < 5; ++i) {
            key(Qt::Key_Down);
        }
        QCOMPARE(focusedBox(), Form1->ui.Choice1);
        QVERIFY(Form1->ui.Choice1->grab().toImage() != unfocused);
        key(Qt::Key_Space);
        QVERIFY(Form1->ui.Choice1->isChecked());
        confirmAnnouncer();
        QVERIFY(focusedBox() == nullptr);

        // Player 2's sheet, all open, round and round.
        QList<QCheckBox*> seen;
        for (int i = 0; i < 13; ++i) {
            key(Qt::Key_Tab);
            seen << focusedBox();
        }
        QList<QCheckBox*> expected;
        for (auto c : game::kAllCategories) {
            expected << Form1->categoryBox(2, c);
        }
        expected << Form1->ui.Zorvik2;
        QCOMPARE(seen, expected);
        key(Qt::Key_Backtab);
        QCOMPARE(focusedBox(), Form1->ui.Aces2);
        key(Qt::Key_Space);
        confirmAnnouncer();

        // Player 1 again, Choice1 closed: it is stepped over whichever way the focus goes.
        struct Step {
            Qt::Key k;
            Qt::KeyboardModifiers modifiers;
            QCheckBox* to;
        };
        const std::vector<Step> steps = {
            {Qt::Key_Left, {}, Form1->ui.Zorvik1},
            {Qt::Key_Up, {}, Form1->ui.Aces1},
            {Qt::Key_Down, {}, Form1->ui.Zorvik1},
            {Qt::Key_Tab, {}, Form1->ui.Bigstraight1},
            {Qt::Key_Right, {}, Form1->ui.Smallstraight1},
            {Qt::Key_Down, {}, Form1->ui.Fullhouse1},
            {Qt::Key_Down, {}, Form1->ui.FourOK1},
            {Qt::Key_Down, {}, Form1->ui.Sixes1},
            {Qt::Key_Up, {}, Form1->ui.FourOK1},
            {Qt::Key_Tab, Qt::ShiftModifier, Form1->ui.Fullhouse1},
        };
        for (const Step& s : steps) {
            key(s.k, s.modifiers);
            QCOMPARE(focusedBox(), s.to);
        }
    }

    // What a screen reader is told of the cup, the dice, the markers and the sums, after a throw,
    // a die returned, and the hand-over.
    void accessibleNames() {
        QCOMPARE(readerName(Form1->ui.BeakerImage), QStringLiteral("Стакан"));
        // The hints keep their own texts; the keys are told to the reader.
        QCOMPARE(readerDescription(Form1->ui.BeakerImage), QStringLiteral("Клавиша Enter"));
        for (int d = 1; d <= 5; ++d) {
            QCOMPARE(readerDescription(Form1->diceImage(d)), QStringLiteral("Клавиша %1").arg(d));
        }
        QCOMPARE(readerName(Form1->ui.Ico3), QStringLiteral("Осталось бросков: 3"));
        Form1->ui.animnone->trigger();
        dice_->add({6, 1, 5, 2, 2});
        key(Qt::Key_Return);
        waitForRest();
        const QStringList afterThrow = {"Кость 1: шесть", "Кость 2: один", "Кость 3: пять",
                                        "Кость 4: два", "Кость 5: два"};
        for (int d = 1; d <= 5; ++d) {
            QCOMPARE(readerName(Form1->diceImage(d)), afterThrow[d - 1]);
        }
        for (QWidget* marker : {Form1->ui.Ico1, Form1->ui.Ico2, Form1->ui.Image1}) {
            QCOMPARE(readerName(marker), QStringLiteral("Осталось бросков: 2"));
        }
        key(Qt::Key_3);
        QCOMPARE(readerName(Form1->ui.Dice3), QStringLiteral("Кость 3: в стакане"));
        dice_->add(4);
        key(Qt::Key_Return);
        waitForRest();
        QCOMPARE(readerName(Form1->ui.Dice3), QStringLiteral("Кость 3: четыре"));
        QCOMPARE(readerName(Form1->ui.Image1), QStringLiteral("Осталось бросков: 1"));

        key(Qt::Key_Tab); // Zorvik1
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down); // Choice1: 6 + 1 + 4 + 2 + 2
        key(Qt::Key_Space);
        QCOMPARE(readerName(Form1->ui.PtsSum1), QStringLiteral("Сумма: 15"));
        QCOMPARE(readerName(Form1->ui.PtsSum2), QStringLiteral("Сумма: 0"));
        confirmAnnouncer();
        for (int d = 1; d <= 5; ++d) {
            QCOMPARE(readerName(Form1->diceImage(d)), QStringLiteral("Кость %1: в стакане").arg(d));
        }
        for (QWidget* marker : {Form1->ui.Ico1, Form1->ui.Ico2, Form1->ui.Ico3, Form1->ui.Image1}) {
            QCOMPARE(readerName(marker), QStringLiteral("Осталось бросков: 3"));
        }
        QCOMPARE(readerName(Form1->ui.PtsSum1), QStringLiteral("Сумма: 15"));
    }
};

int main(int argc, char** argv) {
    return fixture::run<KeyboardTest>(argc, argv);
}

#include "KeyboardTest.moc"
