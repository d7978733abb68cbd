#include "Turn.h"

#include "Scoring.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace game {

namespace {

constexpr int kFaces = 6;
// Multisets of 0 to 5 dice (the dice kept on the table), smallest first; the last 252 are the
// full throws.
constexpr int kKeepCount = 462;
constexpr int kThrowCount = 252;
constexpr int kFirstThrow = kKeepCount - kThrowCount;
constexpr unsigned kAllDice = (1u << kDiceCount) - 1;

using KeepValues = std::array<double, kKeepCount>;
using ThrowValues = std::array<double, kThrowCount>;

struct Tables {
    std::array<FaceCounts, kKeepCount> keeps{};
    // The keep with one more die of face f (-1 for full throws), and with one die of face f
    // less (-1 when there is none).
    std::array<std::array<std::int16_t, kFaces>, kKeepCount> withDie{};
    std::array<std::array<std::int16_t, kFaces>, kKeepCount> withoutDie{};
    std::array<std::array<std::uint8_t, kCategoryCount>, kThrowCount> points{};
    std::array<double, kThrowCount> chance{}; // of each full throw of five dice
    std::array<std::vector<int>, kCategoryCount> possible;

    Tables();
};

const Tables& tables() {
    static const Tables built;
    return built;
}

// Value of keeping each multiset and throwing the rest once, given the values after that throw:
// throwing n dice is throwing one, then n - 1.
void keepValues(const Tables& t, const ThrowValues& after, KeepValues& values) {
    for (int m = 0; m < kThrowCount; ++m) {
        values[kFirstThrow + m] = after[m];
    }
    for (int k = kFirstThrow - 1; k >= 0; --k) {
        double sum = 0.0;
        for (int f = 0; f < kFaces; ++f) {
            sum += values[t.withDie[k][f]];
        }
        values[k] = sum / kFaces;
    }
}

// The best keep value among the sub-multisets of each keep smaller than five dice, the keep
// itself included, and which keep that is.
void bestParts(const Tables& t, const KeepValues& keeps, KeepValues& best,
               std::array<std::int16_t, kKeepCount>* which = nullptr) {
    for (int k = 0; k < kFirstThrow; ++k) {
        best[k] = keeps[k];
        std::int16_t arg = static_cast<std::int16_t>(k);
        for (int f = 0; f < kFaces; ++f) {
            const int part = t.withoutDie[k][f];
            if (part >= 0 && best[part] > best[k]) {
                best[k] = best[part];
                arg = which ? (*which)[part] : 0;
            }
        }
        if (which) {
            (*which)[k] = arg;
        }
    }
}

// The best proper part of a full throw m, given bestParts; its value, and the keep in `which`.
double bestKeep(const Tables& t, const KeepValues& best, int m,
                const std::array<std::int16_t, kKeepCount>* which = nullptr, int* keep = nullptr) {
    double value = -std::numeric_limits<double>::infinity();
    for (int f = 0; f < kFaces; ++f) {
        const int part = t.withoutDie[kFirstThrow + m][f];
        if (part >= 0 && best[part] > value) {
            value = best[part];
            if (keep) {
                *keep = (*which)[part];
            }
        }
    }
    return value;
}

// Value of each throw with one more throw left: tick now, or keep the best proper part of it.
void throwValues(const Tables& t, const ThrowValues& ticks, const KeepValues& keeps,
                 ThrowValues& values) {
    KeepValues best;
    bestParts(t, keeps, best);
    for (int m = 0; m < kThrowCount; ++m) {
        values[m] = std::max(ticks[m], bestKeep(t, best, m));
    }
}

Tables::Tables() {
    std::map<FaceCounts, int> indexOf;
    int next = 0;
    for (int size = 0; size <= kDiceCount; ++size) {
        for (int code = 0; code < 46656; ++code) { // every count vector with counts 0..5
            FaceCounts counts{};
            int rest = code;
            int total = 0;
            for (int f = 0; f < kFaces; ++f) {
                counts[f] = static_cast<std::uint8_t>(rest % 6);
                total += counts[f];
                rest /= 6;
            }
            if (total == size) {
                keeps[next] = counts;
                indexOf[counts] = next++;
            }
        }
    }
    for (int k = 0; k < kKeepCount; ++k) {
        for (int f = 0; f < kFaces; ++f) {
            FaceCounts more = keeps[k];
            ++more[f];
            auto found = indexOf.find(more);
            withDie[k][f] = static_cast<std::int16_t>(found == indexOf.end() ? -1 : found->second);
            FaceCounts fewer = keeps[k];
            withoutDie[k][f] = -1;
            if (fewer[f] > 0) {
                --fewer[f];
                withoutDie[k][f] = static_cast<std::int16_t>(indexOf.at(fewer));
            }
        }
    }
    for (int m = 0; m < kThrowCount; ++m) {
        const FaceCounts& counts = keeps[kFirstThrow + m];
        for (Category c : kAllCategories) {
            points[m][index(c)] = static_cast<std::uint8_t>(pointsOfText(pointsText(c, counts)));
            possible[index(c)].push_back(points[m][index(c)]);
        }
        double orders = 120.0; // 5! orders of the dice, less those that only swap equal faces
        for (auto n : counts) {
            for (int i = 2; i <= n; ++i) {
                orders /= i;
            }
        }
        chance[m] = orders / 7776.0;
    }
    for (auto& list : possible) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

void checkThrowsLeft(int throwsLeft) {
    if (throwsLeft < 0 || throwsLeft > 2) {
        throw std::invalid_argument("throwsLeft must be 0, 1 or 2");
    }
}

// The keep index of the dice on the table; zeros are in the cup.
int keepIndex(const Tables& t, const Dice& table, unsigned mask = kAllDice) {
    int k = 0;
    for (int i = 0; i < kDiceCount; ++i) {
        if (table[i] > 6) {
            throw std::invalid_argument("a die face outside 0..6");
        }
        if (table[i] != 0 && (mask & (1u << i))) {
            k = t.withDie[k][table[i] - 1];
        }
    }
    return k;
}

unsigned onTable(const Dice& table) {
    unsigned mask = 0;
    for (int i = 0; i < kDiceCount; ++i) {
        mask |= table[i] != 0 ? 1u << i : 0u;
    }
    return mask;
}

void checkFullThrow(const Dice& dice) {
    for (auto face : dice) {
        if (face < 1 || face > 6) {
            throw std::invalid_argument("a die face outside 1..6");
        }
    }
}

void checkOffers(CategorySet open, const Offers& offers) {
    for (int c = 0; c < kCategoryCount; ++c) {
        if (open[c] && (offers[c] < 0 || offers[c] > kMostPoints)) {
            throw std::invalid_argument("an offer outside 0..50 points");
        }
    }
}

} // namespace

const std::vector<int>& possiblePoints(Category c) {
    return tables().possible[index(c)];
}

int mostPoints(CategorySet open) {
    int sum = 0;
    for (Category c : kAllCategories) {
        if (open[index(c)]) {
            sum += possiblePoints(c).back();
        }
    }
    return sum;
}

Offers offersOf(const Dice& dice) {
    checkFullThrow(dice);
    const Tables& t = tables();
    const int m = keepIndex(t, dice) - kFirstThrow;
    Offers offers{};
    for (int c = 0; c < kCategoryCount; ++c) {
        offers[c] = t.points[m][c];
    }
    return offers;
}

Turn::Turn(CategorySet open, const EndingWorth& worth) : open_(open), worth_(worth) {
    if (open.none()) {
        throw std::invalid_argument("a turn needs an open category");
    }
    const Tables& t = tables();
    std::array<int, kCategoryCount> categories{};
    int count = 0;
    for (int c = 0; c < kCategoryCount; ++c) {
        if (open[c]) {
            categories[count++] = c;
        }
    }
    for (int m = 0; m < kThrowCount; ++m) {
        double best = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < count; ++i) {
            const int c = categories[i];
            best = std::max(best, worth[c][t.points[m][c]]);
        }
        after0_[m] = best;
    }
}

