/*
 * Composes the start-up picture on a black ground of 516 by 345 logical pixels. Lettering is taken
 * as outlines and stretched by fitted into fixed boxes, so the layout does not depend on a font's
 * own proportions. The cup is painted through the scaled painter, whereas the dice are prepared as
 * images in device pixels and placed with the scale switched off.
 */
#include "Splash.h"

#include "Canvas.h"
#include "Cup.h"
#include "Dice.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>

namespace splash {

namespace {

const QColor extrusionBlue(0, 83, 166);
const QColor shadowGrey(192, 192, 192);

// Fits a path into a rectangle, stretching it both ways.
QPainterPath fitted(const QPainterPath& path, const QRectF& box) {
    // The calls apply to a point in reverse: move the path's corner to the origin, scale, then
    // move to the box. Bounds of 10..30 by 5..15 put into a 60 by 20 box at (100, 50) send (30,
    // 15) to (160, 70). The path must have some width and height, since both are divisors.
    const QRectF b = path.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / b.width(), box.height() / b.height());
    t.translate(-b.left(), -b.top());
    return t.map(path);
}

// ZORVIK down the left edge: orange-to-yellow letters with a blue extrusion to the upper left.
void drawTitle(QPainter& p) {
    const QString title = QStringLiteral("ZORVIK");
    constexpr double depth = 8, faceTop = 12 + depth, faceBottom = 333, height = 45;
    constexpr double right = 97, maxWidth = 97 - 12 - depth;
    // Six letters give (333 - 20 - 45) / 5 = 53.6, so the last one spans 288 to 333. The gap of
    // 8.6 between letters leaves room for the 8 pixels of extrusion. The title needs at least two
    // letters.
    const double pitch = (faceBottom - faceTop - height) / (title.size() - 1);
    double widest = 0;
    for (QChar c : title) {
        const QRectF b = canvas::glyphPath(canvas::serifBold, 100, c).boundingRect();
        widest = std::max(widest, b.width() / b.height());
    }
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QPainterPath g = canvas::glyphPath(canvas::serifBold, 100, title[i]);
        const QRectF b = g.boundingRect();
        // Letters share one height and keep their relative widths: the widest gets all 77 pixels,
        // one with half its ratio 38.5.
        const double w = maxWidth * (b.width() / b.height()) / widest;
        const double centre = right - maxWidth / 2;
        const QRectF box(centre - w / 2, faceTop + i * pitch, w, height);
        const QPainterPath face = fitted(g, box);
        // Copies go from the farthest to the nearest, darkest at the back (148 against 106), so
        // each nearer one covers most of the one behind and the face ends on top.
        for (int k = int(depth); k >= 1; --k) {
            p.fillPath(face.translated(-k, -k), extrusionBlue.darker(100 + 6 * k));
        }
        QLinearGradient fill(box.left(), 0, box.right(), 0);
        fill.setColorAt(0, QColor(255, 112, 0));
        fill.setColorAt(1, QColor(255, 240, 0));
        p.fillPath(face, fill);
    }
}

// "by Kelvatron" down the right edge: heavy, wide letters, red to blue, grey shadow.
void drawMaker(QPainter& p) {
    const QString text = QStringLiteral("by Kelvatron");
    constexpr double left = 431, shadow = 3, top = 12, bottom = 332;
    constexpr double maxWidth = 492 + 1 - left - shadow, gapExtra = 10;
    // Counts the characters without the text's single space; another space would need this and the
    // single gapExtra in the pitch changed.
    const int letters = int(text.size()) - 1;
    // The 4 added back is the gap that the last letter does not need. The pitch is 311 / 11, about
    // 28.3, and the last shadow ends at 332.
    const double pitch = (bottom - top - shadow - gapExtra + 4) / letters;
    const double height = pitch - 4;
    double widest = 0;
    for (QChar c : text) {
        const QRectF b = canvas::glyphPath(canvas::sansHeavy, 100, c).boundingRect();
        if (!b.isEmpty())
            widest = std::max(widest, b.width() / b.height());
    }
    double y = top;
    for (QChar c : text) {
        // A space has no outline to fit, so it has to be skipped before the division by its
        // height.
        if (c == QLatin1Char(' ')) {
            y += gapExtra;
            continue;
        }
        const QPainterPath g = canvas::glyphPath(canvas::sansHeavy, 100, c);
        const QRectF b = g.boundingRect();
        const double w = maxWidth * (b.width() / b.height()) / widest;
        const QRectF box(left + (maxWidth - w) / 2, y, w, height);
        const QPainterPath face = fitted(g, box);
        p.fillPath(face.translated(shadow, shadow), shadowGrey);
        QLinearGradient fill(box.left(), 0, box.right(), 0);
        fill.setColorAt(0, QColor(255, 0, 0));
        fill.setColorAt(1, QColor(0, 0, 255));
        p.fillPath(face, fill);
        y += pitch;
    }
}

void drawDie(QPainter& p, int pips, QPointF at, int scale) {
    // Drawn like the die faces, at 42 by 42, without their blue background.
    QImage big = dice::face(pips, 4 * scale).convertToFormat(QImage::Format_ARGB32);
    // The bottom left pixel is background, because the front face starts one column further in.
    // The key is removed before shrinking, as smoothing would blend blue into the edges and an
    // exact match would miss it.
    const QRgb key = big.pixel(0, big.height() - 1);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            if (big.pixel(x, y) == key)
                big.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QImage small =
        big.scaled(42 * scale, 42 * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.save();
    // The small image is already in device pixels, and the painter's scale would enlarge it a
    // second time. The position is therefore scaled by hand: at scale 2, (298, 76) becomes (596,
    // 152).
    p.resetTransform();
    p.drawImage(QPointF(at.x() * scale, at.y() * scale), small);
    p.restore();
}

} // namespace

QImage picture(int s) {
    QImage image = canvas::blank(516, 345, s, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);

    drawTitle(p);
    drawMaker(p);

    const QPainterPath greeting =
        fitted(canvas::textPath(canvas::sansRegular, 20, QStringLiteral("Kelvatron представляет")),
               QRectF(167, 37, 201, 15));
    p.fillPath(greeting, QColor(0, 255, 0));

    // Height 103 and top width 70 match the box, so the upright cup fills it.
    cup::draw(p, cup::Shape{103, 70, 44, 7}, 0, QRectF(229, 114, 70, 103));

    // Top left corners of the dice, clockwise round the cup from the upper right.
    const struct {
        int pips;
        QPointF at;
    } around[] = {{1, {298, 76}},  {2, {324, 143}}, {3, {291, 220}},
                  {4, {195, 220}}, {5, {162, 143}}, {6, {185, 76}}};
    for (const auto& d : around)
        drawDie(p, d.pips, d.at, s);

    const QPainterPath name =
        fitted(canvas::textPath(canvas::serifBold, 24, QStringLiteral("ЗОРВИКИ")),
               QRectF(226, 280, 79, 18));
    p.fillPath(name, QColor(0, 0, 255));
    return image;
}

} // namespace splash
