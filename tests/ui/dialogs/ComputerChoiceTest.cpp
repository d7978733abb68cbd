// The names dialog's "Компьютер" box: its place and keys, player 2's field while it is ticked,
// and the choice carried into the game and from game to game.

#include "DialogFixture.h"

#include "Enames.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QCheckBox* computerBox() {
    return fixture::element<QCheckBox>(enternames, "CheckBox1");
}
QLineEdit* edit(int player) {
    return fixture::element<QLineEdit>(enternames, player == 1 ? "Edit1" : "Edit2");
}
QAbstractButton* playButton() {
    return fixture::button(enternames, "BitBtn1");
}

void press(Qt::Key key) {
    QTest::keyClick(enternames->focusWidget(), key);
}

} // namespace

class ComputerChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture::createTable();
        Form1->setEnabled(false);
        enternames->show();
        enternames->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(enternames));
    }
    void cleanup() { destroyWindows(); }

    // Under player 2's field, in the dialog's own font, unticked when the program starts.
    void standsUnderPlayer2sFieldUnticked() {
        QCheckBox* box = computerBox();
        QCOMPARE(box->text(), QStringLiteral("Компьютер"));
        QCOMPARE(box->geometry(), QRect(299, 92, 109, 17));
        QCOMPARE(box->x(), edit(2)->x());
        QVERIFY(box->y() >= edit(2)->geometry().bottom());
        QVERIFY(box->geometry().bottom() < playButton()->y());
        QCOMPARE(box->font(), enternames->font());
        QVERIFY(box->isVisible());
        QVERIFY(!box->isChecked());
        QVERIFY(edit(2)->isEnabled());
        QVERIFY(!Form1->game().computerPlays());
    }

    // Tab runs Edit1, Edit2, the box, "Играть !", "Выход"; Space toggles the box; Enter on it
    // only does what Enter does outside the fields: nothing.
    void keys() {
        edit(1)->setFocus();
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), computerBox());
        press(Qt::Key_Space);
        QVERIFY(computerBox()->isChecked());
        press(Qt::Key_Return);
        press(Qt::Key_Enter);
        QVERIFY(enternames->isVisible());
        QVERIFY(!announcer->isVisible());
        QCOMPARE(QApplication::focusWidget(), computerBox());
        QVERIFY(computerBox()->isChecked());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), playButton());
        // Player 2's disabled field is left out of the round.
        press(Qt::Key_Backtab);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), edit(1));
        computerBox()->setFocus();
        press(Qt::Key_Space);
        QVERIFY(!computerBox()->isChecked());
    }

    // Ticked, player 2's field is disabled and names the computer; unticked, it holds again
    // exactly what was typed, and the game is between two people.
    void theFieldWhileTicked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name2");
        QTest::newRow("a name") << "боря"
                                << "БОРЯ";
        QTest::newRow("empty") << ""
                               << "ИГРОК 2";
        QTest::newRow("spaces") << "  "
                                << "  ";
    }
    void theFieldWhileTicked() {
        QFETCH(QString, typed);
        QFETCH(QString, name2);
        fixture::type(edit(2), typed);
        QTest::mouseClick(computerBox(), Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(computerBox()->isChecked());
        QVERIFY(!edit(2)->isEnabled());
        QCOMPARE(edit(2)->text(), QStringLiteral("КОМПЬЮТЕР"));
        QTest::mouseClick(computerBox(), Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(edit(2)->isEnabled());
        QCOMPARE(edit(2)->text(), typed.toUpper());
        playButton()->click();
        QCOMPARE(QString::fromStdString(Form1->game().playerName(2)), name2);
        QVERIFY(!Form1->game().computerPlays());
    }

    // "Играть !" with the box ticked: player 2 is the computer, named so, for that game; the
    // box keeps its state into the next game, which may choose otherwise.
    void theChoiceHoldsForTheGameAndIsOfferedAgain() {
        fixture::type(edit(1), "аня");
        fixture::type(edit(2), "боря");
        computerBox()->click();
        playButton()->click();
        const game::Game& g = Form1->game();
        QVERIFY(g.computerPlays());
        QCOMPARE(QString::fromStdString(g.playerName(2)), QStringLiteral("КОМПЬЮТЕР"));
        QCOMPARE(Form1->nameLabel(2)->text(), QStringLiteral("КОМПЬЮТЕР"));
        QCOMPARE(Form1->nameLabel(1)->text(), QStringLiteral("АНЯ"));
        QCOMPARE(g.currentPlayer(), 1);
        QVERIFY(announcer->isVisible());
        fixture::button(announcer, "Button1")->click();

        enternames->show();
        QVERIFY(computerBox()->isChecked());
        QVERIFY(!edit(2)->isEnabled());
        QCOMPARE(edit(2)->text(), QStringLiteral("КОМПЬЮТЕР"));
        computerBox()->click();
        QCOMPARE(edit(2)->text(), QStringLiteral("БОРЯ"));
        playButton()->click();
        QVERIFY(!g.computerPlays());
        QCOMPARE(QString::fromStdString(g.playerName(2)), QStringLiteral("БОРЯ"));
    }
};

int main(int argc, char** argv) {
    return fixture::run<ComputerChoiceTest>(argc, argv);
}

#include "ComputerChoiceTest.moc"
