#include "SubUnit.h"

#include "MainUnit.h"
#include "Placement.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

Tannouncer* announcer = nullptr;

Tannouncer::Tannouncer(QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    ui.setupUi(this);
    setFixedSize(size());
    ensurePolished();
    ui.Label1->adjustSize();
    ui.PlName->adjustSize();
    connect(ui.Button1, &QPushButton::clicked, this, &Tannouncer::Button1Click);
}

void Tannouncer::prepare(const QString& name, const QColor& colour) {
    ui.PlName->setText(name);
    QPalette palette = ui.PlName->palette();
    palette.setColor(QPalette::WindowText, colour);
    ui.PlName->setPalette(palette);
    ui.PlName->adjustSize();
    ui.PlName->move((frameGeometry().width() - ui.PlName->width()) / 2, ui.PlName->y());
}

void Tannouncer::Button1Click() {
    close();
}

void Tannouncer::setVisible(bool visible) {
    if (visible) {
        ui::centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

void Tannouncer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        Form1->setEnabled(false);
        // It takes the keyboard, so that Enter confirms the turn without a mouse.
        activateWindow();
    }
}

void Tannouncer::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        Form1->setEnabled(true);
        // The keyboard goes back to the table for the next turn, with or without a window
        // manager to hand it on.
        Form1->activateWindow();
    }
}

void Tannouncer::keyPressEvent(QKeyEvent* event) {
    // Only "OK" confirms the turn; Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
