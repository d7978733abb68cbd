#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace e2e {

// Plays a script of steps against the running windows. Each step waits until its condition holds
// and then acts. The actions run from their own timer callbacks, so that an action that opens a
// modal dialog blocks only itself: the driver keeps polling inside the dialog's loop and the next
// steps act on the dialog.
class Driver : public QObject {
    Q_OBJECT

public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    static constexpr int kDefaultTimeoutMs = 20000;

    explicit Driver(QObject* parent = nullptr);

    // Appends a step: wait until `ready` holds, then run `act`.
    void step(const QString& what, Condition ready, Action act, int timeoutMs = kDefaultTimeoutMs);
    // Appends a step that only waits.
    void waitFor(const QString& what, Condition ready, int timeoutMs = kDefaultTimeoutMs);
    // Appends an action to run as soon as the previous one has started.
    void then(const QString& what, Action act) {
        step(
            what, [] { return true; }, std::move(act));
    }
    // Inserts steps to run right after the current one (for scripts that decide as they go).
    void insertNext(const QString& what, Condition ready, Action act,
                    int timeoutMs = kDefaultTimeoutMs);

    // Runs before every action while the script plays; a check that fails calls fail().
    void setBeforeEachAction(Action hook) { beforeEach_ = std::move(hook); }
    // Asked at every poll; a non-empty answer is a fatal failure (an error box, say).
    void setWatch(std::function<QString()> watch) { watch_ = std::move(watch); }
    // Describes the windows when a step times out.
    void setDescribe(std::function<QString()> describe) { describe_ = std::move(describe); }

    void start();
    bool done() const { return steps_.empty() && !pending_; }

    // Records a failure with the step it happened in. A fatal failure stops the script and ends
    // every event loop with status 3.
    void fail(const QString& message, bool fatal = false);
    const QStringList& failures() const { return failures_; }
    const QString& currentStep() const { return current_; }
    int actionsRun() const { return actionsRun_; }

private:
    struct Step {
        QString what;
        Condition ready;
        Action act;
        int timeoutMs = kDefaultTimeoutMs;
    };

    void poll();
    void wake();

    std::deque<Step> steps_;
    QTimer poll_;
    qint64 waitingSince_ = -1;
    bool started_ = false;
    bool pending_ = false;
    bool stopped_ = false;
    int insertAt_ = 0;
    int actionsRun_ = 0;
    QString current_;
    QStringList failures_;
    Action beforeEach_;
    std::function<QString()> watch_;
    std::function<QString()> describe_;
};

} // namespace e2e
