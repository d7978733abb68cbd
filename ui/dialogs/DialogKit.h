#pragma once

#include <QPixmap>
#include <QValidator>
#include <initializer_list>

class QLabel;

namespace game {
class Game;
}

// Small pieces shared by the dialogs of this folder.
namespace dialogs {

// A die face drawn afresh from the game's generator, for a confirmation's Dice6.
QPixmap randomFace(game::Game& game);

// Static texts that take the width of their text, their top-left corner fixed.
void fitToText(std::initializer_list<QLabel*> labels);

// Letters become capitals as they are typed or pasted, Cyrillic and Latin alike: the names are
// shown in capitals.
class CapitalsValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace dialogs
