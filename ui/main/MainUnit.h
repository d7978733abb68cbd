#pragma once

#include "ui_MainUnit.h"

#include "InputGate.h"
#include "Seat.h"
#include "SoundRouter.h"

#include "game/Game.h"

#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCloseEvent;
class QCheckBox;
class QKeyEvent;
class QLabel;
class PictureBox;
class StatusHint;
class TableKeys;
struct TableWidgets;

namespace reader {
class Notice;
}

// The playing table. It keeps no game state: every handler calls the model and then mirrors it.
// The players not at this keyboard sit at it through seats, which it knows only as `Seat`s.
class TForm1 : public QMainWindow, public game::View, public Seat::Table {
    Q_OBJECT

public:
    explicit TForm1(std::unique_ptr<game::DieSource> dice = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    game::Game& game() { return game_; }
    // Copies the whole model onto the widgets, the animation timers included.
    void mirror() override;
    // A copy of the picture of face 1..6.
    QPixmap faceBitmap(int face) const;

    // The widgets, for the dialogs and the tests.
    Ui::TForm1 ui;
    QCheckBox* categoryBox(int player, game::Category c) const;
    QLabel* pointsLabel(int player, game::Category c) const;
    PictureBox* diceImage(int die) const;
    PictureBox* throwMarker(int marker) const;
    QLabel* nameLabel(int player) const;
    // The sound player behind each of the model's players.
    audio::SoundPlayer& soundPlayer(game::Sound which) { return sounds_.player(which); }
    // The fanfare is the end-of-game dialog's own player.
    void setFanfarePlayer(audio::SoundPlayer& player) { sounds_.setFanfare(player); }

    QTimer Thrower;
    QTimer novo;
    QTimer ooTimer1;
    QTimer Timer1;

    // The seats, in one list: those the window layer made at start-up, then any added since.
    const std::vector<Seat*>& seats() const { return seats_; }
    // Seats another player at the table; it must outlive the table.
    void addSeat(Seat& seat);
    // Whether the person at this keyboard may act: not in any seat's turn.
    InputGate& inputGate() { return input_; }

    // Whether a menu open over the table keeps it from rest: the hint's item is in one.
    enum class Menus : std::uint8_t { count, aside };
    bool atRest(Menus menus) const;

    // Seat::Table
    void perform(const game::Move& move, const QString& told) override;
    bool atRest() const override { return atRest(Menus::count); }
    void say(const QString& text) override;
    void setStatusText(const QString& text) override;
    void clearAdvice() override;
    QWidget& tableWindow() override { return *this; }

    // game::View
    void sound(game::Sound player, game::SoundOp op) override;
    bool musicAtEnd() override;
    void dieLanded(int die) override;
    void pause(int milliseconds) override;
    void dieMoved(int die) override;
    void prepareAnnouncer(int player) override;
    void showAnnouncer() override;
    void runWinnerDialog() override;

    void setVisible(bool visible) override;

    // Handlers.
    void BeakerImageClick();
    void ThrowerTimer();
    void novoTimer();
    void Dice1Click() { diceClick(1); }
    void Dice2Click() { diceClick(2); }
    void Dice3Click() { diceClick(3); }
    void Dice4Click() { diceClick(4); }
    void Dice5Click() { diceClick(5); }
    void Zorvik1Click() { categoryClick(1, game::Category::Zorvik); }
    void Bigstraight1Click() { categoryClick(1, game::Category::BigStraight); }
    void Smallstraight1Click() { categoryClick(1, game::Category::SmallStraight); }
    void Fullhouse1Click() { categoryClick(1, game::Category::FullHouse); }
    void FourOK1Click() { categoryClick(1, game::Category::FourOK); }
    void Choice1Click() { categoryClick(1, game::Category::Choice); }
    void Sixes1Click() { categoryClick(1, game::Category::Sixes); }
    void Fives1Click() { categoryClick(1, game::Category::Fives); }
    void Fours1Click() { categoryClick(1, game::Category::Fours); }
    void Threes1Click() { categoryClick(1, game::Category::Threes); }
    void Deuces1Click() { categoryClick(1, game::Category::Deuces); }
    void Aces1Click() { categoryClick(1, game::Category::Aces); }
    void Zorvik2Click() { categoryClick(2, game::Category::Zorvik); }
    void BigStraight2Click() { categoryClick(2, game::Category::BigStraight); }
    void SmallStraight2Click() { categoryClick(2, game::Category::SmallStraight); }
    void FullHouse2Click() { categoryClick(2, game::Category::FullHouse); }
    void FourOK2Click() { categoryClick(2, game::Category::FourOK); }
    void Choice2Click() { categoryClick(2, game::Category::Choice); }
    void Sixes2Click() { categoryClick(2, game::Category::Sixes); }
    void Fives2Click() { categoryClick(2, game::Category::Fives); }
    void Fours2Click() { categoryClick(2, game::Category::Fours); }
    void Threes2Click() { categoryClick(2, game::Category::Threes); }
    void Deuces2Click() { categoryClick(2, game::Category::Deuces); }
    void Aces2Click() { categoryClick(2, game::Category::Aces); }
    void N3Click();
    void N5Click();
    void N6Click();
    void N8Click();
    void N9Click();
    void N12Click();
    void animnormClick() { chooseSpeed(1); }
    void animfastClick() { chooseSpeed(10); }
    void animnoneClick() { chooseSpeed(0); }
    void zvukClick();
    void musonClick();
    void Timer1Timer();
    void ooTimer1Timer();
    void hintClick();
    void reviewClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab, Backtab and the arrows move only through the current player's open boxes.
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The constructor's steps: the status bar and the labels, the timers, the handlers of the
    // controls and the menu.
    void setUpLabels();
    void setUpTimers();
    void connectControls();

    void FormShow();
    void diceClick(int die);
    void categoryClick(int player, game::Category c);
    void chooseSpeed(int step);
    // The seats hear that the table has come to rest, if it has.
    void settle(const QWidget* closingMenu = nullptr);
    // The animation timers follow the model: running or not, and their interval.
    void syncTimers();
    void mirrorDie(int die);
    void mirrorMenu();

    SoundRouter sounds_;
    game::Game game_;
    bool shownOnce_ = false;
    std::vector<std::unique_ptr<Seat>> ownSeats_; // made by the window layer
    std::vector<Seat*> seats_;
    InputGate input_{*this, seats_};
    reader::Notice* notice_ = nullptr; // what a screen reader is told without a focus change
    // Made once the form is set up: they hold its widgets.
    std::unique_ptr<const TableWidgets> widgets_;
    std::unique_ptr<TableKeys> keys_;
    std::unique_ptr<StatusHint> hint_;

    // Pictures taken from the picture holder at the first showing.
    std::array<QPixmap, 6> faceBitmaps_;
    std::array<QPixmap, 5> beakerFrames_;
    QPixmap redMarker_;
    QPixmap blueMarker_;

    // What the widgets show now, so that the mirror sets pictures only when they change.
    std::array<int, game::kDiceCount> shownFace_{};
    int shownCupFrame_ = 1;
    int shownMarkerPlayer_ = 0;
};

extern TForm1* Form1;
