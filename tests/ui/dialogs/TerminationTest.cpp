// "&Да" in an exit confirmation ends the program with status 0 from any depth of nested modal
// dialogs: checked in process, as the application's own event loop returning 0, with the
// dialogs it ended left as they were (no close handler of theirs ran).

#include "DialogFixture.h"

#include "Enames.h"
#include "Ex2Unit.h"
#include "ExitUnit.h"
#include "Win.h"

#include <QCoreApplication>

namespace {

enum Where : int { OverTheGame, OverTheNamesDialog, OverTheEndOfGame };

constexpr int kGaveUp = 99;

} // namespace

class TerminationTest : public QObject {
    Q_OBJECT

private slots:
    void init() { dice = fixture::createTable(); }
    void cleanup() { destroyWindows(); }

    void yesEndsTheProgramWithStatusZero_data() {
        QTest::addColumn<int>("where");
        QTest::newRow("exiter1 over the game") << int(OverTheGame);
        QTest::newRow("exiter2 over the names dialog") << int(OverTheNamesDialog);
        QTest::newRow("exiter2 over the end-of-game dialog") << int(OverTheEndOfGame);
    }
    void yesEndsTheProgramWithStatusZero() {
        QFETCH(int, where);
        dice->add(6); // the exit confirmation's die
        QList<QWidget*> ended;
        auto yes = [&ended](QDialog* confirmation) {
            fixture::onModal(confirmation, [&ended, confirmation](QWidget*) {
                ended << confirmation;
                fixture::button(confirmation, "yes")->click();
            });
        };
        switch (where) {
        case OverTheGame:
            // Music on, so that a resume by exiter1's close handler would show.
            Form1->musonClick();
            yes(exiter1);
            QTimer::singleShot(0, Form1, [] { Form1->close(); });
            break;
        case OverTheNamesDialog:
            fixture::onModal(enternames, [&](QWidget*) {
                ended << enternames;
                yes(exiter2);
                fixture::button(enternames, "BitBtn2")->click();
            });
            QTimer::singleShot(0, Form1, [] { Form1->ooTimer1Timer(); });
            break;
        case OverTheEndOfGame:
            Form1->game().confirmNames("АНЯ", "БОРЯ");
            fixture::onModal(Winner, [&](QWidget*) {
                ended << Winner;
                yes(exiter2);
                fixture::button(Winner, "BitBtn2")->click();
            });
            QTimer::singleShot(0, Form1, [this] {
                fixture::playWholeGame(*dice, {6, 6, 6, 6, 6}, {1, 1, 1, 1, 1});
            });
            break;
        }
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kGaveUp); });
        watchdog.start(20000);

        QCOMPARE(QCoreApplication::exec(), 0);
        watchdog.stop();

        QVERIFY(!ended.isEmpty());
        // The loops ended without closing their dialogs, so none of their close handlers ran.
        for (QWidget* w : ended) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        }
        QVERIFY(Form1->isVisible());
        if (where == OverTheEndOfGame) {
            QVERIFY(Form1->game().gameOver());
        }
    }

private:
    game::ScriptedDice* dice = nullptr;
};

int main(int argc, char** argv) {
    return fixture::run<TerminationTest>(argc, argv);
}

#include "TerminationTest.moc"
