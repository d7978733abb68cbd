/*
 * Draws button glyphs from shapes written as yes-or-no tests on a point, built from distances and
 * angles. shaded and edged wrap such a test into a function that gives a point its colour, or an
 * invalid QColor where the key is to show. glyph picks shape and colours by name; render samples
 * them once per pixel and derives the disabled cell from the pixels that were hit. Shapes use
 * logical pixels of one cell with y growing downwards, so they need not know the scale.
 */
#include "Glyphs.h"

#include "Canvas.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace glyphs {

namespace {

const QColor olive(128, 128, 0);
const QColor purple(128, 0, 128);
const QColor red(255, 0, 0);
const QColor maroon(128, 0, 0);
const QColor lime(0, 255, 0);
const QColor green(0, 128, 0);
const QColor navy(0, 0, 128);
const QColor grey(128, 128, 128);
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);

using Inside = std::function<bool(QPointF)>;
// Colour of a point of the cell, or an invalid colour for the key.
using Paint = std::function<QColor(QPointF)>;

// Projects p onto the line through a and b and clamps the foot to the segment, which gives strokes
// round ends. From (0,0) to (10,0), the point (13,4) has t = 1.3, clamped to 1, so the distance is
// 5. a and b must differ, because their squared distance is the divisor.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = std::clamp(QPointF::dotProduct(ap, ab) / len2, 0.0, 1.0);
    const QPointF d = ap - ab * t;
    return std::hypot(d.x(), d.y());
}

// With fewer than two points the loop does not run and the huge start value comes back, so a
// stroke covers nothing.
double distanceToPolyline(QPointF p, const QList<QPointF>& points) {
    double best = 1e9;
    for (qsizetype i = 1; i < points.size(); ++i)
        best = std::min(best, distanceToSegment(p, points[i - 1], points[i]));
    return best;
}

