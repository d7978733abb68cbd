#include "Confirmation.h"

#include "DialogKit.h"
#include "PictureBox.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

Confirmation::Confirmation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {}

void Confirmation::bind(QPushButton* no, QPushButton* yes, PictureBox* dice, QLabel* question) {
    no_ = no;
    dice_ = dice;
    dialogs::fitToText({question});
    connect(no, &QPushButton::clicked, this, &Confirmation::BitBtn1Click);
    connect(yes, &QPushButton::clicked, this, &Confirmation::yesClick);
}

void Confirmation::setVisible(bool visible) {
    if (visible) {
        dialogs::centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

void Confirmation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void Confirmation::FormShow() {
    dice_->setPixmap(dialogs::randomFace());
    no_->setFocus();
}

void Confirmation::reject() {
    BitBtn1Click();
}
