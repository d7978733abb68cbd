/*
 * Turns logical coordinates into blocks of output pixels by multiplying with the scale, builds
 * text outlines from a font file, and writes finished images as PNG. Single pixels go through the
 * rectangle fill, which does the clipping, and single letters go through the text outline. A font
 * that does not load or a file that cannot be written ends in std::runtime_error.
 */
#include "Canvas.h"

#include <QFile>
#include <QRawFont>
#include <QTransform>
#include <stdexcept>

namespace canvas {

QImage blank(int w, int h, int scale, const QColor& fill) {
    QImage image(w * scale, h * scale, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void put(QImage& image, int scale, int x, int y, const QColor& colour) {
    fillRect(image, scale, x, y, 1, 1, colour);
}

void fillRect(QImage& image, int scale, int x, int y, int w, int h, const QColor& colour) {
    const QRgb rgb = colour.rgb();
    // Parts outside the image are skipped, so a rectangle may overhang the edges. At scale 2, x =
    // 3 with w = 1 covers columns 6 and 7.
    for (int py = y * scale; py < (y + h) * scale; ++py) {
        if (py < 0 || py >= image.height())
            continue;
        for (int px = x * scale; px < (x + w) * scale; ++px) {
            if (px >= 0 && px < image.width())
                image.setPixel(px, py, rgb);
        }
    }
}

static QRawFont loadFont(const QString& fontFile, double pixelSize) {
    QRawFont font(fontFile, pixelSize, QFont::PreferNoHinting);
    if (!font.isValid())
        throw std::runtime_error("cannot load font " + fontFile.toStdString());
    return font;
}

QPainterPath textPath(const QString& fontFile, double pixelSize, const QString& text) {
    const QRawFont font = loadFont(fontFile, pixelSize);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each outline is relative to its own glyph's origin, so it is moved to the pen before the
        // pen advances.
        path.addPath(QTransform::fromTranslate(pen.x(), pen.y()).map(font.pathForGlyph(glyphs[i])));
        pen += advances[i];
    }
    return path;
}

QPainterPath glyphPath(const QString& fontFile, double pixelSize, QChar letter) {
    return textPath(fontFile, pixelSize, QString(letter));
}

QList<QRgb> palette16() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

void savePng(const QImage& image, const QString& path) {
    // The setters below detach this copy, so the caller's image keeps its own metadata.
    QImage out = image;
    out.setText(QString(), QString());
    // 96 dpi, the screen geometry the windows are laid out in.
    out.setDotsPerMeterX(3780);
    // 96 / 0.0254 is about 3779.5 dots per metre, rounded up.
    out.setDotsPerMeterY(3780);
    if (!out.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace canvas
