// A seat played from elsewhere than this keyboard, seated as the computer's is: in its turn the
// table starts without the announcer, a person's clicks and keys on the cup, the dice and the
// boxes do nothing and the hint is off; once its turn is over the table is the person's again. A
// kind of seat the table was never told of plugs in and plays through the table alone.

#include "TableFixture.h"

#include "InputGate.h"
#include "renewer.h"

#include "game/Moves.h"

#include <deque>

namespace {

using game::Category;

void clickBox(int player, Category c) {
    QTest::mouseClick(Form1->categoryBox(player, c), Qt::LeftButton, {}, QPoint(6, 8));
}

void waitForRest() {
    QTRY_VERIFY_WITH_TIMEOUT(!Form1->Thrower.isActive() && !Form1->novo.isActive(), 15000);
}

// A kind of seat only this test knows: it plays player 2 from a script, one action after each
// rest of the table, and writes down what else it hears.
class ScriptedSeat : public QObject, public Seat {
public:
    ScriptedSeat() {
        // Not from inside the mirror that settled the table: one shot per action, as the computer.
        next_.setSingleShot(true);
        connect(&next_, &QTimer::timeout, this, &ScriptedSeat::act);
    }

    int side() const override { return 2; }
    bool turn() const override {
        return !script.empty() && Form1->game().currentPlayer() == side();
    }
    void settled() override {
        if (turn()) {
            next_.start(0);
        }
    }
    void optionsChanged() override { heard << "options"; }
    bool newGameAsked() override {
        heard << "new game";
        return true;
    }

    std::deque<game::Move> script;
    QStringList heard;
    int acted = 0;

private:
    void act() {
        if (!turn() || !Form1->atRest()) {
            return;
        }
        const game::Move move = script.front();
        script.pop_front();
        ++acted;
        Seat::Table& table = *Form1;
        table.perform(move, QStringLiteral("Гость играет"));
    }

    QTimer next_;
};

} // namespace

class SeatTest : public QObject {
    Q_OBJECT

    game::ScriptedDice* dice_ = nullptr;
    fixture::AwaySeat seat_; // outlives the table
    ScriptedSeat scripted_;  // likewise

private slots:
    void init() {
        dice_ = fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
        Form1->ui.animnone->trigger();
        Form1->addSeat(seat_);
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
        QVERIFY(!fixture::computer().turn());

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

    // Seated with addSeat alone, a new kind plays its turn through the table's handlers as a click
    // does (the model, the record, the hand-over and the announcer for the person after it), and
    // hears the options change and a new game asked for, which it may take over.
    void aNewKindPlugsIn() {
        seat_.on = false;
        using Kind = game::Move::Kind;
        scripted_.script = {{.kind = Kind::throwDice, .player = 2, .dice = 31},
                            {.kind = Kind::returnDie, .player = 2, .die = 5},
                            {.kind = Kind::throwDice, .player = 2, .dice = 16},
                            {.kind = Kind::tick, .player = 2, .category = Category::Sixes}};
        Form1->addSeat(scripted_);
        dice_->add({1, 2, 3, 4, 6});
        QTest::mouseClick(Form1->ui.BeakerImage, Qt::LeftButton);
        waitForRest();
        dice_->add({6, 6, 6, 6, 1, 6, 2}); // the last for the question's die
        clickBox(1, Category::Choice);
        QVERIFY(!announcer->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(Form1->game().currentPlayer(), 1, 15000);
        QCOMPARE(scripted_.acted, 4);
        const game::Game& g = Form1->game();
        QVERIFY(g.entry(2, Category::Sixes).ticked);
        QCOMPARE(g.total(2), 30);
        const game::TurnRecord& turn = g.record().turns().at(1);
        QCOMPARE(turn.player, 2);
        QCOMPARE(turn.throws.size(), std::size_t{2});
        QVERIFY(turn.throws[0].returned[4]);
        QVERIFY(announcer->isVisible());
        fixture::verifyMirror();

        Form1->ui.animfast->trigger();
        fixture::onModal(exiter3,
                         [](QWidget*) { exiter3->findChild<QPushButton*>("yes")->click(); });
        Form1->ui.N3->trigger();
        QCOMPARE(scripted_.heard, (QStringList{"options", "new game"}));
        QVERIFY2(g.entry(2, Category::Sixes).ticked, "the seat took the new game over");
    }
};

int main(int argc, char** argv) {
    return fixture::run<SeatTest>(argc, argv);
}

#include "SeatTest.moc"
