// A seat played from elsewhere than this keyboard, added to the table's input gate as the
// computer's is: in its turn the table starts without the announcer, a person's clicks and keys on
// the cup, the dice and the boxes do nothing and the hint is off; once its turn is over the table
// is the person's again.

#include "TableFixture.h"

#include "InputGate.h"

namespace {

using game::Category;

void clickBox(int player, Category c) {
    QTest::mouseClick(Form1->categoryBox(player, c), Qt::LeftButton, {}, QPoint(6, 8));
}

void waitForRest() {
    QTRY_VERIFY_WITH_TIMEOUT(!Form1->Thrower.isActive() && !Form1->novo.isActive(), 15000);
}

} // namespace

class SeatTest : public QObject {
    Q_OBJECT

    game::ScriptedDice* dice_ = nullptr;
    fixture::AwaySeat seat_; // outlives the table

private slots:
    void init() {
        dice_ = fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
        Form1->ui.animnone->trigger();
        Form1->inputGate().addSeat(seat_);
        seat_.on = true;
    }
    void cleanup() { destroyWindows(); }

    void holdsTheTableInItsTurn() {
        dice_->add({1, 2, 3, 4, 6});
        QTest::mouseClick(Form1->ui.BeakerImage, Qt::LeftButton);
        waitForRest();
        clickBox(1, Category::Choice);
        QCOMPARE(Form1->game().currentPlayer(), 2);
        QVERIFY(!announcer->isVisible());
        QVERIFY(Form1->isEnabled());
        QVERIFY(!Form1->ui.hint->isEnabled());
        QVERIFY(!Form1->computerTurn());

        QTest::mouseClick(Form1->ui.BeakerImage, Qt::LeftButton);
        const QWidget* focus = Form1->focusWidget();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down}) {
            QTest::keyClick(Form1, key);
        }
        QCOMPARE(Form1->focusWidget(), focus);
        Form1->hintClick();
        QCOMPARE(Form1->game().throwsLeft(), 3);
        QCOMPARE(Form1->ui.Panel1->text(),
                 QStringLiteral("Старайтесь превысить счет противника по каждой категории"));

        // The seat acts through the table's handlers; a person's tick on its sheet does nothing.
        dice_->add({5, 5, 5, 5, 5});
        Form1->BeakerImageClick();
        waitForRest();
        clickBox(2, Category::Zorvik);
        QVERIFY(!Form1->game().entry(2, Category::Zorvik).ticked);
        QTest::keyClick(Form1, Qt::Key_1);
        QCOMPARE(Form1->game().diceOnTable()[0], 5);

        seat_.on = false;
        Form1->mirror();
        QVERIFY(Form1->ui.hint->isEnabled());
        clickBox(2, Category::Zorvik);
        QVERIFY(Form1->game().entry(2, Category::Zorvik).ticked);
        QVERIFY(announcer->isVisible());
    }
};

int main(int argc, char** argv) {
    return fixture::run<SeatTest>(argc, argv);
}

#include "SeatTest.moc"