void Turn::solve(int throwsLeft) const {
    const Tables& t = tables();
    for (; solved_ < throwsLeft; ++solved_) {
        switch (solved_) {
        case 0:
            keepValues(t, after0_, keep1_);
            break;
        case 1:
            throwValues(t, after0_, keep1_, after1_);
            keepValues(t, after1_, keep2_);
            break;
        default:
            throwValues(t, after0_, keep2_, after2_);
            start_ = 0.0;
            for (int m = 0; m < kThrowCount; ++m) {
                start_ += t.chance[m] * after2_[m];
            }
            break;
        }
    }
}

double Turn::start() const {
    solve(kThrowsPerTurn);
    return start_;
}

double Turn::keepValue(const Dice& table, int throwsLeft) const {
    const Tables& t = tables();
    const int k = keepIndex(t, table);
    if (k >= kFirstThrow) {
        throw std::invalid_argument("keepValue: no die in the cup");
    }
    if (throwsLeft >= 1 && throwsLeft <= kThrowsPerTurn) {
        solve(throwsLeft);
    }
    switch (throwsLeft) {
    case 1:
        return keep1_[k];
    case 2:
        return keep2_[k];
    case kThrowsPerTurn:
        if (k == 0) {
            return start_;
        }
        throw std::invalid_argument("keepValue: dice on the table before the first throw");
    default:
        throw std::invalid_argument("keepValue: throwsLeft must be 1, 2 or 3");
    }
}

