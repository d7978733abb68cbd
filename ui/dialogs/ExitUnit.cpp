#include "ExitUnit.h"

#include "MainUnit.h"
#include "assets/Pictures.h"

#include <QCoreApplication>

Texiter1* exiter1 = nullptr;

Texiter1::Texiter1(QWidget* parent) : Confirmation(parent) {
    ui.setupUi(this);
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_no.png")));
    ui.yes->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_yes.png")));
    bind(ui.BitBtn1, ui.yes, ui.Dice6, ui.Label1);
}

void Texiter1::FormShow() {
    Confirmation::FormShow();
    Form1->game().confirmationShown();
}

// Termination ends the modal loop without done(), so the music is not resumed then.
void Texiter1::done(int result) {
    FormClose();
    Confirmation::done(result);
}

void Texiter1::FormClose() {
    Form1->game().confirmationClosed();
}

void Texiter1::BitBtn1Click() {
    done(QDialog::Rejected);
}

// exit(), not quit(): quit() would ask the main window to close, and it refuses.
void Texiter1::yesClick() {
    QCoreApplication::exit(0);
}
