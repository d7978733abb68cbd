/*
 * Paints a portrait in fixed logical coordinates, 150 wide and 199 high, which the painter's scale
 * turns into pixels. picture calls the parts from back to front, and the order matters because
 * later parts hide the rough edges of earlier ones: the face covers the top of the neck and the
 * inner halves of the ears, and the hair covers the top of the face. The parts share one painter,
 * so each has to set the pen and brush it relies on.
 */
#include "Portrait.h"

#include "Canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace portrait {

namespace {

const QColor skin(232, 190, 158), skinShade(198, 150, 118), hair(74, 52, 38);

// Each part paints over the ones before it, in one painter whose pen and brush carry on.
void background(QPainter& p) {
    // Studio background: lighter behind the head, darker at the corners.
    QRadialGradient back(75, 80, 120);
    back.setColorAt(0, QColor(178, 186, 196));
    // The bottom corners are about 141 from the centre, beyond the radius of 120, and keep this
    // end colour.
    back.setColorAt(1, QColor(70, 82, 98));
    p.fillRect(QRectF(0, 0, 150, 199), back);
}

void clothes(QPainter& p) {
    // Jacket and shoulders.
    QPainterPath jacket;
    jacket.moveTo(0, 199);
    jacket.lineTo(0, 172);
    jacket.cubicTo(8, 150, 35, 142, 58, 138);
    jacket.lineTo(92, 138);
    jacket.cubicTo(115, 142, 142, 150, 150, 172);
    jacket.lineTo(150, 199);
    jacket.closeSubpath();
    QLinearGradient cloth(0, 138, 0, 199);
    cloth.setColorAt(0, QColor(64, 78, 104));
    cloth.setColorAt(1, QColor(34, 42, 60));
    p.fillPath(jacket, cloth);

    // Neck and an open shirt collar.
    QLinearGradient neck(0, 112, 0, 144);
    neck.setColorAt(0, skinShade.darker(125)); // the chin's shadow
    // The shadow has faded at 112 + 0.45 * 32, about y = 126, just below the chin at 122.
    neck.setColorAt(0.45, skinShade);
    neck.setColorAt(1, skinShade);
    p.fillRect(QRectF(63, 112, 24, 32), neck);
    QPainterPath shirt;
    shirt.moveTo(56, 138);
    shirt.lineTo(75, 170);
    shirt.lineTo(94, 138);
    shirt.lineTo(86, 134);
    shirt.lineTo(75, 150);
    shirt.lineTo(64, 134);
    shirt.closeSubpath();
    p.fillPath(shirt, QColor(236, 236, 228));
    // Shares its three corners with the notch of the shirt's V, so skin fills the opening without
    // a gap.
    QPainterPath throat;
    throat.moveTo(64, 134);
    throat.lineTo(75, 150);
    throat.lineTo(86, 134);
    throat.closeSubpath();
    p.fillPath(throat, skinShade);
    // Lapels of the jacket either side of the collar.
    p.setPen(QPen(QColor(26, 32, 48), 1.2));
    p.drawLine(QPointF(56, 138), QPointF(72, 178));
    p.drawLine(QPointF(94, 138), QPointF(78, 178));
    // Switches the lapel pen off again, or later shapes drawn with a pen would get a dark outline.
    p.setPen(Qt::NoPen);
}

void head(QPainter& p) {
    // Ears, then the face.
    p.setPen(Qt::NoPen);
    p.setBrush(skinShade);
    p.drawEllipse(QRectF(40, 66, 10, 20));
    p.drawEllipse(QRectF(100, 66, 10, 20));
    // The gradient's centre is left of the face's middle at x = 75, which puts the light on the
    // left. The chin lies beyond the radius of 40 and takes the full shade colour.
    QRadialGradient face(70, 68, 40);
    face.setColorAt(0, QColor(242, 204, 174));
    face.setColorAt(0.75, skin);
    face.setColorAt(1, skinShade);
    p.setBrush(face);
    QPainterPath outline;
    outline.moveTo(45, 60);
    outline.cubicTo(45, 30, 105, 30, 105, 60);
    outline.cubicTo(106, 92, 96, 118, 75, 122);
    outline.cubicTo(54, 118, 44, 92, 45, 60);
    p.drawPath(outline);

    // Hair: a short crop with a side parting.
    QPainterPath crop;
    crop.moveTo(43, 70);
    crop.cubicTo(38, 36, 60, 22, 80, 24);
    crop.cubicTo(100, 25, 114, 40, 107, 70);
    crop.cubicTo(104, 56, 102, 48, 96, 44);
    crop.cubicTo(82, 50, 64, 46, 58, 40);
    crop.cubicTo(52, 48, 48, 56, 43, 70);
    p.setBrush(hair);
    p.drawPath(crop);
    // Light from the upper left catches the hair.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hair.lighter(160), 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath sheen;
    sheen.moveTo(52, 50);
    sheen.cubicTo(56, 36, 68, 30, 80, 29);
    p.drawPath(sheen);
    p.setPen(Qt::NoPen);
}

void features(QPainter& p) {
    // Eyebrows, eyes, nose, mouth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hair, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(55, 62), QPointF(67, 60));
    p.drawLine(QPointF(83, 60), QPointF(95, 62));
    p.setPen(Qt::NoPen);
    // The eyes sit 14 either side of the middle at x = 75. White, iris and pupil are stacked in
    // that order, with iris and pupil half a pixel to the right.
    for (double cx : {61.0, 89.0}) {
        p.setBrush(QColor(250, 250, 246));
        p.drawEllipse(QPointF(cx, 70), 6, 3.2);
        p.setBrush(QColor(70, 110, 90));
        p.drawEllipse(QPointF(cx + 0.5, 70), 2.8, 2.8);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(QPointF(cx + 0.5, 70), 1.3, 1.3);
    }
    // Round spectacles.
    p.setPen(QPen(QColor(40, 36, 34), 1.4));
    // Without this the lenses would be filled with the pupil's colour and hide the eyes. The nose
    // and mouth below are open curves and depend on it too.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(61, 70), 10, 8.5);
    p.drawEllipse(QPointF(89, 70), 10, 8.5);
    // The rims span 51 to 71 and 79 to 99, so the bridge joins them exactly.
    p.drawLine(QPointF(71, 69), QPointF(79, 69));
    p.setPen(QPen(skinShade.darker(115), 1.4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath nose;
    nose.moveTo(76, 74);
    nose.cubicTo(77, 82, 81, 88, 78, 91);
    nose.lineTo(72, 91);
    p.drawPath(nose);
    p.setPen(QPen(QColor(160, 82, 78), 2.0, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mouth;
    mouth.moveTo(65, 101);
    mouth.quadTo(75, 107, 86, 100);
    p.drawPath(mouth);
}

void vignette(QPainter& p) {
    // A soft vignette, as in an old studio photograph.
    QRadialGradient shade(75, 95, 115);
    // Fully clear out to 0.7 * 115 = 80.5 from the centre, which leaves the face untouched. This
    // part goes last so that it darkens the clothes as well as the background.
    shade.setColorAt(0.7, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 110));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, 150, 199), shade);
}

} // namespace

QImage picture(int s) {
    QImage image = canvas::blank(150, 199, s, QColor(90, 104, 120));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    background(p);
    clothes(p);
    head(p);
    features(p);
    vignette(p);
    return image;
}

} // namespace portrait
