/*
 * Gives the yes/no dialogs their shared behaviour and leaves both answers to the derived class.
 * That class must call bind() before the first showing, since FormShow() uses the stored controls.
 */
#include "Confirmation.h"

#include "DialogKit.h"
#include "PictureBox.h"

#include "game/Game.h"

#include <QLabel>
#include <QPushButton>

Confirmation::Confirmation(game::Game& game, Tune tune, QWidget* parent)
    : ui::Form<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowStaysOnTopHint),
      game_(game), tune_(tune) {}

void Confirmation::bind(QPushButton* no, QPushButton* yes, PictureBox* dice, QLabel* question) {
    no_ = no;
    dice_ = dice;
    dialogs::fitToText({question});
    connect(no, &QPushButton::clicked, this, &Confirmation::BitBtn1Click);
    connect(yes, &QPushButton::clicked, this, &Confirmation::yesClick);
}

void Confirmation::FormShow() {
    dice_->setPixmap(dialogs::randomFace(game_));
    no_->setFocus();
    if (tune_ == Tune::Paused) {
        game_.confirmationShown();
    }
}

// Termination ends the modal loop without done(), so the tune is not resumed then.
void Confirmation::done(int result) {
    // Matches the call made in FormShow().
    if (tune_ == Tune::Paused) {
        game_.confirmationClosed();
    }
    QDialog::done(result);
}

// The override of BitBtn1Click() must not call reject(), or the two would call each other without
// end.
void Confirmation::reject() {
    BitBtn1Click();
}
