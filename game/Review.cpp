#include "Review.h"

#include "Scoring.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

std::size_t slot(int player) {
    return static_cast<std::size_t>(player - 1);
}

// Player 1's chance with `mover` about to play, or the result once the game is over.
double chanceOfPlayer1(int mover, const std::array<Side, kPlayerCount>& sides) {
    const Side& m = sides[slot(mover)];
    const double chance = winChance(m, sides[slot(mover == 1 ? 2 : 1)]);
    return mover == 1 ? chance : 1.0 - chance;
}

std::string faces(const Dice& dice, const std::array<bool, kDiceCount>& which) {
    std::string out;
    for (std::size_t i = 0; i < dice.size(); ++i) {
        if (which[i]) {
            if (!out.empty()) {
                out += ", ";
            }
            out += std::to_string(dice[i]);
        }
    }
    return out;
}

} // namespace

double Decision::chanceLost() const {
    return std::max(0.0, bestChance - chance) * 100.0;
}

double Decision::pointsLost() const {
    return std::max(0.0, bestExpected - expected);
}

bool Decision::isBest() const {
    return bestChance - chance <= kSameChance;
}

Review reviewGame(const std::vector<TurnRecord>& turns) {
    const Side fresh{CategorySet{}.set(), 0};
    return reviewGame(turns, {fresh, fresh});
}

Review reviewGame(const std::vector<TurnRecord>& turns, std::array<Side, kPlayerCount> sides) {
    Review review;
    int next = 1;
    int number = 0;
    for (const TurnRecord& turn : turns) {
        if (!turn.tick) {
            break;
        }
        ++number;
        const int p = turn.player;
        if (p != 1 && p != 2) {
            throw std::invalid_argument("reviewGame: players are 1 and 2");
        }
        Side& mover = sides[slot(p)];
        const Side& other = sides[slot(p == 1 ? 2 : 1)];
        if (!mover.open[index(*turn.tick)]) {
            throw std::invalid_argument("reviewGame: a tick of a category already ticked");
        }
        // turnToWin checks the turn order.
        const Turn win = turnToWin(mover, other);
        const Turn points = pointsTurn(mover.open);
        review.chance1.push_back(p == 1 ? win.start() : 1.0 - win.start());

        auto decision = [&](int throwNo) {
            Decision d;
            d.turn = number;
            d.player = p;
            d.throwNo = throwNo;
            d.throwsLeft = kThrowsPerTurn - throwNo;
            return d;
        };
        auto tick = [&](Decision& d) {
            d.tick = true;
            d.category = *turn.tick;
            d.points = turn.points;
            d.chance = win.tickValue(d.category, d.points);
            d.expected = points.tickValue(d.category, d.points);
        };
        if (turn.throws.empty()) {
            // Ticked before throwing: throwing was the better choice, whatever came of it.
            Decision d = decision(0);
            tick(d);
            d.best.returnDie.fill(true);
            d.best.expected = win.start();
            d.bestChance = std::max(d.chance, win.start());
            d.bestExpected = std::max(d.expected, points.start());
            review.decisions.push_back(d);
        }
        const std::size_t n = turn.throws.size();
        for (std::size_t k = 0; k < n; ++k) {
            const ThrowRecord& thrown = turn.throws[k];
            Decision d = decision(static_cast<int>(k) + 1);
            d.dice = thrown.dice;
            if (k + 1 < n) {
                d.returned = thrown.returned;
                Dice kept = thrown.dice;
                for (std::size_t i = 0; i < kept.size(); ++i) {
                    if (d.returned[i]) {
                        kept[i] = 0;
                    }
                }
                d.chance = win.keepValue(kept, d.throwsLeft);
                d.expected = points.keepValue(kept, d.throwsLeft);
            } else {
                // Dice sent back and never thrown change nothing: the tick scores the throw.
                tick(d);
            }
            d.best = adviseToWin(win, points, d.dice, offersOf(d.dice), d.throwsLeft);
            d.bestChance = d.best.expected;
            d.bestExpected = points.advise(d.dice, d.throwsLeft).expected;
            review.decisions.push_back(d);
        }
        mover.open.reset(static_cast<std::size_t>(index(*turn.tick)));
        mover.total += turn.points;
        next = p == 1 ? 2 : 1;
    }
    if (number > 0) {
        review.chance1.push_back(chanceOfPlayer1(next, sides));
    }

    std::array<double, kPlayerCount> accuracySum{};
    for (std::size_t i = 0; i < review.decisions.size(); ++i) {
        const Decision& d = review.decisions[i];
        PlayerSummary& s = review.players[slot(d.player)];
        ++s.decisions;
        s.best += d.isBest() ? 1 : 0;
        s.chanceLost += d.chanceLost();
        s.pointsLost += d.pointsLost();
        accuracySum[slot(d.player)] += std::max(0.0, 100.0 - 10.0 * d.chanceLost());
        if (!d.isBest()) {
            review.costliest[slot(d.player)].push_back(static_cast<int>(i));
        }
    }
    for (std::size_t p = 0; p < review.players.size(); ++p) {
        PlayerSummary& s = review.players[p];
        if (s.decisions > 0) {
            s.accuracy = accuracySum[p] / s.decisions;
        }
        auto& worst = review.costliest[p];
        std::stable_sort(worst.begin(), worst.end(), [&](int a, int b) {
            return review.decisions[static_cast<std::size_t>(a)].chanceLost() >
                   review.decisions[static_cast<std::size_t>(b)].chanceLost();
        });
        if (worst.size() > 3) {
            worst.resize(3);
        }
    }
    return review;
}

std::string diceText(const Dice& dice) {
    std::string out;
    for (auto face : dice) {
        if (face != 0) {
            if (!out.empty()) {
                out += ' ';
            }
            out += std::to_string(face);
        }
    }
    return out;
}

std::string actionText(const Decision& d) {
    if (d.tick) {
        return std::string(caption(d.category)) + ", " + std::to_string(d.points);
    }
    return "вернуть " + faces(d.dice, d.returned);
}

std::string bestText(const Decision& d) {
    if (d.throwNo == 0) {
        return "бросить";
    }
    if (d.best.tick) {
        return std::string(caption(d.best.category)) + ", " +
               std::to_string(pointsOfText(pointsText(d.best.category, d.dice)));
    }
    return "вернуть " + faces(d.dice, d.best.returnDie);
}

} // namespace game
