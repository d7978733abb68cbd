#include "ExitUnit.h"

#include "assets/Pictures.h"

#include <QCoreApplication>

Texiter1* exiter1 = nullptr;

ExitQuestion::ExitQuestion(game::Game& game, Tune tune, QWidget* parent)
    : Confirmation(game, tune, parent) {}

void ExitQuestion::setGlyphs(QPushButton* no, QPushButton* yes) {
    no->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_no.png")));
    yes->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_yes.png")));
}

void ExitQuestion::BitBtn1Click() {
    done(QDialog::Rejected);
}

// exit(), not quit(): quit() would ask the main window to close, and it refuses.
void ExitQuestion::yesClick() {
    QCoreApplication::exit(0);
}

Texiter1::Texiter1(game::Game& game, QWidget* parent) : ExitQuestion(game, Tune::Paused, parent) {
    setUp(ui);
}
