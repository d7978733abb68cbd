#include "FuturePoints.h"

namespace game {

EndingWorth pointsWorth(CategorySet open, std::span<const double, kSetCount> expected) {
    const auto set = static_cast<unsigned>(open.to_ulong());
    EndingWorth worth{};
    for (int c = 0; c < kCategoryCount; ++c) {
        if (open[c]) {
            for (int p = 0; p <= kMostPoints; ++p) {
                worth[c][p] = p + expected[set & ~(1u << c)];
            }
        }
    }
    return worth;
}

FuturePoints workOutFuturePoints() {
    FuturePoints f;
    std::uint32_t size = 0;
    for (unsigned set = 0; set < kSetCount; ++set) {
        f.offset[set] = size;
        size += static_cast<std::uint32_t>(mostPoints(CategorySet(set))) + 1;
    }
    f.offset[kSetCount] = size;
    f.chance.assign(size, 0.0f);
    f.chance[0] = 1.0f; // nothing open: no more points
    std::vector<double> sum;
    // A turn ends in some category and points, then the rest of the sheet follows; every smaller
    // set is a smaller number, so it is done before.
    for (unsigned set = 1; set < kSetCount; ++set) {
        const CategorySet open(set);
        const Turn turn(open, pointsWorth(open, f.expected));
        f.expected[set] = turn.start();
        sum.assign(f.offset[set + 1] - f.offset[set], 0.0);
        for (const Ending& e : turn.endings()) {
            const unsigned rest = set & ~(1u << index(e.category));
            for (std::uint32_t v = f.offset[rest]; v < f.offset[rest + 1]; ++v) {
                sum[v - f.offset[rest] + static_cast<std::uint32_t>(e.points)] +=
                    e.chance * f.chance[v];
            }
        }
        for (std::size_t v = 0; v < sum.size(); ++v) {
            f.chance[f.offset[set] + v] = static_cast<float>(sum[v]);
        }
    }
    return f;
}

} // namespace game
