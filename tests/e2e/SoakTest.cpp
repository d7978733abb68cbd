// Thousands of random clicks and keys on the real windows at the fastest animation speed: the cup,
// the dice, the boxes, the speed and sound menu items, the announcer, the names dialog, the end of
// a game and the restart confirmation, but never a way out of the program. After every event the
// table must mirror the model, the rules' invariants must hold while the table takes input, and
// nothing may be lost or done twice: a throw spends exactly one throw, a die changes its face only
// from the cup, every face drawn is a die landing or a confirmation's die. The names dialog's
// computer box is ticked at random: then player 2 plays by itself while the random events go on,
// each of its steps is one action of its own turn, and each of its turns ends with exactly one
// tick after one to three throws.
//
// ZORVIKI_SOAK_EVENTS (default 5000) and ZORVIKI_SOAK_SEED (default from the clock) change the run.

#include "Driver.h"
#include "Table.h"

#include "Application.h"
#include "ComputerSeat.h"
#include "Enames.h"
#include "Fonts.h"
#include "MainUnit.h"
#include "PictureBox.h"
#include "SplUnit.h"
#include "SubUnit.h"
#include "Win.h"
#include "Windows.h"
#include "renewer.h"

#include "game/ComputerPlayer.h"
#include "game/DieSource.h"
#include "game/Invariants.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

// The computer's seat at the table, among the seats the window layer made.
ComputerSeat& computerSeat() {
    for (Seat* seat : Form1->seats()) {
        if (auto* computer = dynamic_cast<ComputerSeat*>(seat)) {
            return *computer;
        }
    }
    throw std::logic_error("no computer at the table");
}

// What the last event was, for the checks that follow it.
enum class Event { other, cup, die, box };

struct Before {
    Event event = Event::other;
    int target = 0; // die number, or box index 0..23
    bool cupTookIt = false;
    bool dieTookIt = false;
    bool boxTookIt = false;
    int throwsLeft = 3;
    std::array<std::uint8_t, 5> dice{};
    std::size_t facesLeft = 0;
    bool restartShown = false;
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomEvents();

private:
    int random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    const game::Game& model() const { return Form1->game(); }
    bool settled() const {
        return !model().throwerRunning() && !model().novoRunning() && !Form1->Thrower.isActive() &&
               !Form1->novo.isActive();
    }

    void next();
    void act();
    void actOnTable();
    void checkLastEvent();
    void remember(Event e, int target);
    void settle();
    void topUpFaces();
    void computerStep();

    e2e::Driver* driver_ = nullptr;
    game::ScriptedDice* faces_ = nullptr;
    e2e::Table table_;
    std::mt19937 engine_;
    int eventsLeft_ = 0;
    int eventsDone_ = 0;
    int restoreSpeedIn_ = -1;
    Before before_;
    int throwsSeen_ = 0;
    int gamesEnded_ = 0;
    int restarts_ = 0;
    int computerThrows_ = 0; // in its turn so far
    int computerTurns_ = 0;
};

void SoakTest::topUpFaces() {
    while (faces_->remaining() < 16) {
        faces_->add(static_cast<std::uint8_t>(1 + random(6)));
    }
}

void SoakTest::remember(Event e, int target) {
    before_.event = e;
    before_.target = target;
    const auto& g = model();
    const bool person = !computerSeat().turn();
    before_.throwsLeft = g.throwsLeft();
    before_.dice = g.diceOnTable();
    before_.cupTookIt =
        person && e == Event::cup && e2e::tableTakesInput() && g.cupEnabled() && settled();
    before_.dieTookIt = person && e == Event::die && e2e::tableTakesInput() &&
                        g.dieVisible(target) && g.dieEnabled(target);
    if (e == Event::box) {
        const int player = target / game::kCategoryCount + 1;
        const auto c =
            game::kAllCategories[static_cast<std::size_t>(target % game::kCategoryCount)];
        before_.boxTookIt = person && e2e::tableTakesInput() && g.entry(player, c).boxEnabled;
    } else {
        before_.boxTookIt = false;
    }
    before_.facesLeft = faces_->remaining();
    before_.restartShown = exiter3->isVisible();
}

