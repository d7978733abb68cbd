#pragma once

#include <QString>

class InputGate;
class QAction;
class QLabel;
class TForm1;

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
    StatusHint(const TForm1& table, const InputGate& input, const game::Game& game, QAction& item,
               QLabel& panel, reader::Notice& notice);

    // The menu item is enabled only while a person is to act.
    void refreshItem();
    void showAdvice();
    void clearAdvice();
    // The panel's own text, shown whenever no advice is: a network game puts its state there. An
    // empty text gives the panel its text from the window's definition back.
    void setPanelText(const QString& text);

private:
    // The table at rest (its own menus aside), not another seat's turn, the game not over.
    bool personToAct() const;

    const TForm1& table_;
    const InputGate& input_;
    const game::Game& game_;
    QAction& item_;
    QLabel& panel_;
    reader::Notice& notice_;
    const QString definedText_; // the panel's text in the window's definition
    QString panelText_;         // the panel's own text now
};
