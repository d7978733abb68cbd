#pragma once

// What every window test shares: the program's application object and fonts around the test
// classes, and a way to act inside a modal window's loop.

#include "Application.h"
#include "Fonts.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace fixture {

// Runs `action` from inside the loop of `window` (or of any modal window when null) as soon as
// it is the active modal window.
inline void onModal(QWidget* window, std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, window, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && (window == nullptr || modal == window)) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}

// Tests that need the real X server take the one named by ZORVIKI_TEST_DISPLAY; without it they
// run on the offscreen platform and skip what needs the server. Call before run().
inline bool useXServer() {
    const QByteArray display = qgetenv("ZORVIKI_TEST_DISPLAY");
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return false;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

template <typename Test> int runOne(int argc, char** argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The program's application object and fonts, then each test class in turn.
template <typename... Tests> int run(int argc, char** argv) {
    Application app(argc, argv);
    ui::installFonts();
    return (runOne<Tests>(argc, argv) + ...);
}

} // namespace fixture
