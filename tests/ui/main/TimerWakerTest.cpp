// A repeating timer kept on its schedule by a TimerWaker: ticks come at the timer's interval even
// when each tick's handler works for a good part of it, and the loop is left alone when nothing
// is due.

#include "TimerWaker.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

void busyFor(qint64 micros) {
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < micros * 1000) {
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs the event loop itself, which sleeps until the next due timer: QTest's waiting sleeps in
// steps of its own.
void runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(100);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(done());
}

// Counts the wake-ups the waker's descriptor delivers.
class WakeCounter : public QObject {
public:
    int wakes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::SockAct) {
            ++wakes;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TimerWakerTest : public QObject {
    Q_OBJECT

private slots:
    // Without the waker, Qt sleeps a whole millisecond after each handler, rounded up: the
    // intervals would measure the interval plus the handler's work.
    void ticksKeepTheirInterval_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("workMicros");
        QTest::addColumn<int>("firstInterval"); // the run starts at this one, then switches
        QTest::newRow("1 ms, idle handler") << 1 << 0 << 0;
        QTest::newRow("1 ms, handler busy 0.4 ms") << 1 << 400 << 0;
        QTest::newRow("4 ms, handler busy 2.5 ms") << 4 << 2500 << 0;
        QTest::newRow("1 ms after running at 7 ms") << 1 << 400 << 7;
    }
    void ticksKeepTheirInterval() {
        QFETCH(int, interval);
        QFETCH(int, workMicros);
        QFETCH(int, firstInterval);
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        TimerWaker waker(timer);
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        int ticks = 0;
        std::vector<double> ms;
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (firstInterval > 0 && ticks == 5) {
                // A new interval restarts the running timer, as the table does on a new speed.
                timer.setInterval(interval);
                waker.started();
                last = -1;
            } else if (ticks > 5 || firstInterval == 0) {
                const qint64 now = clock.nsecsElapsed();
                if (last >= 0) {
                    ms.push_back(static_cast<double>(now - last) / 1e6);
                }
                last = now;
            }
            busyFor(workMicros);
        });
        timer.start(firstInterval > 0 ? firstInterval : interval);
        waker.started();
        runUntil([&] { return ms.size() >= 150; });
        timer.stop();
        waker.started();
        // Up to 5 % late, and some room for a loaded machine.
        QVERIFY2(median(ms) < interval * 1.08,
                 qPrintable(QStringLiteral("median interval %1 ms").arg(median(ms))));
        QVERIFY2(median(ms) > interval * 0.95,
                 qPrintable(QStringLiteral("median interval %1 ms").arg(median(ms))));
    }

    // A handler that overruns its interval, busy or in a loop of its own (a modal dialog), gets
    // a few wake-ups per tick at most, not a busy loop; a stopped timer wakes nothing.
    void wakesOnlyForDueTicks_data() {
        QTest::addColumn<int>("busyMicros");
        QTest::addColumn<int>("innerLoopMs");
        QTest::newRow("busy 3 ms") << 3000 << 0;
        QTest::newRow("in a loop of its own for 20 ms") << 0 << 20;
    }
    void wakesOnlyForDueTicks() {
        QFETCH(int, busyMicros);
        QFETCH(int, innerLoopMs);
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        TimerWaker waker(timer);
        auto* notifier = waker.findChild<QSocketNotifier*>();
        QVERIFY(notifier);
        WakeCounter counter;
        notifier->installEventFilter(&counter);
        int ticks = 0;
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            busyFor(busyMicros);
            if (innerLoopMs > 0) {
                QEventLoop inner;
                QTimer::singleShot(innerLoopMs, Qt::PreciseTimer, &inner, &QEventLoop::quit);
                inner.exec();
            }
        });
        timer.start(1);
        waker.started();
        runUntil([&] { return ticks >= 10; });
        timer.stop();
        waker.started();
        // Per tick, one wake-up when due and three short waits at most; one tick more for the
        // tick that was cut short.
        QVERIFY2(counter.wakes <= 4 * (ticks + 1),
                 qPrintable(QStringLiteral("%1 wakes for %2 ticks").arg(counter.wakes).arg(ticks)));
        const int before = counter.wakes;
        QTest::qWait(50);
        QCOMPARE(counter.wakes, before);
    }
};

QTEST_MAIN(TimerWakerTest)
#include "TimerWakerTest.moc"
