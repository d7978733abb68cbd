#include "ProgramIcon.h"

#include "Canvas.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QList>

namespace programIcon {

namespace {

const QColor white(255, 255, 255);
const QColor darkGreen(0, 128, 0);
const QColor red(255, 0, 0);
const QColor yellow(255, 255, 0);

} // namespace

QImage icon32() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(white);
    // The cup: rows 4..27, columns 6..24 at the top, one pixel narrower on each side every
    // five rows.
    for (int y = 4; y <= 27; ++y) {
        const int in = (y - 4) / 5;
        for (int x = 6 + in; x <= 24 - in; ++x)
            image.setPixel(x, y, darkGreen.rgb());
    }
    // The die over the cup's lower right, corners cut.
    for (int y = 22; y <= 30; ++y)
        for (int x = 16; x <= 24; ++x) {
            const bool corner = (x == 16 || x == 24) && (y == 22 || y == 30);
            if (!corner)
                image.setPixel(x, y, red.rgb());
        }
    // Four pips shaped like small plus signs.
    for (int cy : {24, 28})
        for (int cx : {18, 22}) {
            image.setPixel(cx, cy, yellow.rgb());
            image.setPixel(cx - 1, cy, yellow.rgb());
            image.setPixel(cx + 1, cy, yellow.rgb());
            image.setPixel(cx, cy - 1, yellow.rgb());
            image.setPixel(cx, cy + 1, yellow.rgb());
        }
    return image.convertToFormat(QImage::Format_Indexed8, canvas::palette16(), Qt::ThresholdDither);
}

QImage iconAt(int size) {
    const QImage base = icon32().convertToFormat(QImage::Format_RGB32);
    if (size % 32 == 0)
        return base.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Sizes that are not multiples of 32: blow up to the next multiple, then shrink smoothly.
    const int up = (size / 32 + 1) * 32 * 2;
    return base.scaled(up, up, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray icoFile() {
    const QImage image = icon32();
    const QList<QRgb> colours = canvas::palette16();
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds.setByteOrder(QDataStream::LittleEndian);
    constexpr quint32 xorBytes = 32 * 16, andBytes = 32 * 4;
    constexpr quint32 imageBytes = 40 + 16 * 4 + xorBytes + andBytes;
    // Directory with one entry.
    ds << quint16(0) << quint16(1) << quint16(1);
    ds << quint8(32) << quint8(32) << quint8(16) << quint8(0) << quint16(1) << quint16(4)
       << imageBytes << quint32(6 + 16);
    // Bitmap header: the height counts the colour rows and the mask rows.
    ds << quint32(40) << qint32(32) << qint32(64) << quint16(1) << quint16(4) << quint32(0)
       << quint32(xorBytes + andBytes) << qint32(0) << qint32(0) << quint32(16) << quint32(0);
    for (QRgb c : colours)
        ds << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    // Rows bottom up, two pixels a byte.
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; x += 2) {
            const int hi = colours.indexOf(image.pixel(x, y));
            const int lo = colours.indexOf(image.pixel(x + 1, y));
            ds << quint8((hi << 4) | lo);
        }
    // The mask: every pixel opaque.
    for (quint32 i = 0; i < andBytes; ++i)
        ds << quint8(0);
    return out;
}

} // namespace programIcon
