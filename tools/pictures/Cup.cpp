#include "Cup.h"

#include "Canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>

namespace cup {

namespace {

const QColor bodyMid(85, 135, 98);
const QColor bodyDark(45, 74, 52);
const QColor bodyLight(176, 214, 184);
const QColor insideDark(24, 42, 29);
const QColor insideMid(58, 96, 68);
const QColor outline(36, 60, 42);
constexpr double outlineWidth = 0.8;

struct Parts {
    QPainterPath body;    // outer silhouette without the opening
    QPainterPath opening; // the ellipse of the rim
    QPainterPath inside;  // the visible inner wall and bottom
    QPainterPath foot;    // the band at the closed end
    QPainterPath whole;
};

// The upright cup centred on (0, 0).
Parts build(const Shape& s) {
    const double top = -s.height / 2, bottom = s.height / 2;
    const double rimRy = s.topWidth * 0.12, footRy = s.footWidth * 0.11;
    const double rt = s.topWidth / 2, rf = s.footWidth / 2;
    Parts p;
    const QRectF rim(-rt, top, s.topWidth, 2 * rimRy);
    const QRectF base(-rf, bottom - 2 * footRy, s.footWidth, 2 * footRy);

    p.body.moveTo(-rt, top + rimRy);
    p.body.lineTo(-rf, bottom - footRy);
    p.body.arcTo(base, 180, 180);
    p.body.lineTo(rt, top + rimRy);
    p.body.arcTo(rim, 0, 180);
    p.body.closeSubpath();

    p.opening.addEllipse(rim);
    p.inside.addEllipse(rim.adjusted(2.5, 2.0, -2.5, -1.2));

    // The foot band: the part of the body below a line footBand above the bottom.
    const double bandTop = bottom - footRy - s.footBand;
    const double t = (bandTop - (top + rimRy)) / ((bottom - footRy) - (top + rimRy));
    const double rb = rt + (rf - rt) * t;
    const QRectF bandRim(-rb, bandTop - footRy, 2 * rb, 2 * footRy);
    p.foot.moveTo(-rb, bandTop);
    p.foot.lineTo(-rf, bottom - footRy);
    p.foot.arcTo(base, 180, 180);
    p.foot.lineTo(rb, bandTop);
    p.foot.arcTo(bandRim, 0, -180);
    p.foot.closeSubpath();

    p.whole = p.body.united(p.opening);
    return p;
}

QLinearGradient acrossBody(double halfWidth, const QColor& edge, const QColor& mid,
                           const QColor& streak) {
    QLinearGradient g(-halfWidth, 0, halfWidth, 0);
    g.setColorAt(0.0, edge);
    g.setColorAt(0.16, mid.darker(115));
    g.setColorAt(0.27, mid);
    g.setColorAt(0.31, streak);
    g.setColorAt(0.35, mid);
    g.setColorAt(0.62, mid);
    g.setColorAt(1.0, edge);
    return g;
}

} // namespace

void draw(QPainter& painter, const Shape& shape, double degrees, const QRectF& box) {
    const Parts parts = build(shape);
    QTransform turn;
    turn.rotate(-degrees); // Qt turns clockwise on screen; the cup tips to the left
    // The outline reaches half a pen beyond the body.
    QPainterPathStroker stroker;
    stroker.setWidth(outlineWidth);
    const QPainterPath outer = stroker.createStroke(parts.whole).united(parts.whole);
    // A little more: the antialiasing smears a trace of colour a fraction of a pixel further.
    const QRectF bounds = turn.map(outer).boundingRect().adjusted(-0.3, -0.3, 0.3, 0.3);
    // Scaled down where the turned cup would not fit its box, and centred in it.
    const double scale =
        std::min({1.0, box.width() / bounds.width(), box.height() / bounds.height()});
    QTransform place = turn;
    place *= QTransform::fromScale(scale, scale);
    const QPointF shift =
        box.center() - QPointF(bounds.center().x() * scale, bounds.center().y() * scale);
    place *= QTransform::fromTranslate(shift.x(), shift.y());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(place, true);
    painter.setPen(Qt::NoPen);

    const double rt = shape.topWidth / 2;
    painter.setBrush(acrossBody(rt, bodyDark, bodyMid, bodyLight));
    painter.drawPath(parts.body);

    // The foot band is a little darker, with a thin seam above it.
    QLinearGradient footShade = acrossBody(rt, bodyDark.darker(120), bodyMid.darker(118), bodyMid);
    painter.setBrush(footShade);
    painter.drawPath(parts.foot);

    // The opening: a light rim, then the inner wall, in shadow at the back and lit at the front.
    painter.setBrush(acrossBody(rt, bodyMid, bodyLight.darker(110), bodyLight));
    painter.drawPath(parts.opening);
    const QRectF in = parts.inside.boundingRect();
    QLinearGradient well(0, in.top(), 0, in.bottom());
    well.setColorAt(0.0, insideDark);
    well.setColorAt(0.55, insideMid.darker(125));
    well.setColorAt(1.0, insideMid.lighter(120));
    painter.setBrush(well);
    painter.drawPath(parts.inside);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, outlineWidth));
    painter.drawPath(parts.foot);
    painter.drawPath(parts.whole);
    painter.setPen(QPen(insideDark, 0.6));
    painter.drawPath(parts.inside);
    painter.restore();
}

QImage frame(int n, int s) {
    // Boxes of the cup within each picture (left, top, right + 1, bottom + 1).
    static const QRectF boxes[] = {
        QRectF(QPointF(35, 18), QPointF(107, 123)),
        QRectF(QPointF(14, 15), QPointF(121, 121)),
        QRectF(),
        QRectF(QPointF(15, 19), QPointF(121, 126)),
        QRectF(),
    };
    if (n == 3 || n == 5) {
        const QImage upright = frame(1, s);
        QImage out = canvas::blank(140, 139, s, Qt::white);
        const int w = upright.width(), h = upright.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Quarter turn to the left: (x, y) -> (y, w - 1 - x); half turn: mirror both.
                const int tx = n == 3 ? y : w - 1 - x;
                const int ty = n == 3 ? w - 1 - x : h - 1 - y;
                if (tx < out.width() && ty < out.height())
                    out.setPixel(tx, ty, upright.pixel(x, y));
            }
        }
        return out;
    }
    const bool tall = n == 4;
    QImage image = canvas::blank(tall ? 139 : 140, tall ? 140 : 139, s, Qt::white);
    QPainter painter(&image);
    painter.scale(s, s);
    draw(painter, Shape{}, 45.0 * (n - 1), boxes[n - 1]);
    return image;
}

} // namespace cup
