#include "Strategy.h"

#include "Scoring.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr int kFaces = 6;
constexpr int kSetCount = 1 << kCategoryCount;
// Multisets of 0 to 5 dice (the dice kept on the table), smallest first; the last 252 are the
// full throws.
constexpr int kKeepCount = 462;
constexpr int kThrowCount = 252;
constexpr int kFirstThrow = kKeepCount - kThrowCount;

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
    std::array<double, kSetCount> expected{}; // at the start of a turn, by open set

    Tables();
};

const Tables& tables() {
    static const Tables built;
    return built;
}

// Best tick for each throw: its points plus what the remaining categories are worth.
void tickValues(const Tables& t, unsigned open, ThrowValues& values) {
    for (int m = 0; m < kThrowCount; ++m) {
        double best = -1.0;
        for (int c = 0; c < kCategoryCount; ++c) {
            if (open & (1u << c)) {
                best = std::max(best, t.points[m][c] + t.expected[open & ~(1u << c)]);
            }
        }
        values[m] = best;
    }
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

// Value of each throw with one more throw left: tick now, or keep the best proper part of it.
void throwValues(const Tables& t, const ThrowValues& ticks, const KeepValues& keeps,
                 ThrowValues& values) {
    KeepValues bestPart; // best keep value among the sub-multisets, the multiset itself included
    for (int k = 0; k < kFirstThrow; ++k) {
        double best = keeps[k];
        for (int f = 0; f < kFaces; ++f) {
            if (t.withoutDie[k][f] >= 0) {
                best = std::max(best, bestPart[t.withoutDie[k][f]]);
            }
        }
        bestPart[k] = best;
    }
    for (int m = 0; m < kThrowCount; ++m) {
        double best = ticks[m];
        for (int f = 0; f < kFaces; ++f) {
            if (t.withoutDie[kFirstThrow + m][f] >= 0) {
                best = std::max(best, bestPart[t.withoutDie[kFirstThrow + m][f]]);
            }
        }
        values[m] = best;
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
            const std::string text = pointsText(c, counts);
            points[m][index(c)] =
                static_cast<std::uint8_t>(text == kNoPoints ? 0 : std::stoi(text));
        }
        double orders = 120.0; // 5! orders of the dice, less those that only swap equal faces
        for (auto n : counts) {
            for (int i = 2; i <= n; ++i) {
                orders /= i;
            }
        }
        chance[m] = orders / 7776.0;
    }

    ThrowValues ticks;
    ThrowValues values;
    KeepValues keepValuesNow;
    expected[0] = 0.0;
    // Every set without one category is a smaller number, so it is done before the set itself.
    for (unsigned open = 1; open < kSetCount; ++open) {
        tickValues(*this, open, ticks);
        keepValues(*this, ticks, keepValuesNow);
        throwValues(*this, ticks, keepValuesNow, values);
        keepValues(*this, values, keepValuesNow);
        throwValues(*this, ticks, keepValuesNow, values);
        double sum = 0.0;
        for (int m = 0; m < kThrowCount; ++m) {
            sum += chance[m] * values[m];
        }
        expected[open] = sum;
    }
}

} // namespace

double expectedPoints(CategorySet open) {
    return tables().expected[open.to_ulong()];
}

Advice advise(CategorySet open, const Dice& dice, int throwsLeft) {
    if (open.none()) {
        throw std::invalid_argument("advise: no open category");
    }
    if (throwsLeft < 0 || throwsLeft > 2) {
        throw std::invalid_argument("advise: throwsLeft must be 0, 1 or 2");
    }
    for (auto face : dice) {
        if (face < 1 || face > 6) {
            throw std::invalid_argument("advise: a die face outside 1..6");
        }
    }
    const Tables& t = tables();
    const auto set = static_cast<unsigned>(open.to_ulong());

    // The keep index of any part of the dice: add the kept dice one by one to the empty keep.
    auto keepOf = [&](unsigned keptMask) {
        int k = 0;
        for (int i = 0; i < kDiceCount; ++i) {
            if (keptMask & (1u << i)) {
                k = t.withDie[k][dice[i] - 1];
            }
        }
        return k;
    };
    const int thrown = keepOf((1u << kDiceCount) - 1) - kFirstThrow;

    Advice advice;
    advice.tick = true;
    advice.expected = -1.0;
    for (Category c : kAllCategories) {
        if (open[index(c)]) {
            const double value = t.points[thrown][index(c)] + t.expected[set & ~(1u << index(c))];
            if (value > advice.expected) {
                advice.category = c;
                advice.expected = value;
            }
        }
    }
    if (throwsLeft == 0) {
        return advice;
    }

    ThrowValues ticks;
    KeepValues keeps;
    tickValues(t, set, ticks);
    keepValues(t, ticks, keeps);
    if (throwsLeft == 2) {
        ThrowValues values;
        throwValues(t, ticks, keeps, values);
        keepValues(t, values, keeps);
    }
    // Keeping all five dice is no throw; at least one die goes back.
    for (unsigned kept = 0; kept + 1 < (1u << kDiceCount); ++kept) {
        const double value = keeps[keepOf(kept)];
        if (value > advice.expected) {
            advice.tick = false;
            advice.expected = value;
            for (int i = 0; i < kDiceCount; ++i) {
                advice.returnDie[i] = !(kept & (1u << i));
            }
        }
    }
    if (!advice.tick) {
        advice.category = Category::Zorvik;
    }
    return advice;
}

} // namespace game
