#pragma once

#include "game/Category.h"

#include <array>

class PictureBox;
class QCheckBox;
class QLabel;

namespace Ui {
class TForm1;
}

// The table's widgets in the model's order. The accessors count from 1, as the model does:
// players 1 and 2, dice 1 to 5, markers 1 to 3.
struct TableWidgets {
    explicit TableWidgets(const Ui::TForm1& ui);

    QCheckBox* box(int player, game::Category c) const;
    QLabel* points(int player, game::Category c) const;
    QLabel* sum(int player) const;
    QLabel* name(int player) const;
    PictureBox* die(int die) const;
    PictureBox* marker(int marker) const;

    template <typename T> using Sheet = std::array<T*, game::kCategoryCount>;

    std::array<Sheet<QCheckBox>, game::kPlayerCount> boxes;
    std::array<Sheet<QLabel>, game::kPlayerCount> labels;
    std::array<QLabel*, game::kPlayerCount> sums;
    std::array<QLabel*, game::kPlayerCount> names;
    std::array<PictureBox*, game::kDiceCount> dice;
    std::array<PictureBox*, game::kThrowsPerTurn> markers;
    PictureBox* cup;
    PictureBox* strip; // what the markers stand on
};
