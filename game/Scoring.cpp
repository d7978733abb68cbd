#include "Scoring.h"

#include <charconv>
#include <stdexcept>

namespace game {

namespace {

int count(const FaceCounts& counts, int face) {
    return counts[static_cast<std::size_t>(face - 1)];
}

bool hasCountExactly(const FaceCounts& counts, int n) {
    for (auto c : counts) {
        if (c == n) {
            return true;
        }
    }
    return false;
}

// All faces first..last present: with five dice the product of their counts is then 1 or 2.
bool hasRun(const FaceCounts& counts, int first, int last) {
    int product = 1;
    for (int face = first; face <= last; ++face) {
        product *= count(counts, face);
    }
    return product != 0;
}

int sum(const FaceCounts& counts) {
    int total = 0;
    for (int face = 1; face <= 6; ++face) {
        total += face * count(counts, face);
    }
    return total;
}

} // namespace

FaceCounts countFaces(const Dice& dice) {
    FaceCounts counts{};
    for (auto face : dice) {
        if (face >= 1 && face <= 6) {
            ++counts[static_cast<std::size_t>(face - 1)];
        }
    }
    return counts;
}

std::string pointsLabel(int points) {
    return points == 0 ? kNoPoints : std::to_string(points);
}

int pointsOfText(std::string_view text) {
    if (text == kNoPoints) {
        return 0;
    }
    int points = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, points);
    if (text.empty() || text[0] == '-' || error != std::errc{} || stop != end) {
        throw std::invalid_argument("not a points text: '" + std::string(text) + "'");
    }
    return points;
}

std::string pointsText(Category category, const FaceCounts& counts) {
    switch (category) {
    case Category::Zorvik:
        return hasCountExactly(counts, 5) ? "50" : kNoPoints;
    case Category::BigStraight:
        return hasRun(counts, 1, 5) || hasRun(counts, 2, 6) ? "30" : kNoPoints;
    case Category::SmallStraight:
        return hasRun(counts, 1, 4) || hasRun(counts, 2, 5) || hasRun(counts, 3, 6) ? "25"
                                                                                    : kNoPoints;
    case Category::FullHouse:
        return hasCountExactly(counts, 3) && hasCountExactly(counts, 2) ? pointsLabel(sum(counts))
                                                                        : kNoPoints;
    case Category::FourOK:
        return hasCountExactly(counts, 4) ? pointsLabel(sum(counts)) : kNoPoints;
    case Category::Choice:
        return pointsLabel(sum(counts));
    case Category::Sixes:
        return pointsLabel(6 * count(counts, 6));
    case Category::Fives:
        return pointsLabel(5 * count(counts, 5));
    case Category::Fours:
        return pointsLabel(4 * count(counts, 4));
    case Category::Threes:
        return pointsLabel(3 * count(counts, 3));
    case Category::Deuces:
        return pointsLabel(2 * count(counts, 2));
    case Category::Aces:
        return pointsLabel(count(counts, 1));
    }
    return kNoPoints;
}

std::string pointsText(Category category, const Dice& dice) {
    return pointsText(category, countFaces(dice));
}

} // namespace game
