#include "ExitUnit.h"

#include "DialogKit.h"
#include "MainUnit.h"
#include "assets/Pictures.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShowEvent>

Texiter1* exiter1 = nullptr;

Texiter1::Texiter1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    ui.setupUi(this);
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_no.png")));
    ui.yes->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_yes.png")));
    dialogs::fitToText({ui.Label1});
    connect(ui.BitBtn1, &QPushButton::clicked, this, &Texiter1::BitBtn1Click);
    connect(ui.yes, &QPushButton::clicked, this, &Texiter1::yesClick);
}

void Texiter1::setVisible(bool visible) {
    if (visible) {
        dialogs::centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

void Texiter1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void Texiter1::FormShow() {
    ui.Dice6->setPixmap(dialogs::randomFace());
    ui.BitBtn1->setFocus();
    Form1->game().confirmationShown();
}

// Termination ends the modal loop without done(), so the music is not resumed then.
void Texiter1::done(int result) {
    FormClose();
    QDialog::done(result);
}

void Texiter1::FormClose() {
    Form1->game().confirmationClosed();
}

void Texiter1::reject() {
    BitBtn1Click();
}

void Texiter1::BitBtn1Click() {
    done(QDialog::Rejected);
}

// exit(), not quit(): quit() would ask the main window to close, and it refuses.
void Texiter1::yesClick() {
    QCoreApplication::exit(0);
}
