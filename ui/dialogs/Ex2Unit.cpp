#include "Ex2Unit.h"

#include "assets/Pictures.h"

#include <QCoreApplication>

Texiter2* exiter2 = nullptr;

Texiter2::Texiter2(game::Game& game, QWidget* parent)
    : Confirmation(game, Tune::LeftAlone, parent) {
    ui.setupUi(this);
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_no.png")));
    ui.yes->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_yes.png")));
    bind(ui.BitBtn1, ui.yes, ui.Dice6, ui.Label1);
}

void Texiter2::BitBtn1Click() {
    done(QDialog::Rejected);
}

// exit(), not quit(): quit() would ask the main window to close, and it refuses.
void Texiter2::yesClick() {
    QCoreApplication::exit(0);
}