double Turn::tickValue(Category c, int points) const {
    if (!open_[index(c)] || points < 0 || points > kMostPoints) {
        throw std::invalid_argument("tickValue: a closed category or impossible points");
    }
    return worth_[index(c)][points];
}

Advice Turn::advise(const Dice& dice, int throwsLeft) const {
    checkFullThrow(dice);
    return advise(dice, offersOf(dice), throwsLeft);
}

Advice Turn::advise(const Dice& table, const Offers& offers, int throwsLeft) const {
    // The options come in the order advise prefers on equal values: ticks first.
    Advice best;
    best.expected = -std::numeric_limits<double>::infinity();
    for (const Advice& option : options(table, offers, throwsLeft)) {
        if (option.expected > best.expected) {
            best = option;
        }
    }
    return best;
}

std::vector<Advice> Turn::options(const Dice& table, const Offers& offers, int throwsLeft) const {
    checkThrowsLeft(throwsLeft);
    checkOffers(open_, offers);
    const Tables& t = tables();
    std::vector<Advice> result;
    for (Category c : kAllCategories) {
        if (open_[index(c)]) {
            Advice a;
            a.tick = true;
            a.category = c;
            a.expected = worth_[index(c)][offers[index(c)]];
            result.push_back(a);
        }
    }
    if (throwsLeft == 0) {
        keepIndex(t, table); // checks the faces
        return result;
    }
    solve(throwsLeft);
    const KeepValues& keeps = throwsLeft == 1 ? keep1_ : keep2_;
    const unsigned available = onTable(table);
    std::array<bool, kKeepCount> seen{};
    // Keeping all five dice is no throw; at least one die goes back.
    for (unsigned kept = 0; kept < kAllDice; ++kept) {
        if ((kept & ~available) != 0) {
            continue;
        }
        const int k = keepIndex(t, table, kept);
        if (seen[k]) {
            continue;
        }
        seen[k] = true;
        Advice a;
        a.expected = keeps[k];
        for (int i = 0; i < kDiceCount; ++i) {
            a.returnDie[i] = !(kept & (1u << i));
        }
        result.push_back(a);
    }
    return result;
}

std::vector<Ending> Turn::endings() const {
    const Tables& t = tables();
    solve(2);
    std::array<std::array<double, kMostPoints + 1>, kCategoryCount> chances{};
    ThrowValues now = t.chance; // the chance of each throw with two throws left
    for (int throwsLeft = 2; throwsLeft >= 0; --throwsLeft) {
        KeepValues best;
        std::array<std::int16_t, kKeepCount> which{};
        if (throwsLeft > 0) {
            bestParts(t, throwsLeft == 1 ? keep1_ : keep2_, best, &which);
        }
        KeepValues mass{};
        for (int m = 0; m < kThrowCount; ++m) {
            if (now[m] == 0.0) {
                continue;
            }
            int keep = -1;
            if (throwsLeft > 0 && bestKeep(t, best, m, &which, &keep) > after0_[m]) {
                mass[keep] += now[m];
                continue;
            }
            for (int c = 0; c < kCategoryCount; ++c) {
                if (open_[c] && worth_[c][t.points[m][c]] == after0_[m]) {
                    chances[c][t.points[m][c]] += now[m];
                    break;
                }
            }
        }
        // The kept dice get the rest thrown, one die at a time.
        for (int k = 0; k < kFirstThrow; ++k) {
            for (int f = 0; f < kFaces && mass[k] != 0.0; ++f) {
                mass[t.withDie[k][f]] += mass[k] / kFaces;
            }
        }
        for (int m = 0; m < kThrowCount; ++m) {
            now[m] = mass[kFirstThrow + m];
        }
    }
    std::vector<Ending> result;
    for (Category c : kAllCategories) {
        for (int p = 0; p <= kMostPoints; ++p) {
            if (chances[index(c)][p] > 0.0) {
                result.push_back({c, p, chances[index(c)][p]});
            }
        }
    }
    return result;
}

} // namespace game
