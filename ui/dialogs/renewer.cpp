#include "renewer.h"

#include "DialogKit.h"
#include "MainUnit.h"

#include <QPushButton>
#include <QShowEvent>

Texiter3* exiter3 = nullptr;

Texiter3::Texiter3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    ui.setupUi(this);
    dialogs::fitToText({ui.Label1});
    connect(ui.BitBtn1, &QPushButton::clicked, this, &Texiter3::BitBtn1Click);
    connect(ui.yes, &QPushButton::clicked, this, &Texiter3::yesClick);
}

void Texiter3::setVisible(bool visible) {
    if (visible) {
        dialogs::centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

void Texiter3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void Texiter3::FormShow() {
    ui.Dice6->setPixmap(dialogs::randomFace());
    ui.BitBtn1->setFocus();
    Form1->game().confirmationShown();
}

void Texiter3::done(int result) {
    FormClose();
    QDialog::done(result);
}

void Texiter3::FormClose() {
    Form1->game().confirmationClosed();
}

// Escape and the window manager's close both answer No.
void Texiter3::reject() {
    done(No);
}

void Texiter3::BitBtn1Click() {
    done(No);
}

void Texiter3::yesClick() {
    done(Yes);
}
