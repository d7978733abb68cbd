#pragma once

#include "Category.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// How many of the five dice show each face; entry 0 is face 1.
using FaceCounts = std::array<std::uint8_t, 6>;

FaceCounts countFaces(const Dice& dice);

// The label text a category offers for these counts: "--" when it would score nothing,
// otherwise the points in decimal. Never "0".
std::string pointsText(Category category, const FaceCounts& counts);

// The same for five dice with faces 1 to 6.
std::string pointsText(Category category, const Dice& dice);

// The text a points label shows for a number of points: "--" for zero.
std::string pointsLabel(int points);

// The points a label's text stands for, as the score counts them: 0 for "--". A text that is
// neither "--" nor a number throws std::invalid_argument.
int pointsOfText(std::string_view text);

} // namespace game
