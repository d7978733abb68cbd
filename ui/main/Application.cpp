#include "Application.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// Lets the tests run the real program without anyone to close its error boxes.
int autoCloseMilliseconds() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZORVIKI_TEST_AUTOCLOSE_MS", &ok);
    return ok ? ms : -1;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("Зорвики"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
    return false;
}

void Application::showError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Зорвики"), text, QMessageBox::Ok);
    if (const int ms = autoCloseMilliseconds(); ms >= 0) {
        QTimer::singleShot(ms, &box, &QMessageBox::accept);
    }
    box.exec();
}
