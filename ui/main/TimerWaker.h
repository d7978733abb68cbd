#pragma once

#include <QObject>

#include <ctime>

class QSocketNotifier;
class QTimer;

// Wakes the event loop when a repeating timer falls due. Qt waits for its timers in whole
// milliseconds, rounded up from the moment the loop goes to sleep, so a 1 ms timer whose handler
// works for 0.3 ms ticks every 1.3 ms or so. A Linux timer descriptor, set to the timer's next due
// time, wakes the loop in time for the timer to fire on its own schedule; the timer and its
// handler are untouched. Call started() after each start() or setInterval() of the timer.
class TimerWaker : public QObject {
public:
    explicit TimerWaker(QTimer& timer, QObject* parent = nullptr);
    ~TimerWaker() override;
    TimerWaker(const TimerWaker&) = delete;
    TimerWaker& operator=(const TimerWaker&) = delete;

    // The timer has just been started (or stopped).
    void started();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void woken();
    void arm(const timespec& at);
    void disarm();

    QTimer& timer_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    timespec due_{};
    bool waiting_ = false; // armed for due_, and the timer has not fired since
    int nudges_ = 0;
};
