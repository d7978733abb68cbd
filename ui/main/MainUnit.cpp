#include "MainUnit.h"

#include "Accessibility.h"
#include "Form.h"
#include "PictureBox.h"
#include "Placement.h"
#include "ReaderTexts.h"
#include "SplUnit.h"
#include "SubUnit.h"

#include "Enames.h"
#include "ExitUnit.h"
#include "Razbor.h"
#include "ScrTbl.h"
#include "Win.h"
#include "abun.h"
#include "renewer.h"
#include "ruofga.h"

#include "assets/GrphUnit.h"
#include "audio/SoundPlayer.h"
#include "game/Hint.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QThread>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

TForm1* Form1 = nullptr;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Captions and text boxes grow to the right with their texts, keeping the padding they have in
// the window's definition.
constexpr const char* kPadding = "designPadding";

void rememberPadding(QLabel* label) {
    label->ensurePolished();
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    label->setProperty(kPadding, label->width() - advance);
}

void setFittedText(QLabel* label, const QString& text) {
    if (label->text() == text) {
        return;
    }
    label->setText(text);
    const int width =
        label->fontMetrics().horizontalAdvance(text) + label->property(kPadding).toInt();
    label->resize(width, label->height());
}

QString toQString(const std::string& s) {
    return QString::fromStdString(s);
}

const char* const kFaceWords[] = {"один", "два", "три", "четыре", "пять", "шесть"};

// Setting a name sends a change to screen readers, so only real changes are set.
void setAccessibleNameIfNew(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
}

} // namespace

TForm1::TForm1(std::unique_ptr<game::DieSource> dice, QWidget* parent)
    : QMainWindow(parent, ui::kMinimiseAndClose),
      game_(*this, dice ? std::move(dice) : std::make_unique<game::RandomDice>()) {
    ui.setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setUpWidgets();
    openSoundPlayers();
    setUpTimers();
    connectControls();

    // FormCreate: the state of a fresh game; its last step switches the music off.
    game_.formCreate();
    mirror();
}

void TForm1::setUpWidgets() {
    // The status bar is disabled, so that it takes no input, yet its texts are not greyed.
    for (QLabel* panel : {ui.Panel1, ui.Panel2, ui.Panel3}) {
        panel->ensurePolished();
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         QApplication::palette().color(QPalette::Active, QPalette::ButtonText));
        panel->setPalette(palette);
    }

    boxes_ = {{{ui.Zorvik1, ui.Bigstraight1, ui.Smallstraight1, ui.Fullhouse1, ui.FourOK1,
                ui.Choice1, ui.Sixes1, ui.Fives1, ui.Fours1, ui.Threes1, ui.Deuces1, ui.Aces1},
               {ui.Zorvik2, ui.BigStraight2, ui.SmallStraight2, ui.FullHouse2, ui.FourOK2,
                ui.Choice2, ui.Sixes2, ui.Fives2, ui.Fours2, ui.Threes2, ui.Deuces2, ui.Aces2}}};
    labels_ = {{{ui.PtsZorvik1, ui.PtsBigStraight1, ui.PtsSmallStraight1, ui.PtsFullHouse1,
                 ui.PtsFourOK1, ui.PtsChoice1, ui.PtsSixes1, ui.PtsFives1, ui.PtsFours1,
                 ui.PtsThrees1, ui.PtsDeuces1, ui.PtsAces1},
                {ui.PtsZorvik2, ui.PtsBigStraight2, ui.PtsSmallStraight2, ui.PtsFullHouse2,
                 ui.PtsFourOK2, ui.PtsChoice2, ui.PtsSixes2, ui.PtsFives2, ui.PtsFours2,
                 ui.PtsThrees2, ui.PtsDeuces2, ui.PtsAces2}}};
    dice_ = {ui.Dice1, ui.Dice2, ui.Dice3, ui.Dice4, ui.Dice5};
    markers_ = {ui.Ico1, ui.Ico2, ui.Ico3};
    names_ = {ui.PlayerOnesName, ui.PlayerTwosName};
    notice_ = new reader::Notice(ui.centralwidget);

    for (const auto& sheet : labels_) {
        for (QLabel* label : sheet) {
            rememberPadding(label);
        }
    }
    for (QLabel* label : {ui.PtsSum1, ui.PtsSum2, ui.PlayerOnesName, ui.PlayerTwosName}) {
        rememberPadding(label);
    }
}