void SoakTest::checkLastEvent() {
    auto& d = *driver_;
    const auto& g = model();
    for (const QString& diff : table_.differences()) {
        d.fail("the table differs from the model: " + diff, true);
    }
    if (e2e::tableTakesInput()) {
        for (const auto& broken : game::brokenInvariants(g)) {
            d.fail("broken invariant: " + QString::fromStdString(broken), true);
        }
    }
    // Faces are drawn only by dice landing and by the restart confirmation's die.
    int landed = 0;
    const auto drawn = static_cast<int>(before_.facesLeft - faces_->remaining());
    for (std::size_t i = 0; i < 5; ++i) {
        const auto was = before_.dice[i];
        const auto now = g.diceOnTable()[i];
        const bool clicked = before_.dieTookIt && static_cast<int>(i) == before_.target - 1;
        if (clicked) {
            // Into the cup, and out again only by a throw that was under way.
            if (now != 0 && drawn == 0) {
                d.fail(QStringLiteral("die %1 was clicked on the table and did not go into the cup")
                           .arg(i + 1),
                       true);
            }
            landed += now != 0 ? 1 : 0;
            continue;
        }
        if (was != 0 && now != 0 && was != now) {
            d.fail(QStringLiteral("die %1 turned from %2 to %3 on the table")
                       .arg(i + 1)
                       .arg(was)
                       .arg(now),
                   true);
        }
        landed += was == 0 && now != 0 ? 1 : 0;
    }
    const int confirmations = !before_.restartShown && exiter3->isVisible() ? 1 : 0;
    if (drawn != landed + confirmations) {
        d.fail(QStringLiteral("%1 faces drawn for %2 dice landed and %3 confirmations")
                   .arg(drawn)
                   .arg(landed)
                   .arg(confirmations),
               true);
    }
    const int spent = before_.throwsLeft - g.throwsLeft();
    if (spent > 0) {
        // Only an accepted cup click spends a throw, and exactly one.
        if (before_.event != Event::cup || !before_.cupTookIt || spent != 1) {
            d.fail(QStringLiteral("throws left went from %1 to %2")
                       .arg(before_.throwsLeft)
                       .arg(g.throwsLeft()),
                   true);
        }
        ++throwsSeen_;
    } else if (before_.cupTookIt && spent == 0 && g.throwsLeft() != 3) {
        d.fail("an accepted cup click spent no throw", true);
    }
    if (before_.boxTookIt) {
        const int player = before_.target / game::kCategoryCount + 1;
        const auto c =
            game::kAllCategories[static_cast<std::size_t>(before_.target % game::kCategoryCount)];
        // Ticked, unless the end of that game has already cleared the sheets again.
        if (!g.entry(player, c).ticked && !Winner->isVisible() && !enternames->isVisible()) {
            d.fail(QStringLiteral("an enabled box of player %1 was clicked and is not ticked")
                       .arg(player),
                   true);
        }
    }
    settle();
}

// What follows is measured from here.
void SoakTest::settle() {
    const auto& g = model();
    before_.event = Event::other;
    before_.cupTookIt = before_.dieTookIt = before_.boxTookIt = false;
    before_.throwsLeft = g.throwsLeft();
    before_.dice = g.diceOnTable();
    before_.restartShown = exiter3->isVisible();
    topUpFaces();
    before_.facesLeft = faces_->remaining();
}

// One run of the computer's timer, between the person's events: at most one action of its own
// turn, as its rules allow.
void SoakTest::computerStep() {
    checkLastEvent();
    auto& d = *driver_;
    const auto& g = model();
    const bool turn = computerSeat().turn();
    const int throwsLeft = g.throwsLeft();
    const auto dice = g.diceOnTable();
    const auto open = game::openCategories(g, 2);
    const int ended = gamesEnded_ + restarts_;
    computerSeat().act();
    if (gamesEnded_ + restarts_ != ended || Winner->isVisible()) {
        // Its last tick ended the game, and the end-of-game dialog has run meanwhile.
        computerThrows_ = 0;
        settle();
        return;
    }
    const auto after = game::openCategories(g, 2);
    const bool threw = g.throwsLeft() == throwsLeft - 1;
    const bool ticked = after != open;
    int returned = 0;
    // A tick's hand-over puts every die back into the cup; only otherwise was a die returned.
    for (std::size_t i = 0; !ticked && i < dice.size(); ++i) {
        returned += dice[i] != 0 && g.diceOnTable()[i] == 0 ? 1 : 0;
    }
    if (!turn && (threw || returned > 0 || ticked)) {
        d.fail("the computer acted outside its turn", true);
    }
    if (int(threw) + int(returned > 0) + int(ticked) > 1 || returned > 1) {
        d.fail("the computer did more than one thing in one step", true);
    }
    if (ticked && (open.count() - after.count() != 1 || (open & after) != after)) {
        d.fail("the computer's tick did not use up exactly one of its categories", true);
    }
    if (throwsLeft == 3) {
        computerThrows_ = 0; // the start of its turn; a restart may have cut the last one short
    }
    computerThrows_ += threw ? 1 : 0;
    if (ticked) {
        if (computerThrows_ < 1 || computerThrows_ > 3) {
            d.fail(QStringLiteral("a turn of the computer with %1 throws").arg(computerThrows_),
                   true);
        }
        computerThrows_ = 0;
        ++computerTurns_;
    }
    settle();
}

