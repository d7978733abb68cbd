#include "Hint.h"

#include "ComputerPlayer.h"
#include "Strategy.h"

#include <cmath>
#include <functional>
#include <vector>

namespace game {

namespace {

// The expected points still to come when the dice in the cup (zeros in `kept`) are thrown now
// and the strategy decides after the throw: each outcome as a multiset, by its probability.
double expectedAfterThrow(CategorySet open, const Dice& kept, int throwsLeft) {
    std::vector<std::size_t> cup;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == 0) {
            cup.push_back(i);
        }
    }
    const auto k = static_cast<int>(cup.size());
    std::array<double, kDiceCount + 1> factorial{1};
    for (int n = 1; n <= kDiceCount; ++n) {
        factorial[static_cast<std::size_t>(n)] = factorial[static_cast<std::size_t>(n - 1)] * n;
    }
    const double outcomes = std::pow(6.0, k);
    double sum = 0.0;
    Dice dice = kept;
    std::function<void(int, int, double)> fill = [&](int pos, int lowest, double weight) {
        if (pos == k) {
            sum += weight * advise(open, dice, throwsLeft - 1).expected;
            return;
        }
        for (int f = lowest; f <= 6; ++f) {
            dice[cup[static_cast<std::size_t>(pos)]] = static_cast<std::uint8_t>(f);
            // Orderings of the multiset: k! over the factorials of the repeats.
            int run = 1;
            while (pos - run >= 0 && dice[cup[static_cast<std::size_t>(pos - run)]] == f) {
                ++run;
            }
            fill(pos + 1, f, weight / run);
        }
    };
    fill(0, 1, factorial[static_cast<std::size_t>(k)]);
    return sum / outcomes;
}

std::string diceList(const std::array<bool, kDiceCount>& chosen) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i]) {
            numbers.push_back(static_cast<int>(i) + 1);
        }
    }
    std::string text = numbers.size() == 1 ? "кость " : "кости ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == numbers.size() ? " и " : ", ";
        }
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::string withExpected(const std::string& advice, double expected) {
    return "Совет: " + advice + ", в среднем ещё " + std::to_string(std::lround(expected));
}

std::string tickText(Category c, double expected) {
    return withExpected("отметьте «" + std::string(caption(c)) + "»", expected);
}

} // namespace

std::string hintText(const Game& g) {
    const int player = g.currentPlayer();
    const CategorySet open = openCategories(g, player);
    const Dice& dice = g.diceOnTable();
    const int throwsLeft = g.throwsLeft();
    int inCup = 0;
    for (auto f : dice) {
        inCup += f == 0 ? 1 : 0;
    }
    if (throwsLeft == kThrowsPerTurn) {
        return withExpected("бросайте", expectedPoints(open));
    }
    if (inCup == 0) {
        const Advice a = advise(open, dice, throwsLeft);
        return a.tick ? tickText(a.category, a.expected)
                      : withExpected("верните " + diceList(a.returnDie), a.expected);
    }
    // Dice already in the cup: throw them, unless ticking what the labels still offer from the
    // last throw is worth more.
    const double throwing = throwsLeft > 0 ? expectedAfterThrow(open, dice, throwsLeft) : -1.0;
    double bestTick = -1.0;
    Category best = Category::Zorvik;
    for (auto c : kAllCategories) {
        if (!open[static_cast<std::size_t>(index(c))]) {
            continue;
        }
        const std::string& points = g.entry(player, c).points;
        CategorySet rest = open;
        rest.reset(static_cast<std::size_t>(index(c)));
        const double value = (points == kNoPoints ? 0.0 : std::stod(points)) +
                             (rest.none() ? 0.0 : expectedPoints(rest));
        if (value > bestTick) {
            bestTick = value;
            best = c;
        }
    }
    return bestTick > throwing ? tickText(best, bestTick) : withExpected("бросайте", throwing);
}

} // namespace game
