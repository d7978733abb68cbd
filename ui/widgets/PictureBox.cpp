#include "PictureBox.h"

#include "assets/Pictures.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPixmap(const QPixmap& pixmap) {
    if (pixmap.cacheKey() == pixmap_.cacheKey()) {
        return;
    }
    pixmap_ = pixmap;
    prepare();
}

void PictureBox::setSource(const QString& path) {
    source_ = path;
    setPixmap(assets::load(path));
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    prepare();
}

void PictureBox::setTransparent(bool on) {
    if (transparent_ != on) {
        transparent_ = on;
        prepare();
    }
}

void PictureBox::setStretch(bool on) {
    stretch_ = on;
    update();
}

void PictureBox::prepare() {
    shown_ = transparent_ ? assets::keyedTransparent(pixmap_) : pixmap_;
    if (autoSize_ && !pixmap_.isNull()) {
        resize(sizeHint());
    }
    update();
}

// In logical pixels: a picture for a high-density screen has the same size as its plain one.
QSize PictureBox::sizeHint() const {
    return pixmap_.isNull() ? QSize(0, 0) : pixmap_.deviceIndependentSize().toSize();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) {
        return;
    }
    QPainter painter(this);
    if (stretch_) {
        painter.drawPixmap(rect(), shown_);
    } else {
        painter.drawPixmap(0, 0, shown_);
    }
}

void PictureBox::click() {
    if (isVisible() && isEnabled()) {
        emit clicked();
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    // A disabled widget gets no mouse events at all; the check keeps programmatic events honest.
    if (click && isEnabled()) {
        emit clicked();
    }
}
