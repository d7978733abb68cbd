#pragma once

#include "game/Game.h"
#include "game/Moves.h"

#include <QString>

#include <string>

// What a screen reader says of the table, apart from the names the widgets carry themselves.
namespace reader {

// "1 очко", "3 очка", "11 очков", "21 очко".
QString points(int n);
// A points label's text as spoken: "--" and anything else that is no number say "0 очков".
QString points(const std::string& labelText);
// A category box: "Малый стрейт, 25 очков"; "Выбор, отмечено, 24 очка" once it is ticked.
QString categoryBox(game::Category c, const std::string& labelText, bool ticked);
// A die by its position and face: "Кость 3: пять"; face 0, a die in the cup: "Кость 3: в стакане".
QString die(int die, int face);
// What the markers and their strip say: "Осталось бросков: 2".
QString throwsLeft(int n);
// A player's total, from its label's text: "Сумма: 42".
QString sum(const std::string& sumText);
// The dice of a throw that has landed, by position: "Выпало: 2, 2, 5, 5, 6".
QString thrown(const game::Dice& dice);
// What the computer does with `move` in this state, said before it acts; empty for an action
// that is told together with a later one (a die it returns is told when it throws again).
QString computerAction(const game::Move& move, const game::Game& g);
// The same of the other side's action in a network game: "Соперник бросил кости", "Соперник
// вернул кости 1 и 4", "Соперник отметил «Выбор»: 24".
QString opponentMove(const game::Move& move, const game::Game& g);

} // namespace reader
