/*
 * Closes the splash through closeSplash, on a click or when the three-second timer fires; the
 * game's start-up flag decides whether closing is also announced.
 */
#include "SplUnit.h"

#include "game/Game.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(game::Game& game, QWidget* parent)
    : ui::Form<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint), game_(game) {
    ui.setupUi(this);
    setFixedSize(ui.Image1->size());
    connect(ui.Image1, &PictureBox::clicked, this, &TForm2::Image1Click);
    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    // Counted from the creation of the window, not from its showing.
    Timer1.start();
}

void TForm2::Image1Click() {
    closeSplash();
}

void TForm2::Timer1Timer() {
    closeSplash();
}

void TForm2::closeSplash() {
    if (game_.startupSplash()) {
        Timer1.stop();
        // Emitted before the flag is cleared, so directly connected slots still find
        // startupSplash() true.
        emit startupSplashClosed();
        game_.setStartupSplash(false);
    }
    // done() hides the window without going through reject(), which does nothing here.
    done(QDialog::Rejected);
}
