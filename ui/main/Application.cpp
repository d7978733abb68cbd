#include "Application.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

const QString kTitle = QStringLiteral("Зорвики");

// Lets the tests run the real program without anyone to close its error boxes.
int autoCloseMilliseconds() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZORVIKI_TEST_AUTOCLOSE_MS", &ok);
    return ok ? ms : -1;
}

} // namespace

// The program's title names its main window and captions its error boxes. It is deliberately not
// the application's display name: Qt would append that to every dialog's caption on X11.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok);
    if (const int ms = autoCloseMilliseconds(); ms >= 0) {
        QTimer::singleShot(ms, &box, &QMessageBox::accept);
    }
    box.exec();
}
