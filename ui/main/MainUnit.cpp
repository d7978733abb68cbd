#include "MainUnit.h"

#include "Accessibility.h"
#include "AccessibleNames.h"
#include "FittedText.h"
#include "Form.h"
#include "NetworkSeat.h"
#include "PictureBox.h"
#include "Placement.h"
#include "ReaderTexts.h"
#include "SplUnit.h"
#include "StatusHint.h"
#include "SubUnit.h"
#include "TableKeys.h"
#include "TableWidgets.h"

#include "Enames.h"
#include "ExitUnit.h"
#include "Razbor.h"
#include "ScrTbl.h"
#include "Win.h"
#include "abun.h"
#include "renewer.h"
#include "ruofga.h"

#include "assets/GrphUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QThread>

#include <array>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

QString toQString(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TForm1::TForm1(std::unique_ptr<game::DieSource> dice, QWidget* parent)
    : QMainWindow(parent, ui::kMinimiseAndClose),
      game_(*this, dice ? std::move(dice) : std::make_unique<game::RandomDice>()) {
    setProperty(reader::kScoreSheet, true); // before setupUi makes the boxes
    ui.setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    widgets_ = std::make_unique<const TableWidgets>(ui);
    notice_ = new reader::Notice(ui.centralwidget);
    keys_ = std::make_unique<TableKeys>(*this, *widgets_, game_, input_);
    hint_ = std::make_unique<StatusHint>(*this, input_, game_, *ui.hint, *ui.Panel1, *notice_);
    network_ = std::make_unique<NetworkSeat>(
        game_, *this, *hint_, *notice_,
        NetworkSeat::Hooks{[this](const game::Move& move) { performMove(move); },
                           [this] { mirror(); }, [this] { showAnnouncer(); }});
    setUpLabels();
    setUpTimers();
    connectControls();

    // FormCreate: the state of a fresh game; its last step switches the music off.
    game_.formCreate();
    mirror();
}

void TForm1::setUpLabels() {
    // The status bar is disabled, so that it takes no input, yet its texts are not greyed.
    for (QLabel* panel : {ui.Panel1, ui.Panel2, ui.Panel3}) {
        panel->ensurePolished();
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         QApplication::palette().color(QPalette::Active, QPalette::ButtonText));
        panel->setPalette(palette);
    }
    // The labels that grow with their texts.
    for (const auto& sheet : widgets_->labels) {
        for (QLabel* label : sheet) {
            ui::rememberPadding(label);
        }
    }
    for (QLabel* label : {ui.PtsSum1, ui.PtsSum2, ui.PlayerOnesName, ui.PlayerTwosName}) {
        ui::rememberPadding(label);
    }
}

void TForm1::setUpTimers() {
    // Coarse timers may fire up to 5 % early, which the animation's pace would show.
    Thrower.setTimerType(Qt::PreciseTimer);
    novo.setTimerType(Qt::PreciseTimer);
    Thrower.setInterval(175);
    novo.setInterval(175);
    ooTimer1.setInterval(1);
    Timer1.setInterval(1000);
    connect(&Thrower, &QTimer::timeout, this, &TForm1::ThrowerTimer);
    connect(&novo, &QTimer::timeout, this, &TForm1::novoTimer);
    connect(&ooTimer1, &QTimer::timeout, this, &TForm1::ooTimer1Timer);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1.start();
}