void TForm1::openSoundPlayers() {
    // The window's sound players, opened in this order; a failure ends the start-up.
    mplayer_ = std::make_unique<audio::SoundPlayer>("sound/druck.wav");
    putplayer_ = std::make_unique<audio::SoundPlayer>("sound/Put.wav");
    musplayer_ = std::make_unique<audio::SoundPlayer>("sound/SL.mid");
    MediaPlayer1_ = std::make_unique<audio::SoundPlayer>("sound/type.wav");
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
            connect(boxes_[p][c], &QCheckBox::clicked, this, handlers[p][c]);
            // Out of Qt's own tab chain, so that activating the window focuses no box by itself;
            // the keys move the focus through focusNextPrevChild().
            boxes_[p][c]->setFocusPolicy(Qt::ClickFocus);
        }
    }

    connect(ui.N3, &QAction::triggered, this, &TForm1::N3Click);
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
    connect(ui.N2, &QMenu::aboutToShow, this, &TForm1::refreshHint);

    // During the computer's turn the table takes no clicks or keys from a person.
    ui.BeakerImage->installEventFilter(this);
    for (PictureBox* die : dice_) {
        die->installEventFilter(this);
    }
    for (const auto& sheet : boxes_) {
        for (QCheckBox* box : sheet) {
            box->installEventFilter(this);
        }
    }
    panelText_ = ui.Panel1->text();
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

QCheckBox* TForm1::categoryBox(int player, game::Category c) const {
    return boxes_.at(static_cast<std::size_t>(player - 1)).at(static_cast<std::size_t>(index(c)));
}

QLabel* TForm1::pointsLabel(int player, game::Category c) const {
    return labels_.at(static_cast<std::size_t>(player - 1)).at(static_cast<std::size_t>(index(c)));
}

PictureBox* TForm1::diceImage(int die) const {
    return dice_.at(static_cast<std::size_t>(die - 1));
}

PictureBox* TForm1::throwMarker(int marker) const {
    return markers_.at(static_cast<std::size_t>(marker - 1));
}

QLabel* TForm1::nameLabel(int player) const {
    return names_.at(static_cast<std::size_t>(player - 1));
}

QPixmap TForm1::faceBitmap(int face) const {
    return faceBitmaps_.at(static_cast<std::size_t>(face - 1)).copy();
}

void TForm1::setVisible(bool visible) {
    // The first showing runs FormShow, and with it the splash, before the window is mapped.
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
            setFittedText(label, toQString(e.points));
            label->setEnabled(e.labelEnabled);
        }
        setFittedText(p == 1 ? ui.PtsSum1 : ui.PtsSum2, toQString(game_.sumText(p)));
        QLabel* name = nameLabel(p);
        setFittedText(name, toQString(game_.nameLabelText(p)));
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
        for (PictureBox* marker : markers_) {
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

    mirrorAccessibleNames();
    mirrorMenu();
    syncTimers();
    computer_.sync();
    refreshHint();
}

void TForm1::mirrorAccessibleNames() {
    for (int d = 1; d <= game::kDiceCount; ++d) {
        const int face = game_.diceOnTable()[static_cast<std::size_t>(d - 1)];
        const QString shows =
            face == 0 ? QStringLiteral("в стакане") : QString::fromUtf8(kFaceWords[face - 1]);
        setAccessibleNameIfNew(diceImage(d), QStringLiteral("Кость %1: %2").arg(d).arg(shows));
    }
    // The strip too: after the last throw no marker is left to say so.
    const QString left = QStringLiteral("Осталось бросков: %1").arg(game_.throwsLeft());
    for (QWidget* marker : {ui.Ico1, ui.Ico2, ui.Ico3, ui.Image1}) {
        setAccessibleNameIfNew(marker, left);
    }
    setAccessibleNameIfNew(ui.PtsSum1, QStringLiteral("Сумма: ") + toQString(game_.sumText(1)));
    setAccessibleNameIfNew(ui.PtsSum2, QStringLiteral("Сумма: ") + toQString(game_.sumText(2)));
    // A box's caption alone says nothing of the points in the label beside it.
    for (int p = 1; p <= game::kPlayerCount; ++p) {
        for (auto c : game::kAllCategories) {
            const auto& e = game_.entry(p, c);
            setAccessibleNameIfNew(categoryBox(p, c), reader::categoryBox(c, e.points, e.ticked));
        }
    }
}

