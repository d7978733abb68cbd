#pragma once

struct TableWidgets;

namespace game {
class Game;
}

// Gives the table's widgets the names a screen reader speaks for them, from the model: each die's
// face, the throws left, the totals and each category box's points.
void mirrorAccessibleNames(const TableWidgets& table, const game::Game& game);
