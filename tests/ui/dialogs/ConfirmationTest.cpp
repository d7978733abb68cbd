// The three confirmations: what each key and button answers, the die drawn afresh at every
// showing, and the restart that the "&Да" of exiter3 leads to.

#include "DialogFixture.h"

#include "Enames.h"
#include "Ex2Unit.h"
#include "ExitUnit.h"
#include "PictureBox.h"
#include "renewer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QDialog* confirmation(const QString& name) {
    if (name == "exiter1") {
        return exiter1;
    }
    if (name == "exiter2") {
        return exiter2;
    }
    return exiter3;
}

// What a player does in an open confirmation.
enum Act : int { EnterAtOnce, EscapeAtOnce, ClickNo, ClickYes, TabThenEnter };

void act(QDialog* dialog, int what) {
    switch (what) {
    case EnterAtOnce:
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        break;
    case EscapeAtOnce:
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        break;
    case ClickNo:
        fixture::button(dialog, "BitBtn1")->click();
        break;
    case ClickYes:
        fixture::button(dialog, "yes")->click();
        break;
    case TabThenEnter:
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        break;
    }
}

} // namespace

class ConfirmationTest : public QObject {
    Q_OBJECT

private slots:
    void init() { dice = fixture::createTable(); }
    void cleanup() { destroyWindows(); }

    // "&Нет" is first in the tab order and has the focus on opening, so Enter answers No;
    // "&Да" is the default button only once the focus has moved off "&Нет".
    void restartAnswers_data() {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter at once") << int(EnterAtOnce) << Texiter3::No;
        QTest::newRow("Escape") << int(EscapeAtOnce) << Texiter3::No;
        QTest::newRow("&Нет") << int(ClickNo) << Texiter3::No;
        QTest::newRow("&Да") << int(ClickYes) << Texiter3::Yes;
        QTest::newRow("Tab, then Enter") << int(TabThenEnter) << Texiter3::Yes;
    }
    void restartAnswers() {
        QFETCH(int, what);
        QFETCH(int, answer);
        dice->add(2);
        QWidget* focus = nullptr;
        fixture::onModal(exiter3, [&](QWidget*) {
            focus = exiter3->focusWidget();
            act(exiter3, what);
        });
        QCOMPARE(exiter3->exec(), answer);
        QCOMPARE(focus, fixture::button(exiter3, "BitBtn1"));
        QVERIFY(!exiter3->isVisible());
    }