bool TForm1::tableTakesInput() const {
    // The turn announcer and the names dialog hold the window disabled; the computer's turn is
    // its own.
    return isEnabled() && !computerTurn();
}

void TForm1::moveBoxFocus(bool next) {
    const int player = game_.currentPlayer();
    std::vector<QCheckBox*> open;
    for (auto c : game::kAllCategories) {
        const auto& e = game_.entry(player, c);
        if (e.boxEnabled && !e.ticked) {
            open.push_back(categoryBox(player, c));
        }
    }
    if (open.empty()) {
        return;
    }
    const auto at = std::find(open.begin(), open.end(), focusWidget());
    QCheckBox* target = open.front();
    if (at != open.end() && next) {
        target = std::next(at) == open.end() ? open.front() : *std::next(at);
    } else if (at != open.end()) {
        target = at == open.begin() ? open.back() : *std::prev(at);
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TForm1::focusNextPrevChild(bool next) {
    // Qt asks this too when the focused box or the whole table is disabled: a ticked box, the
    // hand-over, the announcer at the start of every turn. The focus is then dropped, so that
    // a turn starts with no box focused and a stray Space ticks nothing.
    const QWidget* focused = focusWidget();
    if (!tableTakesInput() || (focused != nullptr && !focused->isEnabled())) {
        return false;
    }
    moveBoxFocus(next);
    return true;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || !tableTakesInput()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A held key acts once, as a held mouse button does: its repeats would throw again or take
    // back a die that has just landed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) {
            ui.BeakerImage->click();
        }
    } else if (key >= Qt::Key_1 && key <= Qt::Key_5) {
        if (!event->isAutoRepeat()) {
            diceImage(key - Qt::Key_1 + 1)->click();
        }
    } else if (key == Qt::Key_Up || key == Qt::Key_Left) {
        moveBoxFocus(false);
    } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
        moveBoxFocus(true);
    } else {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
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

audio::SoundPlayer& TForm1::soundPlayer(game::Sound which) {
    switch (which) {
    case game::Sound::mplayer:
        return *mplayer_;
    case game::Sound::putplayer:
        return *putplayer_;
    case game::Sound::musplayer:
        return *musplayer_;
    case game::Sound::MediaPlayer1:
        return *MediaPlayer1_;
    case game::Sound::fanfare:
        break;
    }
    return *fanfare_;
}

void TForm1::sound(game::Sound which, game::SoundOp op) {
    audio::SoundPlayer& p = soundPlayer(which);
    switch (op) {
    case game::SoundOp::play:
        p.play();
        break;
    case game::SoundOp::stop:
        p.stop();
        break;
    case game::SoundOp::rewind:
        p.rewind();
        break;
    case game::SoundOp::togglePause:
        p.togglePause();
        break;
    }
}

bool TForm1::musicAtEnd() {
    return musplayer_->position() == musplayer_->length();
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
    // The computer's turn starts on its own, without the announcer.
    if (!computerTurn()) {
        announcer->show();
    }
}

void TForm1::runWinnerDialog() {
    mirror();
    Winner->exec();
}

void TForm1::BeakerImageClick() {
    clearHint();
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
    clearHint();
    game_.diceClick(die);
    mirror();
}

void TForm1::categoryClick(int player, game::Category c) {
    clearHint();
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
    game_.newGameReset();
    clearHint();
    mirror();
    enternames->exec();
    prepareAnnouncer(1);
    mirror();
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
        new Trazbor(game_, this);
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

bool TForm1::computerTurn() const {
    return computer_.turn();
}

bool TForm1::personToAct() const {
    return isVisible() && tableTakesInput() && QApplication::activeModalWidget() == nullptr &&
           !game_.gameOver() && !game_.throwerRunning() && !game_.novoRunning();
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

void TForm1::refreshHint() {
    ui.hint->setEnabled(personToAct());
}

void TForm1::hintClick() {
    if (!personToAct()) {
        return;
    }
    ui.Panel1->setText(QString::fromStdString(game::hintText(game_)));
    notice_->say(ui.Panel1->text());
}

void TForm1::clearHint() {
    if (ui.Panel1->text() != panelText_) {
        ui.Panel1->setText(panelText_);
    }
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        refreshHint();
    }
    return handled;
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        refreshHint();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (computerTurn()) {
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