// The next event waits until the window it goes to is on the screen and, for a dialog that takes
// keys, the active window: the modal one, else the announcer, else the table.
void SoakTest::next() {
    driver_->insertNext(
        QStringLiteral("event %1").arg(eventsDone_ + 1),
        [] {
            if (QApplication::activePopupWidget() != nullptr) {
                return false;
            }
            if (QWidget* modal = QApplication::activeModalWidget()) {
                return e2e::takesKeys(modal);
            }
            if (announcer->isVisible()) {
                return e2e::takesKeys(announcer);
            }
            return !Form1->isVisible() || e2e::onScreen(Form1);
        },
        [this] { act(); });
}

void SoakTest::act() {
    ++eventsDone_;
    --eventsLeft_;
    if (eventsLeft_ <= 0 && e2e::tableTakesInput()) {
        checkLastEvent();
        QCoreApplication::exit(0);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    const bool dialogUp = Form2->isVisible() || modal != nullptr || Winner->isVisible() ||
                          enternames->isVisible() || announcer->isVisible();
    if (dialogUp || !e2e::tableTakesInput()) {
        // Queued first: the event may run a modal loop, inside which the driver goes on.
        next();
    }
    if (Form2->isVisible()) {
        QTest::mouseClick(e2e::named(Form2, "Image1"), Qt::LeftButton);
    } else if (modal == exiter3) {
        switch (random(4)) {
        case 0:
            ++restarts_;
            QTest::mouseClick(e2e::named(exiter3, "yes"), Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(e2e::named(exiter3, "BitBtn1"), Qt::LeftButton);
            break;
        case 2:
            QTest::keyClick(exiter3, Qt::Key_Escape);
            break;
        default:
            QTest::keyClick(exiter3->focusWidget() ? exiter3->focusWidget() : exiter3,
                            Qt::Key_Return);
            break;
        }
    } else if (Winner->isVisible()) {
        ++gamesEnded_;
        if (chance(0.5)) {
            QTest::mouseClick(e2e::named(Winner, "BitBtn1"), Qt::LeftButton);
        } else {
            QTest::keyClick(Winner->focusWidget() ? Winner->focusWidget() : Winner, Qt::Key_Return);
        }
    } else if (enternames->isVisible()) {
        auto* edit = e2e::named<QLineEdit>(enternames, chance(0.5) ? "Edit1" : "Edit2");
        switch (random(5)) {
        case 0:
            e2e::typeText(edit, QString(QChar(0x0430 + random(32))));
            break;
        case 1:
            QTest::keyClick(edit, Qt::Key_Backspace);
            break;
        case 2:
            QTest::mouseClick(e2e::named(enternames, "CheckBox1"), Qt::LeftButton, {},
                              QPoint(6, 8));
            break;
        default:
            QTest::mouseClick(e2e::named(enternames, "BitBtn1"), Qt::LeftButton);
            break;
        }
    } else if (announcer->isVisible()) {
        switch (random(4)) {
        case 0:
            QTest::keyClick(announcer, Qt::Key_Return);
            break;
        case 1:
            // The table is disabled under the announcer: this must change nothing.
            remember(Event::cup, 0);
            QTest::mouseClick(table_.cup, Qt::LeftButton);
            break;
        default:
            QTest::mouseClick(e2e::named(announcer, "Button1"), Qt::LeftButton);
            break;
        }
    } else if (e2e::tableTakesInput()) {
        actOnTable();
    }
}

void SoakTest::actOnTable() {
    auto& d = *driver_;
    // A menu item through the mouse, step by step. In the computer's turn its tick may close the
    // menus between two steps: the item is then triggered at once.
    auto choose = [this, &d](const QStringList& path) {
        if (computerSeat().turn()) {
            Form1->findChild<QAction*>(path.back())->trigger();
            next();
            return;
        }
        e2e::chooseFromMenu(d, path);
        d.then("go on", [this] { next(); });
    };
    if (restoreSpeedIn_ == 0) {
        restoreSpeedIn_ = -1;
        choose({"N10", "anim", "animnone"});
        return;
    }
    if (restoreSpeedIn_ > 0) {
        --restoreSpeedIn_;
    }
    const int pick = random(1000);
    if (pick < 850 || pick >= 925) {
        // A click on the table may end the game and run the end-of-game dialog's loop.
        next();
    }
    if (pick < 300) {
        remember(Event::cup, 0);
        QTest::mouseClick(table_.cup, Qt::LeftButton);
    } else if (pick < 550) {
        const int die = 1 + random(5);
        // Only a die on the table can be clicked; a hidden one is not on the screen.
        if (table_.dice[static_cast<std::size_t>(die - 1)]->isVisible()) {
            remember(Event::die, die);
            QTest::mouseClick(table_.dice[static_cast<std::size_t>(die - 1)], Qt::LeftButton);
        }
    } else if (pick < 850) {
        const int index = random(2 * game::kCategoryCount);
        const int player = index / game::kCategoryCount + 1;
        const auto c = game::kAllCategories[static_cast<std::size_t>(index % game::kCategoryCount)];
        QCheckBox* box = table_.box(player, c);
        remember(Event::box, index);
        // Keys go to the table only while it is the active window.
        if (chance(0.3) && box->isEnabled() && e2e::takesKeys(Form1)) {
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        }
    } else if (pick < 920) {
        static const std::array<const char*, 5> items = {"animnorm", "animfast", "animnone", "zvuk",
                                                         "muson"};
        const char* item = items[static_cast<std::size_t>(random(5))];
        if (QLatin1String(item).startsWith(QLatin1String("anim"))) {
            if (QLatin1String(item) != QLatin1String("animnone")) {
                // Slower speeds only for a few events, to keep the run short.
                restoreSpeedIn_ = 1 + random(4);
            }
            choose({"N10", "anim", item});
        } else {
            choose({"N10", item});
        }
        return;
    } else if (pick < 925) {
        // A restart through F2; the table must be the active window for the shortcut.
        Form1->activateWindow();
        d.step(
            "F2", [] { return e2e::takesKeys(Form1) || !e2e::tableTakesInput(); },
            [this] {
                next();
                if (e2e::tableTakesInput() && e2e::takesKeys(Form1)) {
                    QTest::keyClick(Form1, Qt::Key_F2);
                }
            });
        return;
    }
    // Otherwise the table is brought to the front, as a click on its frame would (without a window
    // manager nothing activates it when a dialog goes); the timers run on until the next event.
    Form1->activateWindow();
}

void SoakTest::randomEvents() {
    if (!e2e::realDisplay()) {
        QSKIP("ZORVIKI_TEST_DISPLAY is not set: this test needs the real X server");
    }
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("ZORVIKI_SOAK_EVENTS", &ok);
    eventsLeft_ = ok ? events : 5000;
    const auto seed = qEnvironmentVariableIsSet("ZORVIKI_SOAK_SEED")
                          ? static_cast<unsigned>(qEnvironmentVariableIntValue("ZORVIKI_SOAK_SEED"))
                          : static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch());
    qInfo("soak seed %u, %d events", seed, eventsLeft_);
    engine_.seed(seed);

    auto dice = std::make_unique<game::ScriptedDice>();
    faces_ = dice.get();
    createWindows(std::move(dice));
    topUpFaces();
    table_ = e2e::Table::find();
    QVERIFY2(table_.missing.isEmpty(), qPrintable(table_.missing.join(' ')));

    e2e::Driver driver;
    driver_ = &driver;
    driver.setWatch(e2e::errorBoxText);
    driver.setDescribe(e2e::describeWindows);
    driver.setBeforeEachAction([this] { checkLastEvent(); });
    // The computer's steps are checked as they happen, between the person's events.
    QObject::disconnect(&computerSeat().timer, &QTimer::timeout, &computerSeat(), nullptr);
    connect(&computerSeat().timer, &QTimer::timeout, this, [this] {
        if (driver_ != nullptr) {
            computerStep();
        } else {
            computerSeat().act();
        }
    });
    before_.facesLeft = faces_->remaining();

    // Through the splash and the names to the table, then the fastest speed.
    driver.step(
        "splash", [] { return QApplication::activeModalWidget() == Form2; },
        [] { QTest::mouseClick(e2e::named(Form2, "Image1"), Qt::LeftButton); });
    driver.step(
        "names", [] { return QApplication::activeModalWidget() == enternames; },
        [] { QTest::mouseClick(e2e::named(enternames, "BitBtn1"), Qt::LeftButton); });
    driver.step(
        "announcer", [] { return announcer->isVisible(); },
        [] { QTest::keyClick(announcer, Qt::Key_Return); });
    e2e::chooseFromMenu(driver, {"N10", "anim", "animnone"});
    driver.then("random events", [this] { next(); });

    driver.start();
    Form1->show();
    const int status = QApplication::exec();

    const QStringList failures = driver.failures();
    const int done = eventsDone_;
    driver_ = nullptr;
    destroyWindows();
    qInfo("%d events, %d throws, %d games ended, %d restarts, %d turns of the computer", done,
          throwsSeen_, gamesEnded_, restarts_, computerTurns_);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(status, 0);
    QVERIFY(throwsSeen_ > 0);
}

int main(int argc, char** argv) {
    e2e::prepareEnvironment();
    Application app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    ui::installFonts();
    SoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SoakTest.moc"
