#include "game/Slide.h"

#include <gtest/gtest.h>

namespace {

struct SlideCase {
    int die;
    int step;
    std::size_t positions;
    game::Point first;
    game::Point last;
};

class SlidePaths : public testing::TestWithParam<SlideCase> {};

TEST_P(SlidePaths, StepsAndEnds) {
    const auto& c = GetParam();
    const auto path = game::slidePath(game::dieHome(c.die), static_cast<std::uint8_t>(c.step));
    ASSERT_EQ(path.size(), c.positions);
    EXPECT_EQ(path.front(), c.first);
    EXPECT_EQ(path.back(), c.last);
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Whole steps of `step` pixels along the slide's main direction.
        const int dx = std::abs(path[i].left - path[i - 1].left);
        const int dy = std::abs(path[i].top - path[i - 1].top);
        EXPECT_EQ(c.die == 3 ? dy : dx, c.step) << "position " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dice, SlidePaths,
    testing::Values(
        // normal speed: from the die's own place to the landing point
        SlideCase{1, 1, 119, {166, 288}, {284, 58}}, SlideCase{2, 1, 60, {225, 288}, {284, 58}},
        SlideCase{3, 1, 231, {284, 288}, {284, 58}}, SlideCase{4, 1, 60, {343, 288}, {284, 58}},
        SlideCase{5, 1, 119, {402, 288}, {284, 58}},
        // fast speed: multiples of ten, stopping short of the landing point
        SlideCase{1, 10, 13, {160, 299}, {280, 65}}, SlideCase{2, 10, 7, {220, 307}, {280, 73}},
        SlideCase{3, 10, 24, {284, 280}, {284, 50}}, SlideCase{4, 10, 7, {340, 276}, {280, 42}},
        SlideCase{5, 10, 13, {400, 284}, {280, 50}}));

TEST(SlidePaths, NoSlideAtSpeedZero) {
    for (int die = 1; die <= 5; ++die) {
        EXPECT_TRUE(game::slidePath(game::dieHome(die), 0).empty()) << die;
    }
}

} // namespace