    // "&Нет", Escape and Enter close an exit confirmation and end nothing.
    void exitConfirmationsCloseOnNo_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("what");
        for (const char* d : {"exiter1", "exiter2"}) {
            QTest::addRow("%s: Enter at once", d) << d << int(EnterAtOnce);
            QTest::addRow("%s: Escape", d) << d << int(EscapeAtOnce);
            QTest::addRow("%s: &Нет", d) << d << int(ClickNo);
        }
    }
    void exitConfirmationsCloseOnNo() {
        QFETCH(QString, dialog);
        QFETCH(int, what);
        QDialog* d = confirmation(dialog);
        dice->add(5);
        QWidget* focus = nullptr;
        fixture::onModal(d, [&](QWidget*) {
            focus = d->focusWidget();
            act(d, what);
        });
        d->exec();
        QCOMPARE(focus, fixture::button(d, "BitBtn1"));
        QVERIFY(!d->isVisible());
        QVERIFY(Form1->isVisible());
    }

    // Every showing puts a face drawn from the game's generator into Dice6, drawn with its
    // blue background keyed out.
    void eachShowingDrawsAFace_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* d : {"exiter1", "exiter2", "exiter3"}) {
            QTest::newRow(d) << d;
        }
    }
    void eachShowingDrawsAFace() {
        QFETCH(QString, dialog);
        QDialog* d = confirmation(dialog);
        auto* die = fixture::element<PictureBox>(d, "Dice6");
        QVERIFY(die->transparent());
        for (int face : {3, 3, 1, 6}) {
            dice->add(static_cast<std::uint8_t>(face));
            QImage shown;
            fixture::onModal(d, [&](QWidget*) {
                shown = fixture::image(die->pixmap());
                act(d, ClickNo);
            });
            d->exec();
            QCOMPARE(shown, fixture::image(Form1->faceBitmap(face)));
        }
        QCOMPARE(dice->remaining(), std::size_t{0});
    }

    // "&Нет" in the restart confirmation leaves the game as it was.
    void restartRefusedLeavesTheGame() {
        Form1->game().confirmNames("АНЯ", "БОРЯ");
        fixture::playTurn(*dice, {6, 6, 6, 6, 6});
        dice->add(1);
        fixture::onModal(exiter3, [](QWidget*) { act(exiter3, EnterAtOnce); });
        Form1->N3Click();
        const game::Game& g = Form1->game();
        QCOMPARE(g.currentPlayer(), 2);
        QCOMPARE(g.moveBar(), 2);
        QCOMPARE(g.total(1), 50);
        QVERIFY(g.entry(1, game::Category::Zorvik).ticked);
        QCOMPARE(Form1->nameLabel(1)->text(), QString("АНЯ"));
        QVERIFY(!enternames->isVisible());
    }

    // A restart during player 2's first turn: the switch stays at 2 behind the names dialog
    // until "Играть !" puts it to 1 without a hand-over; the next commit hands over normally.
    void restartDuringPlayerTwosFirstTurn() {
        enternames->show();
        fixture::type(fixture::element(enternames, "Edit1"), "аня");
        fixture::type(fixture::element(enternames, "Edit2"), "боря");
        fixture::button(enternames, "BitBtn1")->click();
        fixture::button(announcer, "Button1")->click();
        fixture::playTurn(*dice, {6, 6, 6, 6, 6});
        QCOMPARE(Form1->game().moveBar(), 2);
        dice->add(4);

        int switchBehindNames = 0;
        bool namesOpen = false;
        bool sheetAtStart = true;
        QString names1, names2;
        fixture::onModal(exiter3, [&](QWidget*) {
            fixture::onModal(enternames, [&](QWidget*) {
                namesOpen = true;
                const game::Game& g = Form1->game();
                switchBehindNames = g.moveBar();
                for (int p : {1, 2}) {
                    for (game::Category c : game::kAllCategories) {
                        sheetAtStart = sheetAtStart && !Form1->categoryBox(p, c)->isChecked() &&
                                       Form1->pointsLabel(p, c)->text() == "--" &&
                                       Form1->categoryBox(p, c)->isEnabledTo(Form1) == (p == 1);
                    }
                }
                names1 = Form1->nameLabel(1)->text();
                names2 = Form1->nameLabel(2)->text();
                fixture::button(enternames, "BitBtn1")->click();
            });
            act(exiter3, ClickYes);
        });
        Form1->N3Click();

        QVERIFY(namesOpen);
        QCOMPARE(switchBehindNames, 2);
        QVERIFY(sheetAtStart);
        QCOMPARE(names1, QString("ИГРОК 1"));
        QCOMPARE(names2, QString("ИГРОК 2"));
        const game::Game& g = Form1->game();
        QCOMPARE(g.moveBar(), 1);
        QCOMPARE(g.currentPlayer(), 1);
        QCOMPARE(g.total(1), 0);
        QCOMPARE(g.total(2), 0);
        // The fields kept the names of the game before.
        QCOMPARE(Form1->nameLabel(1)->text(), QString("АНЯ"));
        QCOMPARE(Form1->nameLabel(2)->text(), QString("БОРЯ"));
        QVERIFY(announcer->isVisible());
        fixture::button(announcer, "Button1")->click();

        fixture::playTurn(*dice, {1, 2, 3, 4, 5});
        QCOMPARE(g.moveBar(), 2);
        QCOMPARE(g.currentPlayer(), 2);
        QVERIFY(g.entry(2, game::Category::Zorvik).boxEnabled);
        QVERIFY(!g.entry(1, game::Category::BigStraight).boxEnabled);
    }

private:
    game::ScriptedDice* dice = nullptr;
};

int main(int argc, char** argv) {
    return fixture::run<ConfirmationTest>(argc, argv);
}

#include "ConfirmationTest.moc"
