#pragma once

class InputGate;
class QKeyEvent;
class QWidget;
struct TableWidgets;

namespace game {
class Game;
}

// The table's keys: Enter throws as a click on the cup does, 1 to 5 send a die back into the cup,
// and Tab, Shift+Tab and the arrows move the focus only through the open boxes of the player to
// move. No box has the focus when a turn starts, so that a stray Space ticks nothing.
class TableKeys {
public:
    TableKeys(const QWidget& table, const TableWidgets& widgets, const game::Game& game,
              const InputGate& input);

    // A key that reached the table itself; true when the table acted on it.
    bool keyPress(QKeyEvent* event);
    // The table's focusNextPrevChild: false when the focus is to be dropped instead.
    bool focusNextPrevChild(bool next);

private:
    void moveBoxFocus(bool next);

    const QWidget& table_;
    const TableWidgets& widgets_;
    const game::Game& game_;
    const InputGate& input_;
};
