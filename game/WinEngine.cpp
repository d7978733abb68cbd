#include "WinEngine.h"

#include "FuturePoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace game {

namespace {

// The endgame is solved exactly while each side has at most this many categories open.
constexpr std::size_t kExactOpen = 2;

CategorySet without(CategorySet open, int c) {
    return open.reset(static_cast<std::size_t>(c));
}

// The chance of each number of points still to come from `open` under the expected-score
// strategy, from 0 to mostPoints(open).
const float* futureChances(CategorySet open) {
    return kPointsChance + kPointsOffset[open.to_ulong()];
}

// The chance that `ahead` more points plus the future points of `mine` beat those of `theirs`,
// a draw counting half, with both futures as distributed under the expected-score strategy.
class Race {
public:
    Race(CategorySet mine, CategorySet theirs) {
        mine_ = futureChances(mine);
        theirs_ = futureChances(theirs);
        mostMine_ = mostPoints(mine);
        mostTheirs_ = mostPoints(theirs);
        // above_[v]: the chance of more than v points of mine.
        above_.resize(static_cast<std::size_t>(mostMine_) + 1);
        double rest = 0.0;
        for (int v = mostMine_; v >= 0; --v) {
            above_[static_cast<std::size_t>(v)] = rest;
            rest += mine_[v];
        }
    }

    double chance(int ahead) const {
        double sum = 0.0;
        for (int y = 0; y <= mostTheirs_; ++y) {
            const int need = y - ahead; // mine must beat this
            double win = 0.0;
            if (need < 0) {
                win = 1.0;
            } else if (need <= mostMine_) {
                win = above_[static_cast<std::size_t>(need)] + 0.5 * mine_[need];
            }
            sum += theirs_[y] * win;
        }
        return sum;
    }

private:
    const float* mine_ = nullptr;
    const float* theirs_ = nullptr;
    int mostMine_ = 0;
    int mostTheirs_ = 0;
    std::vector<double> above_;
};

double result(int ahead) {
    return ahead > 0 ? 1.0 : ahead == 0 ? 0.5 : 0.0;
}

bool exact(CategorySet mover, CategorySet other) {
    return mover.count() <= kExactOpen && other.count() <= kExactOpen;
}

// The exact endgame: the chance of each position met so far, by both open sets and by how far
// the mover is ahead, from -(the most the mover can still score) to the most the other can.
class Endgame {
public:
    double chance(CategorySet mover, CategorySet other, int ahead) {
        if (mover.none()) {
            return result(ahead);
        }
        const int mostMover = mostPoints(mover);
        const int mostOther = mostPoints(other);
        if (ahead > mostOther) {
            return 1.0;
        }
        if (ahead < -mostMover) {
            return 0.0;
        }
        const auto key =
            static_cast<std::uint32_t>(mover.to_ulong() | (other.to_ulong() << kCategoryCount));
        const auto slot = static_cast<std::size_t>(ahead + mostMover);
        {
            auto& row = rows_[key];
            if (row.empty()) {
                row.assign(static_cast<std::size_t>(mostMover + mostOther) + 1,
                           std::numeric_limits<double>::quiet_NaN());
            }
            if (!std::isnan(row[slot])) {
                return row[slot];
            }
        }
        EndingWorth worth{};
        for (Category c : kAllCategories) {
            if (mover[index(c)]) {
                for (int p : possiblePoints(c)) {
                    worth[index(c)][p] =
                        1.0 - chance(other, without(mover, index(c)), -(ahead + p));
                }
            }
        }
        const double value = Turn(mover, worth).start();
        rows_[key][slot] = value; // the recursion may have moved the rows
        return value;
    }

    std::size_t bytes() const {
        std::size_t sum = rows_.bucket_count() * sizeof(void*);
        for (const auto& [key, row] : rows_) {
            sum += sizeof(key) + sizeof(row) + 2 * sizeof(void*) + row.capacity() * sizeof(double);
        }
        return sum;
    }

private:
    std::unordered_map<std::uint32_t, std::vector<double>> rows_;
};

Endgame& endgame() {
    static Endgame memo;
    return memo;
}

void checkTurnOrder(const Side& mover, const Side& other) {
    if (!inTurnOrder(mover, other)) {
        throw std::invalid_argument("the two sides are not a game in turn order");
    }
}

} // namespace

bool inTurnOrder(const Side& mover, const Side& other) {
    const std::size_t m = mover.open.count();
    const std::size_t o = other.open.count();
    return mover.total >= 0 && other.total >= 0 && (o == m || o + 1 == m);
}

Turn turnToWin(const Side& mover, const Side& other) {
    checkTurnOrder(mover, other);
    if (mover.open.none()) {
        throw std::invalid_argument("turnToWin: the game is over");
    }
    const int ahead = mover.total - other.total;
    EndingWorth worth{};
    for (Category c : kAllCategories) {
        if (!mover.open[index(c)]) {
            continue;
        }
        const CategorySet rest = without(mover.open, index(c));
        auto& row = worth[index(c)];
        if (exact(rest, other.open)) {
            for (int p : possiblePoints(c)) {
                row[p] = 1.0 - endgame().chance(other.open, rest, -(ahead + p));
            }
        } else {
            const Race race(rest, other.open);
            for (int p : possiblePoints(c)) {
                row[p] = race.chance(ahead + p);
            }
        }
    }
    return Turn(mover.open, worth);
}

double winChance(const Side& mover, const Side& other) {
    checkTurnOrder(mover, other);
    if (exact(mover.open, other.open)) {
        return endgame().chance(mover.open, other.open, mover.total - other.total);
    }
    return turnToWin(mover, other).start();
}

Advice adviseToWin(const Turn& toWin, const Turn& forPoints, const Dice& table,
                   const Offers& offers, int throwsLeft) {
    if (toWin.open() != forPoints.open()) {
        throw std::invalid_argument("adviseToWin: two turns of different sheets");
    }
    const std::vector<Advice> chances = toWin.options(table, offers, throwsLeft);
    const std::vector<Advice> points = forPoints.options(table, offers, throwsLeft);
    double best = 0.0;
    for (const Advice& a : chances) {
        best = std::max(best, a.expected);
    }
    // Both lists hold the same actions in the same order.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        if (chances[i].expected >= best - kSameChance &&
            (chances[pick].expected < best - kSameChance ||
             points[i].expected > points[pick].expected)) {
            pick = i;
        }
    }
    return chances[pick];
}

Advice adviseToWin(const Side& mover, const Side& other, const Dice& table, const Offers& offers,
                   int throwsLeft) {
    return adviseToWin(turnToWin(mover, other), pointsTurn(mover.open), table, offers, throwsLeft);
}

Advice adviseToWin(const Side& mover, const Side& other, const Dice& dice, int throwsLeft) {
    return adviseToWin(mover, other, dice, offersOf(dice), throwsLeft); // offersOf checks the faces
}

std::size_t winTablesBytes() {
    return sizeof(kPointsOffset) + kPointsOffset[kSetCount] * sizeof(float) + endgame().bytes();
}

} // namespace game
