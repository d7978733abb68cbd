#include "TimerWaker.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr long kNanosPerSecond = 1'000'000'000;
// When a wake-up finds the timer not yet due, the loop is woken again this much later, a few
// times at most: the handler may be busy past the next due time, and then nothing is to be woken.
constexpr long kNudgeNanos = 50'000;
constexpr int kMaxNudges = 3;

timespec now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

timespec plus(timespec t, long nanos) {
    t.tv_sec += nanos / kNanosPerSecond;
    t.tv_nsec += nanos % kNanosPerSecond;
    if (t.tv_nsec >= kNanosPerSecond) {
        ++t.tv_sec;
        t.tv_nsec -= kNanosPerSecond;
    }
    return t;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

TimerWaker::TimerWaker(QTimer& timer, QObject* parent) : QObject(parent), timer_(timer) {
    // Qt's timers run on the monotonic clock too.
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        return; // the timer keeps Qt's own, coarser schedule
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TimerWaker::woken);
    timer_.installEventFilter(this);
}

TimerWaker::~TimerWaker() {
    if (fd_ >= 0) {
        delete notifier_;
        close(fd_);
    }
}

void TimerWaker::started() {
    if (fd_ < 0) {
        return;
    }
    if (!timer_.isActive()) {
        disarm();
        return;
    }
    // Qt took its start time just before this, so this due time is at most a few microseconds
    // late, never early.
    due_ = plus(now(), static_cast<long>(timer_.interval()) * 1'000'000);
    arm(due_);
}

bool TimerWaker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &timer_ && event->type() == QEvent::Timer && fd_ >= 0) {
        // The next due time as Qt reckons it: one interval on, or one interval from now when
        // the tick came later than that.
        const long interval = static_cast<long>(timer_.interval()) * 1'000'000;
        const timespec at = now();
        due_ = plus(due_, interval);
        if (before(due_, at)) {
            due_ = plus(at, interval);
        }
        arm(due_);
    }
    return QObject::eventFilter(watched, event);
}

void TimerWaker::woken() {
    std::uint64_t expirations = 0;
    // Nothing to read when the timer fired first in this pass and set the next due time.
    if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) {
        return;
    }
    if (!timer_.isActive()) {
        waiting_ = false;
        return;
    }
    // The timer fires in this same pass of the loop unless it is not due yet or is still busy
    // in its previous tick; a short wait covers the first case.
    if (waiting_ && nudges_ < kMaxNudges) {
        ++nudges_;
        const timespec next = plus(now(), kNudgeNanos);
        itimerspec spec{};
        spec.it_value = next;
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
    }
}

void TimerWaker::arm(const timespec& at) {
    itimerspec spec{};
    spec.it_value = at;
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
    waiting_ = true;
    nudges_ = 0;
}

void TimerWaker::disarm() {
    const itimerspec spec{};
    timerfd_settime(fd_, 0, &spec, nullptr);
    waiting_ = false;
}
