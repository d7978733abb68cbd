#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

// Small drawing helpers shared by the pictures. Every picture is drawn at a scale of 1 (the size
// the windows use) or 2 (the @2x file for HiDPI screens), always from the same description.
namespace canvas {

// An opaque picture of w by h logical pixels at the given scale, filled with one colour.
QImage blank(int w, int h, int scale, const QColor& fill);

// Fills logical pixel (x, y), i.e. a scale by scale block.
void put(QImage& image, int scale, int x, int y, const QColor& colour);
void fillRect(QImage& image, int scale, int x, int y, int w, int h, const QColor& colour);

// Outline of a text from a font file loaded by path, so that the machine's font configuration
// never changes the result. The baseline starts at (0, 0); pixelSize is in output pixels.
QPainterPath textPath(const QString& fontFile, double pixelSize, const QString& text);
QPainterPath glyphPath(const QString& fontFile, double pixelSize, QChar letter);

// Font files from Debian's font packages (fonts-liberation2, fonts-dejavu-core).
inline const QString serifBold =
    QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf");
inline const QString sansBold =
    QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf");
inline const QString sansHeavy =
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
inline const QString sansRegular =
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The standard 16-colour palette of the glyphs and the program icon.
QList<QRgb> palette16();

// Saves without any time stamp or text chunk, so that every run writes the same bytes.
void savePng(const QImage& image, const QString& path);

} // namespace canvas
