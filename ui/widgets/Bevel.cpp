#include "Bevel.h"

#include <QPainter>

Bevel::Bevel(QWidget* parent) : QWidget(parent) {
    // Only lines: what lies below shows through, and clicks go to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::setLines(Lines lines) {
    lines_ = lines;
    update();
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const int right = width() - 1;
    const int bottom = height() - 1;
    auto box = [&](const QColor& colour, int left, int top, int r, int b) {
        painter.setPen(colour);
        painter.drawRect(left, top, r - left, b - top);
    };
    switch (lines_) {
    case SunkenOutline:
        painter.setPen(shadow);
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        painter.setPen(highlight);
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, 0, right, bottom);
        break;
    case EtchedGroove:
        box(shadow, 0, 0, right - 1, bottom - 1);
        box(highlight, 1, 1, right, bottom);
        break;
    case RaisedRidge:
        box(highlight, 0, 0, right - 1, bottom - 1);
        box(shadow, 1, 1, right, bottom);
        break;
    }
}