void TForm1::connectControls() {
    connect(ui.BeakerImage, &PictureBox::clicked, this, &TForm1::BeakerImageClick);
    connect(ui.Dice1, &PictureBox::clicked, this, &TForm1::Dice1Click);
    connect(ui.Dice2, &PictureBox::clicked, this, &TForm1::Dice2Click);
    connect(ui.Dice3, &PictureBox::clicked, this, &TForm1::Dice3Click);
    connect(ui.Dice4, &PictureBox::clicked, this, &TForm1::Dice4Click);
    connect(ui.Dice5, &PictureBox::clicked, this, &TForm1::Dice5Click);

    // `clicked` comes only from the user (mouse or space), never from the mirror.
    using Handler = void (TForm1::*)();
    const std::array<std::array<Handler, game::kCategoryCount>, game::kPlayerCount> handlers = {
        {{&TForm1::Zorvik1Click, &TForm1::Bigstraight1Click, &TForm1::Smallstraight1Click,
          &TForm1::Fullhouse1Click, &TForm1::FourOK1Click, &TForm1::Choice1Click,
          &TForm1::Sixes1Click, &TForm1::Fives1Click, &TForm1::Fours1Click, &TForm1::Threes1Click,
          &TForm1::Deuces1Click, &TForm1::Aces1Click},
         {&TForm1::Zorvik2Click, &TForm1::BigStraight2Click, &TForm1::SmallStraight2Click,
          &TForm1::FullHouse2Click, &TForm1::FourOK2Click, &TForm1::Choice2Click,
          &TForm1::Sixes2Click, &TForm1::Fives2Click, &TForm1::Fours2Click, &TForm1::Threes2Click,
          &TForm1::Deuces2Click, &TForm1::Aces2Click}}};
    for (std::size_t p = 0; p < handlers.size(); ++p) {
        for (std::size_t c = 0; c < handlers[p].size(); ++c) {
            connect(widgets_->boxes[p][c], &QCheckBox::clicked, this, handlers[p][c]);
        }
    }

    connect(ui.N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(ui.netgame, &QAction::triggered, this, &TForm1::netgameClick);
    connect(ui.N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ui.N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(ui.N8, &QAction::triggered, this, &TForm1::N8Click);
    connect(ui.N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(ui.N12, &QAction::triggered, this, &TForm1::N12Click);
    connect(ui.animnorm, &QAction::triggered, this, &TForm1::animnormClick);
    connect(ui.animfast, &QAction::triggered, this, &TForm1::animfastClick);
    connect(ui.animnone, &QAction::triggered, this, &TForm1::animnoneClick);
    connect(ui.compnovice, &QAction::triggered, this, &TForm1::compnoviceClick);
    connect(ui.compamateur, &QAction::triggered, this, &TForm1::compamateurClick);
    connect(ui.compmaster, &QAction::triggered, this, &TForm1::compmasterClick);
    connect(ui.zvuk, &QAction::triggered, this, &TForm1::zvukClick);
    connect(ui.muson, &QAction::triggered, this, &TForm1::musonClick);
    connect(ui.hint, &QAction::triggered, this, &TForm1::hintClick);
    connect(ui.review, &QAction::triggered, this, &TForm1::reviewClick);
    connect(ui.N2, &QMenu::aboutToShow, this, [this] { hint_->refreshItem(); });

    // During another seat's turn the table takes no clicks or keys from a person.
    input_.addSeat(computer_);
    input_.addSeat(*network_);
    input_.guard(widgets_->cup);
    for (PictureBox* die : widgets_->dice) {
        input_.guard(die);
    }
    for (const auto& sheet : widgets_->boxes) {
        for (QCheckBox* box : sheet) {
            input_.guard(box);
        }
    }
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

QCheckBox* TForm1::categoryBox(int player, game::Category c) const {
    return widgets_->box(player, c);
}

QLabel* TForm1::pointsLabel(int player, game::Category c) const {
    return widgets_->points(player, c);
}

PictureBox* TForm1::diceImage(int die) const {
    return widgets_->die(die);
}

PictureBox* TForm1::throwMarker(int marker) const {
    return widgets_->marker(marker);
}

QLabel* TForm1::nameLabel(int player) const {
    return widgets_->name(player);
}

QPixmap TForm1::faceBitmap(int face) const {
    return faceBitmaps_.at(static_cast<std::size_t>(face - 1)).copy();
}

// The first game starts from the table's first showing, in this order:
//   1. setVisible (below) runs FormShow before the window is mapped;
//   2. FormShow shows the start-up splash modally: Form2->exec();
//   3. the splash, closing by itself or on a click, arms ooTimer1 (1 ms; connected in
//      createWindows);
//   4. ooTimer1Timer opens the names dialog over the table, and the names start the game.
void TForm1::setVisible(bool visible) {
    if (visible && !shownOnce_) {
        shownOnce_ = true;
        ui::centreOnScreen(*this);
        FormShow();
    }
    QMainWindow::setVisible(visible);
}

void TForm1::FormShow() {
    for (int n = 1; n <= 5; ++n) {
        beakerFrames_[static_cast<std::size_t>(n - 1)] =
            Graphica->picture(QStringLiteral("Bk%1").arg(n));
    }
    for (int n = 1; n <= 6; ++n) {
        faceBitmaps_[static_cast<std::size_t>(n - 1)] =
            Graphica->picture(QStringLiteral("Dice%1").arg(n));
    }
    redMarker_ = Graphica->picture(QStringLiteral("RedB"));
    blueMarker_ = Graphica->picture(QStringLiteral("BlueB"));
    shownCupFrame_ = 0; // the holder's frames replace the definition's picture
    game_.formShow();
    mirror();
    Form2->exec();
}

void TForm1::mirror() {
    for (int p = 1; p <= 2; ++p) {
        for (auto c : game::kAllCategories) {
            const auto& e = game_.entry(p, c);
            QCheckBox* box = categoryBox(p, c);
            box->setChecked(e.ticked);
            box->setEnabled(e.boxEnabled);
            QLabel* label = pointsLabel(p, c);
            ui::setFittedText(label, toQString(e.points));
            label->setEnabled(e.labelEnabled);
        }
        ui::setFittedText(widgets_->sum(p), toQString(game_.sumText(p)));
        QLabel* name = nameLabel(p);
        ui::setFittedText(name, toQString(game_.nameLabelText(p)));
        name->setEnabled(game_.nameLabelEnabled(p));
    }

    for (int d = 1; d <= game::kDiceCount; ++d) {
        mirrorDie(d);
    }

    const int markerPlayer = game_.markerPlayer();
    if (markerPlayer != shownMarkerPlayer_) {
        shownMarkerPlayer_ = markerPlayer;
        const QPixmap picture = markerPlayer == 1   ? redMarker_.copy()
                                : markerPlayer == 2 ? blueMarker_.copy()
                                                    : QPixmap();
        for (PictureBox* marker : widgets_->markers) {
            marker->setPixmap(picture);
        }
    }
    for (int m = 1; m <= game::kThrowsPerTurn; ++m) {
        throwMarker(m)->setVisible(game_.markerVisible(m));
    }

    PictureBox* cup = ui.BeakerImage;
    cup->setEnabled(game_.cupEnabled());
    if (game_.cupFrame() != shownCupFrame_) {
        const QPixmap& frame = beakerFrames_.at(static_cast<std::size_t>(game_.cupFrame() - 1));
        if (!frame.isNull()) {
            shownCupFrame_ = game_.cupFrame();
            cup->setPixmap(frame);
        }
    }
    cup->move(cup->x(), game_.cupTop());

    mirrorAccessibleNames(*widgets_, game_);
    mirrorMenu();
    syncTimers();
    computer_.sync();
    network_->sync();
    hint_->refreshItem();
}

bool TForm1::focusNextPrevChild(bool next) {
    return keys_->focusNextPrevChild(next);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (keys_->keyPress(event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::mirrorDie(int die) {
    PictureBox* image = diceImage(die);
    const auto face = game_.diceOnTable()[static_cast<std::size_t>(die - 1)];
    auto& shown = shownFace_[static_cast<std::size_t>(die - 1)];
    if (face != 0 && face != shown) {
        shown = face;
        image->setPixmap(faceBitmaps_.at(static_cast<std::size_t>(face - 1)));
    }
    const game::Point at = game_.diePosition(die);
    image->move(at.left, at.top);
    image->setEnabled(game_.dieEnabled(die));
    image->setVisible(game_.dieVisible(die));
}

void TForm1::mirrorMenu() {
    ui.zvuk->setChecked(game_.zvuk());
    ui.muson->setChecked(game_.muson());
    // Plain check marks, not a radio group: each choice unticks the other two, and ticks itself
    // again when the ticked item is chosen once more.
    const int step = game_.animationStep();
    ui.animnorm->setChecked(step != 10 && step != 0);
    ui.animfast->setChecked(step == 10);
    ui.animnone->setChecked(step == 0);
    // The levels likewise.
    const game::Level level = computer_.level();
    ui.compnovice->setChecked(level == game::Level::novice);
    ui.compamateur->setChecked(level == game::Level::amateur);
    ui.compmaster->setChecked(level == game::Level::master);
    ui.review->setEnabled(game_.reviewedRecord().finishedTurns() > 0);
}

void TForm1::syncTimers() {
    const int interval = game_.timerInterval();
    // Setting a new interval restarts a running timer.
    for (QTimer* timer : {&Thrower, &novo}) {
        if (timer->interval() != interval) {
            timer->setInterval(interval);
        }
    }
    if (game_.throwerRunning() != Thrower.isActive()) {
        game_.throwerRunning() ? Thrower.start() : Thrower.stop();
    }
    if (game_.novoRunning() != novo.isActive()) {
        game_.novoRunning() ? novo.start() : novo.stop();
    }
}

void TForm1::sound(game::Sound which, game::SoundOp op) {
    sounds_.apply(which, op);
}

bool TForm1::musicAtEnd() {
    return sounds_.musicAtEnd();
}

void TForm1::dieLanded(int die) {
    mirrorDie(die);
    diceImage(die)->repaint();
}

void TForm1::pause(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void TForm1::dieMoved(int die) {
    const game::Point at = game_.diePosition(die);
    PictureBox* image = diceImage(die);
    image->move(at.left, at.top);
    image->repaint();
}

void TForm1::prepareAnnouncer(int player) {
    announcer->prepare(toQString(game_.playerName(player)), player == 1 ? kRed : kBlue);
}

void TForm1::showAnnouncer() {
    mirror();
    // Another seat's turn starts on its own, without the announcer.
    if (!input_.otherSeatsTurn()) {
        announcer->show();
    }
}

void TForm1::runWinnerDialog() {
    mirror();
    Winner->exec();
}

void TForm1::BeakerImageClick() {
    hint_->clearAdvice();
    game_.beakerClick();
    mirror();
}

void TForm1::ThrowerTimer() {
    const bool throwing = game_.throwerRunning();
    game_.throwerTick();
    mirror();
    if (throwing && !game_.throwerRunning()) {
        notice_->say(reader::thrown(game_.diceOnTable()));
    }
}

void TForm1::novoTimer() {
    game_.novoTick();
    mirror();
}

void TForm1::diceClick(int die) {
    hint_->clearAdvice();
    game_.diceClick(die);
    mirror();
}

void TForm1::categoryClick(int player, game::Category c) {
    hint_->clearAdvice();
    game_.setTicked(player, c, true);
    mirror();
}

void TForm1::chooseSpeed(int step) {
    game_.chooseSpeed(step);
    mirrorMenu();
    syncTimers();
    computer_.speedChanged();
}

void TForm1::chooseLevel(game::Level level) {
    computer_.setLevel(level);
    mirrorMenu();
}

void TForm1::zvukClick() {
    game_.zvukClick();
    mirrorMenu();
}

void TForm1::musonClick() {
    game_.musonClick();
    mirrorMenu();
}

void TForm1::Timer1Timer() {
    game_.musicLoopTick();
}

void TForm1::ooTimer1Timer() {
    // The splash arms this timer from inside its own modal loop, which may still run a due timer
    // before the first showing has mapped this window: the names dialog waits for the table.
    if (!isVisible()) {
        return;
    }
    ooTimer1.stop();
    setEnabled(false);
    enternames->exec();
    mirror();
}

void TForm1::N3Click() {
    if (exiter3->exec() == Texiter3::No) {
        return;
    }
    // In a network game the other side is asked first.
    if (network_->newGame()) {
        return;
    }
    game_.newGameReset();
    hint_->clearAdvice();
    mirror();
    enternames->exec();
    prepareAnnouncer(1);
    mirror();
}

void TForm1::netgameClick() {
    network_->open();
}

void TForm1::N5Click() {
    close();
}

void TForm1::N6Click() {
    rulezzz->show();
    rulezzz->raise();
    rulezzz->activateWindow();
}

void TForm1::N8Click() {
    aboutbox1->exec();
}

void TForm1::N9Click() {
    scoretable->show();
    scoretable->raise();
    scoretable->activateWindow();
}

void TForm1::reviewClick() {
    // Made at its first use: nothing of it at start-up. A child window, gone with the table.
    if (razbor == nullptr) {
        razbor = new Trazbor(game_, this);
    }
    razbor->refresh();
    razbor->show();
    razbor->raise();
    razbor->activateWindow();
}

void TForm1::N12Click() {
    Form2->exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The program ends only through "&Да" in the exit confirmation, which ends the event loop.
    event->ignore();
    exiter1->exec();
}

void TForm1::performComputerAction(const game::Action& action) {
    notice_->say(reader::computerAction(action, game_));
    switch (action.kind) {
    case game::Action::Kind::cup:
        BeakerImageClick();
        break;
    case game::Action::Kind::die:
        diceClick(action.die);
        break;
    case game::Action::Kind::tick:
        categoryClick(game_.currentPlayer(), action.category);
        break;
    case game::Action::Kind::none:
        break;
    }
}

void TForm1::performMove(const game::Move& move) {
    switch (move.kind) {
    case game::Move::Kind::throwDice:
        BeakerImageClick();
        break;
    case game::Move::Kind::returnDie:
        diceClick(move.die);
        break;
    case game::Move::Kind::tick:
        categoryClick(move.player, move.category);
        break;
    }
}

void TForm1::hintClick() {
    hint_->showAdvice();
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        hint_->refreshItem();
    }
    return handled;
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        hint_->refreshItem();
    }
}
