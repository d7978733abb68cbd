#include "abun.h"

#include "DialogKit.h"

#include <QKeyEvent>
#include <QPushButton>

Taboutbox1* aboutbox1 = nullptr;

Taboutbox1::Taboutbox1(QWidget* parent)
    : ui::Form<QDialog>(parent,
                        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint,
                        ui::Centring::FirstShowing) {
    ui.setupUi(this);
    dialogs::fitToText({ui.Label1, ui.StaticText1, ui.StaticText2, ui.StaticText3, ui.StaticText4,
                        ui.StaticText5, ui.StaticText7, ui.StaticText8});
    connect(ui.Button1, &QPushButton::clicked, this, &Taboutbox1::Button1Click);
}

// The box has no cancel button: it closes by "Играть !", Enter or its close box.
void Taboutbox1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Taboutbox1::Button1Click() {
    accept();
}