bool inTriangle(QPointF p, QPointF a, QPointF b, QPointF c) {
    const auto side = [](QPointF p1, QPointF p2, QPointF p3) {
        return (p1.x() - p3.x()) * (p2.y() - p3.y()) - (p2.x() - p3.x()) * (p1.y() - p3.y());
    };
    // A point is outside when two edges see it on opposite sides. Zero counts for neither sign, so
    // points on an edge are inside, and the corners may come in either winding.
    const double d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// A ring with a bar through it; `falling` runs the bar from upper left to lower right.
Inside prohibition(QPointF c, double outer, double inner, double bar, bool falling) {
    return [=](QPointF p) {
        const QPointF d = p - c;
        const double r = std::hypot(d.x(), d.y());
        // Zero on the bar's centre line: with y growing downwards, equal x and y offsets run to
        // the lower right. Dividing by the square root of 2 turns this into the distance from that
        // line, so `bar` is half the bar's width.
        const double across = falling ? (d.x() - d.y()) : (d.x() + d.y());
        return (r <= outer && r >= inner) ||
               (r < inner + 0.5 && std::abs(across) / std::sqrt(2.0) <= bar);
    };
}

Inside stroke(QList<QPointF> points, double halfWidth) {
    return [=](QPointF p) { return distanceToPolyline(p, points) <= halfWidth; };
}

// Two arcs of one circle, each ending in an arrowhead that points round the circle clockwise.
Inside circularArrows(QPointF c, double radius, double halfWidth) {
    return [=](QPointF p) {
        const QPointF d = p - c;
        const double r = std::hypot(d.x(), d.y());
        double a = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi;
        // atan2 gives -180 to 180, while the arcs are stated in 0 to 360. The angle grows
        // clockwise on screen because y points down.
        if (a < 0)
            a += 360;
        const bool onArc =
            std::abs(r - radius) <= halfWidth && ((a >= 15 && a <= 135) || (a >= 195 && a <= 315));
        const auto head = [&](double endDeg) {
            const double e = endDeg * std::numbers::pi / 180;
            // `along` is the direction of growing angle, so the tip lies clockwise of the arc's
            // end. At radius 5 the first tip sits near 135 + 40 = 175 degrees, short of the second
            // arc's start at 195.
            const QPointF out(std::cos(e), std::sin(e)), along(-std::sin(e), std::cos(e));
            const QPointF end = c + out * radius;
            return inTriangle(p, end - out * 3.2, end + out * 3.2, end + along * 4.2);
        };
        return onArc || head(135) || head(315);
    };
}

// Body colour, with a lit upper-left edge, a shaded lower-right edge and a shadow outside.
Paint shaded(Inside in, QColor body, QColor lit, QColor dark, QColor shadow) {
    return [=](QPointF p) {
        if (in(p)) {
            // A point is on the lit edge if its neighbour one logical pixel up and left is
            // outside. Lit is tested before dark and wins where both apply; an invalid colour
            // switches its effect off.
            if (lit.isValid() && !in(p - QPointF(1, 1)))
                return lit;
            if (dark.isValid() && !in(p + QPointF(1, 1)))
                return dark;
            return body;
        }
        if (shadow.isValid() && in(p - QPointF(1, 1)))
            return shadow;
        return QColor();
    };
}

// The core is tested first, so the edge colour shows just where outer reaches beyond it: strokes
// of 1.3 and 2.3 leave a rim one pixel wide.
Paint edged(Inside core, Inside outer, QColor body, QColor edge) {
    return [=](QPointF p) {
        if (core(p))
            return body;
        if (outer(p))
            return edge;
        return QColor();
    };
}

QImage render(int cell, int s, const QColor& key, const Paint& paint) {
    const int n = cell * s;
    QImage image(2 * n, n, QImage::Format_RGB32);
    image.fill(key);
    std::vector<bool> mask(static_cast<size_t>(n * n), false);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples the pixel's centre in logical units: at scale 2, pixels 0 and 1 are read at
            // 0.25 and 0.75.
            const QColor c = paint(QPointF((x + 0.5) / s, (y + 0.5) / s));
            if (c.isValid()) {
                image.setPixel(x, y, c.rgb());
                mask[static_cast<size_t>(y * n + x)] = true;
            }
        }
    }
    // Disabled cell: the same shape in grey over a white copy one pixel down and right.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (!mask[static_cast<size_t>(y * n + x)])
                continue;
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx)
                    if (x + s + dx < n && y + s + dy < n)
                        image.setPixel(n + x + s + dx, y + s + dy, white.rgb());
        }
    }
    // Grey needs its own pass after all the white is down, because the white of one pixel can land
    // on another pixel of the shape.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (mask[static_cast<size_t>(y * n + x)])
                image.setPixel(n + x, y, grey.rgb());
    return image.convertToFormat(QImage::Format_Indexed8, canvas::palette16(), Qt::ThresholdDither);
}

} // namespace

// Names must match exactly; any other throws. A shape and its shadow have to fit the cell: the
// "yes" tick reaches 15 + 1.7, plus 1 for the shadow, which is 17.7 of 18.
QImage glyph(const QString& name, int s) {
    const QColor none;
    if (name == QLatin1String("no"))
        return render(
            18, s, olive,
            shaded(prohibition({8.5, 8.5}, 7.2, 4.6, 1.4, true), maroon, red, none, grey));
    if (name == QLatin1String("yes"))
        return render(18, s, olive,
                      shaded(stroke({{3, 9.5}, {7, 13.5}, {15, 4}}, 1.7), lime, none, green, navy));
    if (name == QLatin1String("retry"))
        return render(18, s, olive,
                      shaded(circularArrows({8.5, 8.5}, 5.0, 1.4), lime, none, green, navy));
    if (name == QLatin1String("cancel")) {
        const Inside cross = [](QPointF p) {
            return distanceToSegment(p, {3.5, 3.5}, {13.5, 13.5}) <= 1.6 ||
                   distanceToSegment(p, {13.5, 3.5}, {3.5, 13.5}) <= 1.6;
        };
        return render(18, s, olive, shaded(cross, red, none, maroon, maroon));
    }
    if (name == QLatin1String("play")) {
        const QList<QPointF> tick{{2.5, 8.5}, {6, 12}, {13.5, 3.5}};
        return render(16, s, purple, edged(stroke(tick, 1.3), stroke(tick, 2.3), red, black));
    }
    if (name == QLatin1String("exit"))
        return render(16, s, olive,
                      shaded(prohibition({7.5, 7.5}, 6.4, 4.0, 1.3, false), red, none, none, none));
    throw std::invalid_argument("unknown glyph " + name.toStdString());
}

} // namespace glyphs
