#include "InputGate.h"

#include "Seat.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

InputGate::InputGate(const QWidget& table, const std::vector<Seat*>& seats)
    : table_(table), seats_(seats) {}

void InputGate::guard(QWidget* control) {
    control->installEventFilter(this);
}

bool InputGate::otherSeatsTurn() const {
    return std::any_of(seats_.begin(), seats_.end(), [](const Seat* s) { return s->turn(); });
}

bool InputGate::personMayAct() const {
    return table_.isEnabled() && !otherSeatsTurn();
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    // A disabled table gets no input from Qt in the first place.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return otherSeatsTurn();
    default:
        return QObject::eventFilter(watched, event);
    }
}
