#include "ComputerSeat.h"

#include "ReaderTexts.h"

#include "game/Game.h"

#include <QAction>

ComputerSeat::ComputerSeat(const game::Game& game, Seat::Table& table, int side)
    : game_(game), table_(table), side_(side) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &ComputerSeat::act);
}

void ComputerSeat::offerLevels(const std::array<QAction*, 3>& items) {
    levelItems_ = items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        connect(items[i], &QAction::triggered, this,
                [this, i] { setLevel(static_cast<game::Level>(i)); });
    }
    showLevel();
}

void ComputerSeat::setLevel(game::Level level) {
    player_.setLevel(level);
    showLevel();
}

void ComputerSeat::showLevel() {
    // Plain check marks, not a radio group: each choice unticks the other two, and ticks itself
    // again when the ticked item is chosen once more.
    for (std::size_t i = 0; i < levelItems_.size(); ++i) {
        if (levelItems_[i] != nullptr) {
            levelItems_[i]->setChecked(static_cast<game::Level>(i) == level());
        }
    }
}

bool ComputerSeat::turn() const {
    return game_.computerPlays() && game_.currentPlayer() == side_ && !game_.gameOver();
}

int ComputerSeat::pause() const {
    switch (game_.animationStep()) {
    case 10:
        return 250;
    case 0:
        return 0;
    default:
        return 700;
    }
}

void ComputerSeat::turnChanged() {
    if (!turn()) {
        timer.stop();
        player_.forget();
    } else if (game_.throwerRunning() || game_.novoRunning()) {
        timer.stop();
    }
}

void ComputerSeat::settled() {
    if (turn() && !timer.isActive()) {
        timer.start(pause());
    }
}

void ComputerSeat::optionsChanged() {
    if (timer.isActive()) {
        timer.start(pause());
    }
}

void ComputerSeat::act() {
    // A question, a menu or any other window over the table holds the computer where it is, until
    // the table is at rest again.
    if (!turn() || !table_.atRest()) {
        return;
    }
    // None: the cup is still moving; the end of the animation settles the table again.
    if (const auto move = player_.next(game_)) {
        table_.perform(*move, reader::computerAction(*move, game_));
    }
}
