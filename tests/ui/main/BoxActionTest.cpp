// A score box's accessible actions, as screen readers, voice control and switch access do them:
// "Toggle" and "Press" click the box as the mouse does. In the mover's own turn they tick the
// category, with the hand-over's sound and the turn announcer; on the other side's sheet and in
// the turn of a seat played from elsewhere they do nothing, and the box stays unchecked. The names
// dialog's check box keeps Qt's own toggle.

#include "TableFixture.h"

#include "InputGate.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace {

using game::Category;

void waitForRest() {
    QTRY_VERIFY_WITH_TIMEOUT(!Form1->Thrower.isActive() && !Form1->novo.isActive(), 15000);
}

void act(QWidget* widget, const QString& action) {
    QAccessible::queryAccessibleInterface(widget)->actionInterface()->doAction(action);
}

} // namespace

class BoxActionTest : public QObject {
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
    }
    void cleanup() { destroyWindows(); }

    void scoreBox_data() {
        QTest::addColumn<bool>("awaysTurn"); // the seat from elsewhere has player 2's turn
        QTest::addColumn<int>("player");     // whose box
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("ticks");
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const QString press = QAccessibleActionInterface::pressAction();
        QTest::newRow("own turn, Toggle") << false << 1 << toggle << true;
        QTest::newRow("own turn, Press") << false << 1 << press << true;
        QTest::newRow("the other side's box") << false << 2 << toggle << false;
        QTest::newRow("a seat from elsewhere, Toggle") << true << 2 << toggle << false;
        QTest::newRow("a seat from elsewhere, Press") << true << 2 << press << false;
    }
    void scoreBox() {
        QFETCH(bool, awaysTurn);
        QFETCH(int, player);
        QFETCH(QString, action);
        QFETCH(bool, ticks);
        game::Game& g = Form1->game();
        seat_.on = awaysTurn;
        if (awaysTurn) {
            dice_->add({1, 2, 3, 4, 6});
            Form1->BeakerImageClick();
            waitForRest();
            QTest::mouseClick(Form1->categoryBox(1, Category::Choice), Qt::LeftButton, {},
                              QPoint(6, 8));
        }
        // The mover's throw, the person's or the seat's.
        dice_->add({5, 5, 5, 5, 5});
        Form1->BeakerImageClick();
        waitForRest();
        const int mover = g.currentPlayer();
        audio::SoundPlayer& handOver = Form1->soundPlayer(game::Sound::MediaPlayer1);
        handOver.rewind();

        QCheckBox* box = Form1->categoryBox(player, Category::Zorvik);
        act(box, action);
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(!box->isDown()); // Qt's own Press clicks once its animation ends
        QCOMPARE(g.entry(player, Category::Zorvik).ticked, ticks);
        QCOMPARE(g.currentPlayer(), ticks ? 3 - mover : mover);
        QCOMPARE(announcer->isVisible(), ticks);
        fixture::verifyMirror();
        if (ticks) {
            QCOMPARE(Form1->ui.PtsSum1->text(), QStringLiteral("50"));
            QTRY_VERIFY(handOver.position() > 0);
        } else {
            QCOMPARE(handOver.position(), 0);
        }
    }

    void namesDialogBoxKeepsQtsToggle() {
        auto* box = enternames->findChild<QCheckBox*>("CheckBox1");
        const bool before = box->isChecked();
        act(box, QAccessibleActionInterface::toggleAction());
        QCOMPARE(box->isChecked(), !before);
    }
};

int main(int argc, char** argv) {
    return fixture::run<BoxActionTest>(argc, argv);
}

#include "BoxActionTest.moc"
