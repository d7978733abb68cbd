#include "game/Scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

using game::Category;

namespace {

using Dice = std::array<std::uint8_t, 5>;

struct Expectation {
    Dice dice;
    std::map<Category, std::string> texts; // categories not named here are not checked
};

class ScoringExamples : public testing::TestWithParam<Expectation> {};

TEST_P(ScoringExamples, LabelTexts) {
    const auto& [dice, texts] = GetParam();
    for (const auto& [category, text] : texts) {
        EXPECT_EQ(game::pointsText(category, dice), text) << game::caption(category);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Throws, ScoringExamples,
    testing::Values(
        Expectation{{3, 3, 3, 3, 3},
                    {{Category::Zorvik, "50"},
                     {Category::Threes, "15"},
                     {Category::Choice, "15"},
                     {Category::FourOK, "--"},
                     {Category::FullHouse, "--"},
                     {Category::BigStraight, "--"},
                     {Category::SmallStraight, "--"},
                     {Category::Aces, "--"},
                     {Category::Deuces, "--"},
                     {Category::Fours, "--"},
                     {Category::Fives, "--"},
                     {Category::Sixes, "--"}}},
        Expectation{{6, 6, 6, 6, 2},
                    {{Category::FourOK, "26"},
                     {Category::Choice, "26"},
                     {Category::Sixes, "24"},
                     {Category::Deuces, "2"},
                     {Category::FullHouse, "--"},
                     {Category::Zorvik, "--"}}},
        Expectation{{3, 5, 3, 5, 3},
                    {{Category::FullHouse, "19"},
                     {Category::Choice, "19"},
                     {Category::Threes, "9"},
                     {Category::Fives, "10"},
                     {Category::FourOK, "--"}}},
        Expectation{{1, 1, 1, 2, 2}, {{Category::FullHouse, "7"}, {Category::Aces, "3"}}},
        Expectation{{1, 2, 3, 4, 5},
                    {{Category::BigStraight, "30"},
                     {Category::SmallStraight, "25"},
                     {Category::Choice, "15"},
                     {Category::Sixes, "--"},
                     {Category::Aces, "1"},
                     {Category::Deuces, "2"},
                     {Category::Threes, "3"},
                     {Category::Fours, "4"},
                     {Category::Fives, "5"}}},
        Expectation{{6, 5, 4, 3, 2},
                    {{Category::BigStraight, "30"},
                     {Category::SmallStraight, "25"},
                     {Category::Aces, "--"}}},
        Expectation{{1, 2, 3, 4, 6},
                    {{Category::SmallStraight, "25"}, {Category::BigStraight, "--"}}},
        Expectation{{1, 3, 4, 5, 6},
                    {{Category::SmallStraight, "25"}, {Category::BigStraight, "--"}}},
        Expectation{{2, 3, 4, 5, 5},
                    {{Category::SmallStraight, "25"}, {Category::BigStraight, "--"}}},
        Expectation{{1, 2, 4, 5, 6},
                    {{Category::SmallStraight, "--"}, {Category::BigStraight, "--"}}},
        // A pair inside a run of four still counts; two pairs without a run do not.
        Expectation{{4, 3, 3, 5, 6}, {{Category::SmallStraight, "25"}}},
        Expectation{{1, 1, 2, 2, 3}, {{Category::SmallStraight, "--"}}},
        // Four of a kind is not a full house.
        Expectation{{2, 2, 2, 2, 5}, {{Category::FullHouse, "--"}, {Category::FourOK, "13"}}}));

// Every one of the 6^5 throws: properties that must hold whatever the dice show.
TEST(ScoringAllThrows, PropertiesHoldForEveryThrow) {
    Dice d{};
    int checked = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c)
                for (int e = 1; e <= 6; ++e)
                    for (int f = 1; f <= 6; ++f) {
                        d = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(e),
                             static_cast<std::uint8_t>(f)};
                        const auto counts = game::countFaces(d);
                        const int sum = std::accumulate(d.begin(), d.end(), 0);
                        const int maxCount = *std::max_element(counts.begin(), counts.end());
                        SCOPED_TRACE(testing::Message() << a << b << c << e << f);

                        for (auto cat : game::kAllCategories) {
                            EXPECT_NE(game::pointsText(cat, d), "0");
                            // The throw's order does not matter.
                            Dice sorted = d;
                            std::sort(sorted.begin(), sorted.end());
                            EXPECT_EQ(game::pointsText(cat, d), game::pointsText(cat, sorted));
                        }
                        EXPECT_EQ(game::pointsText(Category::Choice, d), std::to_string(sum));
                        const Category numbers[] = {Category::Aces,   Category::Deuces,
                                                    Category::Threes, Category::Fours,
                                                    Category::Fives,  Category::Sixes};
                        for (int face = 1; face <= 6; ++face) {
                            const int n = counts[static_cast<std::size_t>(face - 1)];
                            EXPECT_EQ(game::pointsText(numbers[face - 1], d),
                                      n == 0 ? "--" : std::to_string(face * n));
                        }
                        EXPECT_EQ(game::pointsText(Category::Zorvik, d) == "50", maxCount == 5);
                        if (maxCount == 5) {
                            EXPECT_EQ(game::pointsText(Category::FourOK, d), "--");
                            EXPECT_EQ(game::pointsText(Category::FullHouse, d), "--");
                        }
                        EXPECT_EQ(game::pointsText(Category::FourOK, d) != "--", maxCount == 4);
                        const bool fullHouse = std::count(counts.begin(), counts.end(), 3) == 1 &&
                                               std::count(counts.begin(), counts.end(), 2) == 1;
                        EXPECT_EQ(game::pointsText(Category::FullHouse, d) != "--", fullHouse);
                        if (game::pointsText(Category::BigStraight, d) == "30") {
                            EXPECT_EQ(game::pointsText(Category::SmallStraight, d), "25");
                            EXPECT_EQ(maxCount, 1);
                        }
                        ++checked;
                    }
    EXPECT_EQ(checked, 7776);
}

// A label's text read back as points: what pointsLabel writes, and nothing else.
TEST(PointsOfText, ReadsBackEveryLabel) {
    for (int points = 0; points <= 50; ++points) {
        EXPECT_EQ(game::pointsOfText(game::pointsLabel(points)), points);
    }
    for (const char* bad : {"", "-", "-5", "12a", " 7", "+3", "1 2", "99999999999"}) {
        EXPECT_THROW(game::pointsOfText(bad), std::invalid_argument) << "'" << bad << "'";
    }
}

} // namespace
