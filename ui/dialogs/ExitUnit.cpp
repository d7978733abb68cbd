#include "ExitUnit.h"

#include "assets/Pictures.h"

#include <QCoreApplication>

Texiter1* exiter1 = nullptr;

Texiter1::Texiter1(game::Game& game, QWidget* parent) : Confirmation(game, Tune::Paused, parent) {
    ui.setupUi(this);
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_no.png")));
    ui.yes->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_yes.png")));
    bind(ui.BitBtn1, ui.yes, ui.Dice6, ui.Label1);
}

void Texiter1::BitBtn1Click() {
    done(QDialog::Rejected);
}

// exit(), not quit(): quit() would ask the main window to close, and it refuses.
void Texiter1::yesClick() {
    QCoreApplication::exit(0);
}
