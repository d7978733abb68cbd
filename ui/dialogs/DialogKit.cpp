/*
 * Turns a drawn face number into a picture key, so 4 looks up Dice4, and resizes labels to their
 * text.
 */
#include "DialogKit.h"

#include "assets/GrphUnit.h"
#include "game/Game.h"

#include <QLabel>

namespace dialogs {

QPixmap randomFace(game::Game& game) {
    return Graphica->picture(QStringLiteral("Dice%1").arg(game.randomFace()));
}

void fitToText(std::initializer_list<QLabel*> labels) {
    for (QLabel* label : labels) {
        label->adjustSize();
    }
}

} // namespace dialogs
