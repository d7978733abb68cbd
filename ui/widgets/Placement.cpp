#include "Placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace ui {

void centreOnScreen(QWidget& window) {
    window.ensurePolished();
    if (QLayout* layout = window.layout()) {
        layout->activate();
    }
    window.winId(); // the native window, whose frame some platforms know before mapping it
    QSize outer = window.size();
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins frame = handle->frameMargins();
        outer += QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // move() places the frame's top-left corner.
    window.move(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, screen->availableGeometry())
            .topLeft());
}

} // namespace ui
