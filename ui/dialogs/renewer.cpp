#include "renewer.h"

Texiter3* exiter3 = nullptr;

Texiter3::Texiter3(game::Game& game, QWidget* parent) : Confirmation(game, Tune::Paused, parent) {
    ui.setupUi(this);
    bind(ui.BitBtn1, ui.yes, ui.Dice6, ui.Label1);
}

// Escape and the window manager's close come here too, and answer No.
void Texiter3::BitBtn1Click() {
    done(No);
}

void Texiter3::yesClick() {
    done(Yes);
}
