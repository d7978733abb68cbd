#include "StatusHint.h"

#include "Accessibility.h"
#include "InputGate.h"

#include "game/Game.h"
#include "game/Hint.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

StatusHint::StatusHint(const QWidget& table, const InputGate& input, const game::Game& game,
                       QAction& item, QLabel& panel, reader::Notice& notice)
    : table_(table), input_(input), game_(game), item_(item), panel_(panel), notice_(notice),
      panelText_(panel.text()) {}

bool StatusHint::personToAct() const {
    return table_.isVisible() && input_.personMayAct() &&
           QApplication::activeModalWidget() == nullptr && !game_.gameOver() &&
           !game_.throwerRunning() && !game_.novoRunning();
}

void StatusHint::refreshItem() {
    item_.setEnabled(personToAct());
}

void StatusHint::showAdvice() {
    if (!personToAct()) {
        return;
    }
    panel_.setText(QString::fromStdString(game::hintText(game_)));
    notice_.say(panel_.text());
}

void StatusHint::clearAdvice() {
    if (panel_.text() != panelText_) {
        panel_.setText(panelText_);
    }
}
