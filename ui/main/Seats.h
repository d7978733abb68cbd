#pragma once

#include "Seat.h"

#include <memory>
#include <vector>

namespace game {
class Game;
}
namespace Ui {
class TForm1;
}

// The seats the table starts with, in the order they hear it: the computer, at player 2 when the
// names dialog gives it the game, and the player on another computer, from "Игра по сети…". A new
// kind of seat is made here, with the menu items it answers to; the table itself names none.
std::vector<std::unique_ptr<Seat>> makeSeats(game::Game& game, Seat::Table& table, Ui::TForm1& ui);
