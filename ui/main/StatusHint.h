#pragma once

#include <QString>

class InputGate;
class QAction;
class QLabel;
class QWidget;

namespace game {
class Game;
}
namespace reader {
class Notice;
}

// "Подсказка": what Мастер would do now and the chance of winning, shown in the status bar's first
// panel and told to a screen reader. It only advises a person who is to act, and the panel's own
// text comes back after his next throw, die or tick.
class StatusHint {
public:
    StatusHint(const QWidget& table, const InputGate& input, const game::Game& game, QAction& item,
               QLabel& panel, reader::Notice& notice);

    // The menu item is enabled only while a person is to act.
    void refreshItem();
    void showAdvice();
    void clearAdvice();

private:
    // No dialog, no animation, not another seat's turn, the game not over.
    bool personToAct() const;

    const QWidget& table_;
    const InputGate& input_;
    const game::Game& game_;
    QAction& item_;
    QLabel& panel_;
    reader::Notice& notice_;
    const QString panelText_; // the panel's own text
};
