#include "Hint.h"

#include "WinEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

std::string diceList(const std::vector<int>& numbers) {
    std::string text = numbers.size() == 1 ? "кость " : "кости ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == numbers.size() ? " и " : ", ";
        }
        text += std::to_string(numbers[i]);
    }
    return text;
}

// A chance in whole percent; 0 and 100 only when it is certain.
std::string percent(double chance) {
    const long rounded = std::lround(100.0 * chance);
    return std::to_string(chance <= 0.0 ? 0 : chance >= 1.0 ? 100 : std::clamp(rounded, 1L, 99L));
}

} // namespace

std::string hintText(const Game& g) {
    const int player = g.currentPlayer();
    const Side mover = sideOf(g, player);
    const Side other = sideOf(g, 3 - player);
    auto text = [](const std::string& advice, double chance) {
        return "Совет: " + advice + ", шанс на победу " + percent(chance) + " %";
    };

    const Dice& dice = g.diceOnTable();
    const int throwsLeft = g.throwsLeft();
    if (throwsLeft == kThrowsPerTurn) {
        return text("бросайте", winChance(mover, other));
    }
    // The labels tell what a tick scores even for dice already back in the cup.
    const Advice a = adviseToWin(mover, other, dice, labelOffers(g, player), throwsLeft);
    if (a.tick) {
        return text("отметьте «" + std::string(caption(a.category)) + "»", a.expected);
    }
    std::vector<int> more; // dice still on the table that go back
    for (std::size_t i = 0; i < dice.size(); ++i) {
        if (a.returnDie[i] && dice[i] != 0) {
            more.push_back(static_cast<int>(i) + 1);
        }
    }
    return text(more.empty() ? "бросайте" : "верните " + diceList(more), a.expected);
}

} // namespace game
