#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct Point {
    int left = 0;
    int top = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Where a returned die goes: the top-left corner of a die in the mouth of the cup.
inline constexpr Point kLandingPoint{284, 58};

// Where die n (1 to 5) lies on the table.
constexpr Point dieHome(int die) {
    return {107 + 59 * die, 288};
}

// The positions a die passes through on its way from `from` into the cup, in whole steps of
// `step` pixels; empty at step 0, where the die vanishes at once.
std::vector<Point> slidePath(Point from, std::uint8_t step);

} // namespace game
