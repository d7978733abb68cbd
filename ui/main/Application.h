#pragma once

#include <QApplication>

class QEvent;
class QObject;
class QString;

// The application object. An exception that escapes an event handler or a timer is shown in a
// modal error box captioned with the program's title, and the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // A modal error box with this text; the text also goes to the standard error stream.
    static void showError(const QString& text);
};
