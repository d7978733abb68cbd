// The end-of-game dialog: the result for each outcome, the fanfare with music on and off,
// "&Еще раз" back to the names dialog over a reset table, and "&Выход" then "&Нет".

#include "DialogFixture.h"

#include "Enames.h"
#include "Ex2Unit.h"
#include "Win.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel* winnersName() {
    return fixture::element<QLabel>(Winner, "WinnersName");
}
QLabel* pob() {
    return fixture::element<QLabel>(Winner, "pob");
}

// What the dialog shows while it is open.
struct Shown {
    QString name;
    QColor colour;
    QString result;
    QWidget* focus = nullptr;
    bool fanfare = false;
};

Shown look() {
    Shown s;
    winnersName()->ensurePolished();
    s.name = winnersName()->text();
    s.colour = winnersName()->palette().color(QPalette::WindowText);
    s.result = pob()->text();
    s.focus = Winner->focusWidget();
    s.fanfare = Winner->fanfarePlayer().playing();
    return s;
}

} // namespace

class WinnerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dice = fixture::createTable();
        enternames->show();
        fixture::type(fixture::element(enternames, "Edit1"), "аня");
        fixture::type(fixture::element(enternames, "Edit2"), "боря");
        fixture::button(enternames, "BitBtn1")->click();
        fixture::button(announcer, "Button1")->click();
    }
    void cleanup() { destroyWindows(); }

    void resultAndPlayAgain_data() {
        QTest::addColumn<fixture::Faces>("faces1");
        QTest::addColumn<fixture::Faces>("faces2");
        QTest::addColumn<bool>("music");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("result");
        const fixture::Faces high{6, 6, 6, 6, 6};
        const fixture::Faces low{1, 1, 1, 1, 1};
        const QString won = QStringLiteral("ВЫ ПОБЕДИЛИ !");
        const QString drawn = QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !");
        for (bool music : {false, true}) {
            const char* m = music ? "music on" : "music off";
            QTest::addRow("player 1 wins, %s", m)
                << high << low << music << "АНЯ" << QColor(255, 0, 0) << won;
            QTest::addRow("player 2 wins, %s", m)
                << low << high << music << "БОРЯ" << QColor(0, 0, 255) << won;
            QTest::addRow("draw, %s", m)
                << high << high << music << "ВЕЛИКОЛЕПНО !" << QColor(0, 0, 0) << drawn;
        }
    }
    void resultAndPlayAgain() {
        QFETCH(fixture::Faces, faces1);
        QFETCH(fixture::Faces, faces2);
        QFETCH(bool, music);
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(QString, result);
        if (music != Form1->game().muson()) {
            Form1->musonClick();
        }

        Shown shown;
        bool opened = false;
        fixture::onModal(Winner, [&](QWidget*) {
            opened = true;
            shown = look();
            // Enter as soon as the dialog is shown acts as "&Еще раз".
            QTest::keyClick(Winner->focusWidget(), Qt::Key_Return);
        });
        fixture::playWholeGame(*dice, faces1, faces2);

        QVERIFY(opened);
        QCOMPARE(shown.name, name);
        QCOMPARE(shown.colour, colour);
        QCOMPARE(shown.result, result);
        QCOMPARE(shown.focus, fixture::button(Winner, "BitBtn1"));
        // With music off there is no fanfare, whatever the sound effects say.
        QCOMPARE(shown.fanfare, music);
        QVERIFY(!Winner->fanfarePlayer().playing());

        // The names dialog is open, not modal, with the last names, over a disabled table at the
        // start of a game.
        QVERIFY(!Winner->isVisible());
        QVERIFY(enternames->isVisible());
        QVERIFY(!enternames->isModal());
        QCOMPARE(fixture::element<QLineEdit>(enternames, "Edit1")->text(), QString("АНЯ"));
        QCOMPARE(fixture::element<QLineEdit>(enternames, "Edit2")->text(), QString("БОРЯ"));
        QVERIFY(!Form1->isEnabled());
        const game::Game& g = Form1->game();
        QVERIFY(!g.gameOver());
        QCOMPARE(g.currentPlayer(), 1);
        QCOMPARE(g.moveBar(), 1);
        QCOMPARE(g.throwsLeft(), 3);
        for (int p : {1, 2}) {
            QCOMPARE(g.sumText(p), std::string("0"));
            for (game::Category c : game::kAllCategories) {
                QVERIFY(!Form1->categoryBox(p, c)->isChecked());
                QCOMPARE(Form1->categoryBox(p, c)->isEnabledTo(Form1), p == 1);
                QCOMPARE(Form1->pointsLabel(p, c)->text(), QString("--"));
            }
        }

        // "Играть !" begins the next game: totals back to 0, player 1 announced.
        fixture::button(enternames, "BitBtn1")->click();
        QCOMPARE(g.total(1), 0);
        QCOMPARE(g.total(2), 0);
        QVERIFY(announcer->isVisible());
        QCOMPARE(fixture::element<QLabel>(announcer, "PlName")->text(), QString("АНЯ"));
    }

    // Escape does nothing; "&Выход" asks exiter2, whose "&Нет" leaves the dialog open with the
    // same result.
    void exitRefusedKeepsTheDialog() {
        Shown before, after;
        bool asked = false;
        bool stillOpenAfterEscape = false;
        fixture::onModal(Winner, [&](QWidget*) {
            before = look();
            QTest::keyClick(Winner->focusWidget(), Qt::Key_Escape);
            stillOpenAfterEscape = Winner->isVisible();
            dice->add(3);
            fixture::onModal(exiter2, [&](QWidget*) {
                asked = true;
                fixture::button(exiter2, "BitBtn1")->click();
            });
            fixture::button(Winner, "BitBtn2")->click();
            after = look();
            QVERIFY(Winner->isVisible());
            fixture::button(Winner, "BitBtn1")->click();
        });
        fixture::playWholeGame(*dice, {6, 6, 6, 6, 6}, {1, 1, 1, 1, 1});
        QVERIFY(stillOpenAfterEscape);
        QVERIFY(asked);
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.result, before.result);
        QVERIFY(enternames->isVisible());
    }

private:
    game::ScriptedDice* dice = nullptr;
};

int main(int argc, char** argv) {
    return fixture::run<WinnerTest>(argc, argv);
}

#include "WinnerTest.moc"
