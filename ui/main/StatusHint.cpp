#include "StatusHint.h"

#include "Accessibility.h"
#include "InputGate.h"
#include "MainUnit.h"

#include "game/Game.h"
#include "game/Hint.h"

#include <QAction>
#include <QLabel>

StatusHint::StatusHint(const TForm1& table, const InputGate& input, const game::Game& game,
                       QAction& item, QLabel& panel, reader::Notice& notice)
    : table_(table), input_(input), game_(game), item_(item), panel_(panel), notice_(notice),
      definedText_(panel.text()), panelText_(definedText_) {}

bool StatusHint::personToAct() const {
    return table_.isVisible() && input_.personMayAct() && table_.atRest(TForm1::Menus::aside) &&
           !game_.gameOver();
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

void StatusHint::setPanelText(const QString& text) {
    const bool showingOwn = panel_.text() == panelText_;
    panelText_ = text.isEmpty() ? definedText_ : text;
    if (showingOwn && panel_.text() != panelText_) {
        panel_.setText(panelText_);
    }
}
