#include "Invariants.h"

#include "Scoring.h"

#include <string>

namespace game {

namespace {

bool isNumberText(const std::string& s) {
    if (s.empty() || s[0] == '0') {
        return false;
    }
    for (char ch : s) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> brokenInvariants(const Game& g) {
    std::vector<std::string> broken;
    auto fail = [&](std::string what) { broken.push_back(std::move(what)); };
    const int cur = g.currentPlayer();
    if (cur != 1 && cur != 2) {
        fail("currentPlayer is " + std::to_string(cur));
    }
    if (g.throwsLeft() < 0 || g.throwsLeft() > kThrowsPerTurn) {
        fail("throwsLeft is " + std::to_string(g.throwsLeft()));
    }
    for (int p = 1; p <= 2; ++p) {
        std::int64_t sum = 0;
        for (auto c : kAllCategories) {
            const auto& e = g.entry(p, c);
            auto where = [&] {
                return "player " + std::to_string(p) + " " + std::string(caption(c)) + ": ";
            };
            if (e.points != kNoPoints && !isNumberText(e.points)) {
                fail(where() + "points text '" + e.points + "'");
            }
            if (e.boxEnabled != e.labelEnabled) {
                fail(where() + "box and label enabled differ");
            }
            if (e.ticked) {
                if (e.boxEnabled) {
                    fail(where() + "ticked but enabled");
                }
                sum += pointsOfText(e.points);
            } else if (e.boxEnabled != (p == cur)) {
                fail(where() + "open box enabled does not match the turn");
            }
        }
        if (sum != g.total(p)) {
            fail("player " + std::to_string(p) + " total " + std::to_string(g.total(p)) +
                 " but sheet sums to " + std::to_string(sum));
        }
        if (g.sumText(p) != std::to_string(g.total(p))) {
            fail("player " + std::to_string(p) + " sum label '" + g.sumText(p) + "'");
        }
        if (g.nameLabelEnabled(p) != (p == cur)) {
            fail("player " + std::to_string(p) + " name label enabled does not match the turn");
        }
    }
    bool anyInCup = false;
    for (int d = 1; d <= kDiceCount; ++d) {
        const auto v = g.diceOnTable()[static_cast<std::size_t>(d - 1)];
        if (v > 6) {
            fail("die " + std::to_string(d) + " holds " + std::to_string(v));
        }
        anyInCup = anyInCup || v == 0;
        if (v != 0 && g.diePosition(d) != dieHome(d)) {
            fail("die " + std::to_string(d) + " lies on the table away from its place");
        }
    }
    if (g.cupEnabled() && !anyInCup) {
        fail("the cup is enabled with no die in it");
    }
    if (g.moveBar() != cur) {
        fail("turn switch at " + std::to_string(g.moveBar()) + " during player " +
             std::to_string(cur) + "'s turn");
    }
    return broken;
}

} // namespace game
