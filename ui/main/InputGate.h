#pragma once

#include <QObject>

#include <vector>

class QEvent;
class QWidget;
class Seat;

// Whether the person at this keyboard may act at the table: the one place that says so. The table
// takes nothing from him while it is disabled (the names dialog, the turn announcer) or while a
// seat played from elsewhere has the turn; then the gate also swallows the clicks and keys that
// reach the controls it guards.
class InputGate : public QObject {
    Q_OBJECT

public:
    // `seats` is the table's list of the seats not played from this keyboard.
    InputGate(const QWidget& table, const std::vector<Seat*>& seats);

    // The mouse and the keyboard reach `control` only while the person here may act.
    void guard(QWidget* control);

    // One of the seats has the turn.
    bool otherSeatsTurn() const;
    bool personMayAct() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& table_;
    const std::vector<Seat*>& seats_;
};
