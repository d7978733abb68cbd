#include "Ex2Unit.h"

#include "DialogKit.h"
#include "assets/Pictures.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShowEvent>

Texiter2* exiter2 = nullptr;

Texiter2::Texiter2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    ui.setupUi(this);
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_no.png")));
    ui.yes->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_yes.png")));
    dialogs::fitToText({ui.Label1});
    connect(ui.BitBtn1, &QPushButton::clicked, this, &Texiter2::BitBtn1Click);
    connect(ui.yes, &QPushButton::clicked, this, &Texiter2::yesClick);
}

void Texiter2::setVisible(bool visible) {
    if (visible) {
        dialogs::centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

void Texiter2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

// The music is already stopped under the names and the end-of-game dialogs.
void Texiter2::FormShow() {
    ui.Dice6->setPixmap(dialogs::randomFace());
    ui.BitBtn1->setFocus();
}

void Texiter2::reject() {
    BitBtn1Click();
}

void Texiter2::BitBtn1Click() {
    done(QDialog::Rejected);
}

// exit(), not quit(): quit() would ask the main window to close, and it refuses.
void Texiter2::yesClick() {
    QCoreApplication::exit(0);
}
