#include "SubUnit.h"

#include <QKeyEvent>

Tannouncer* announcer = nullptr;

Tannouncer::Tannouncer(QWidget* parent)
    : ui::Form<QDialog>(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowStaysOnTopHint) {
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

// Being a tool window, it takes the keyboard when shown (see ui::Form), so that Enter confirms
// the turn without a mouse.
void Tannouncer::FormShow() {
    emit tableEnabled(false);
}

void Tannouncer::FormHide() {
    emit tableEnabled(true);
}

void Tannouncer::keyPressEvent(QKeyEvent* event) {
    // Only "OK" confirms the turn; Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
