#include "Driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace e2e {

namespace {

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

void printWidget(const QWidget* w, int depth) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        text = button->text();
    } else if (w->isWindow()) {
        text = w->windowTitle();
    }
    QStringList state;
    if (!w->isEnabled()) {
        state << QStringLiteral("disabled");
    }
    if (w->isWindow()) {
        const QWindow* handle = w->windowHandle();
        state << (handle != nullptr && handle->isExposed() ? QStringLiteral("exposed")
                                                           : QStringLiteral("not exposed"));
        if (QApplication::activeWindow() == w) {
            state << QStringLiteral("active");
        }
    }
    if (QApplication::focusWidget() == w) {
        state << QStringLiteral("focus");
    }
    const QRect g = w->geometry();
    std::fprintf(stderr, "%*s%s %s \"%s\" %dx%d+%d+%d %s\n", depth * 2, "",
                 w->metaObject()->className(), qPrintable(w->objectName()), qPrintable(text),
                 g.width(), g.height(), g.x(), g.y(), qPrintable(state.join(QLatin1Char(' '))));
    for (const QObject* child : w->children()) {
        const auto* cw = qobject_cast<const QWidget*>(child);
        if (cw != nullptr && !cw->isWindow() && cw->isVisible()) {
            printWidget(cw, depth + 1);
        }
    }
}

// What a person needs to see why a step failed: the shown windows with their widgets, and the
// stacks of this program's threads (gdb attached to it).
void printReport() {
    std::fprintf(stderr, "e2e: the shown windows\n");
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            printWidget(w, 1);
        }
    }
    std::fprintf(stderr, "e2e: the stacks of the threads\n");
    std::fflush(stderr);
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::ForwardedChannels);
    gdb.start(QStringLiteral("gdb"),
              {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-p"),
               QString::number(getpid()), QStringLiteral("-ex"),
               QStringLiteral("thread apply all bt")});
    if (!gdb.waitForFinished(120000)) {
        std::fprintf(stderr, "e2e: gdb did not run: %s\n", qPrintable(gdb.errorString()));
    }
}

} // namespace

Driver::Driver(QObject* parent) : QObject(parent) {
    poll_.setInterval(2);
    connect(&poll_, &QTimer::timeout, this, &Driver::poll);
}

void Driver::step(const QString& what, Condition ready, Action act, int timeoutMs) {
    steps_.push_back({what, std::move(ready), std::move(act), timeoutMs});
    wake();
}

void Driver::wake() {
    if (started_ && !stopped_ && !poll_.isActive()) {
        poll_.start();
    }
}

void Driver::waitFor(const QString& what, Condition ready, int timeoutMs) {
    step(
        what, std::move(ready), [] {}, timeoutMs);
}

void Driver::insertNext(const QString& what, Condition ready, Action act, int timeoutMs) {
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(insertAt_), steps_.size());
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(at),
                  {what, std::move(ready), std::move(act), timeoutMs});
    ++insertAt_;
    wake();
}

void Driver::start() {
    started_ = true;
    poll_.start();
}

void Driver::fail(const QString& message, bool fatal) {
    const QString line = QStringLiteral("[%1] %2").arg(current_, message);
    std::fprintf(stderr, "e2e: %s\n", line.toLocal8Bit().constData());
    if (failures_.isEmpty()) {
        printReport();
    }
    failures_ << line;
    if (fatal && !stopped_) {
        stopped_ = true;
        poll_.stop();
        steps_.clear();
        // Keeps ending loops: one may start after this (the main loop, when the failure comes
        // before it runs).
        auto* stop = new QTimer(this);
        connect(stop, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        stop->start(50);
        QCoreApplication::exit(3);
    }
}

void Driver::poll() {
    // The previous action has been scheduled but has not started yet.
    if (stopped_) {
        return;
    }
    if (watch_) {
        if (const QString bad = watch_(); !bad.isEmpty()) {
            fail(bad, true);
            return;
        }
    }
    if (pending_) {
        return;
    }
    if (steps_.empty()) {
        // Nothing to wait for: stop polling until a step is added.
        poll_.stop();
        return;
    }
    Step& next = steps_.front();
    if (waitingSince_ < 0) {
        waitingSince_ = now();
        current_ = next.what;
    }
    bool ready = false;
    try {
        ready = next.ready();
    } catch (const std::exception& e) {
        fail(QStringLiteral("condition threw: %1").arg(QString::fromUtf8(e.what())), true);
        return;
    }
    if (!ready) {
        if (now() - waitingSince_ > next.timeoutMs) {
            fail(QStringLiteral("timed out after %1 ms; %2")
                     .arg(next.timeoutMs)
                     .arg(describe_ ? describe_() : QString()),
                 true);
        }
        return;
    }
    Action act = std::move(next.act);
    steps_.pop_front();
    waitingSince_ = -1;
    pending_ = true;
    // A fresh single-shot timer: if the action runs a modal loop, this driver's own timer is not
    // blocked by it and keeps polling inside that loop. Not a zero timeout, which would post an
    // event: the action runs among the timers, as a timer handler of the program would, so that a
    // timer it starts does not fire before the loop it ends has returned.
    QTimer::singleShot(1, Qt::PreciseTimer, this, [this, act = std::move(act)] {
        pending_ = false;
        insertAt_ = 0;
        if (stopped_) {
            return;
        }
        ++actionsRun_;
        if (beforeEach_) {
            beforeEach_();
        }
        act();
    });
}

} // namespace e2e
