#include "DialogKit.h"

#include "MainUnit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace dialogs {

void centreOnScreen(QWidget& window) {
    QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry());
    window.move(area.topLeft());
}

QPixmap randomFace() {
    return Form1->faceBitmap(Form1->game().randomFace());
}

void fitToText(std::initializer_list<QLabel*> labels) {
    for (QLabel* label : labels) {
        label->adjustSize();
    }
}

} // namespace dialogs
