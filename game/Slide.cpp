#include "Slide.h"

namespace game {

std::vector<Point> slidePath(Point from, std::uint8_t step) {
    std::vector<Point> path;
    if (step == 0) {
        return path;
    }
    const int s = step;
    if (from.left == kLandingPoint.left) {
        // A vertical line has no slope: the die rises straight up.
        for (int k = from.top / s; k >= kLandingPoint.top / s; --k) {
            path.push_back({from.left, s * k});
        }
        return path;
    }
    const double m = static_cast<double>(kLandingPoint.top - from.top) /
                     static_cast<double>(kLandingPoint.left - from.left);
    const double b = kLandingPoint.top - m * kLandingPoint.left;
    const int kStart = from.left / s;
    const int kEnd = kLandingPoint.left / s;
    const int dir = kStart <= kEnd ? 1 : -1;
    for (int k = kStart;; k += dir) {
        const int x = s * k;
        path.push_back({x, static_cast<int>(m * x + b)});
        if (k == kEnd) {
            break;
        }
    }
    return path;
}

} // namespace game
