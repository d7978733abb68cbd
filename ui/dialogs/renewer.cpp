#include "renewer.h"

#include "MainUnit.h"

Texiter3* exiter3 = nullptr;

Texiter3::Texiter3(QWidget* parent) : Confirmation(parent) {
    ui.setupUi(this);
    bind(ui.BitBtn1, ui.yes, ui.Dice6, ui.Label1);
}

void Texiter3::FormShow() {
    Confirmation::FormShow();
    Form1->game().confirmationShown();
}

void Texiter3::done(int result) {
    FormClose();
    Confirmation::done(result);
}

void Texiter3::FormClose() {
    Form1->game().confirmationClosed();
}

// Escape and the window manager's close come here too, and answer No.
void Texiter3::BitBtn1Click() {
    done(No);
}

void Texiter3::yesClick() {
    done(Yes);
}
