#include "Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <utility>

namespace assets {

namespace {

QString highResolutionPath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

// The image with every pixel of the key colour made transparent.
QImage keyedOut(const QImage& source, QRgb key) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    key &= RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    return image;
}

QPixmap loadAt(const QString& path, qreal ratio) {
    QPixmap pixmap(path);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QPixmap load(const QString& resourcePath) {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    const QString high = highResolutionPath(resourcePath);
    if (ratio > 1.0 && QFile::exists(high))
        return loadAt(high, 2.0);
    return loadAt(resourcePath, 1.0);
}

QPixmap keyedTransparent(const QPixmap& pixmap) {
    if (pixmap.isNull())
        return pixmap;
    const QImage image = pixmap.toImage();
    QPixmap out = QPixmap::fromImage(keyedOut(image, image.pixel(0, image.height() - 1)));
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    return out;
}

QIcon glyphIcon(const QString& resourcePath) {
    QIcon icon;
    // Both resolutions go into the icon, so that it suits whichever screen shows the button.
    for (const auto& [path, ratio] :
         {std::pair{resourcePath, 1.0}, std::pair{highResolutionPath(resourcePath), 2.0}}) {
        if (!QFile::exists(path))
            continue;
        const QImage glyph = QImage(path).convertToFormat(QImage::Format_ARGB32);
        const int cell = glyph.width() / 2;
        const QRgb key = glyph.pixel(0, glyph.height() - 1);
        for (const auto& [left, mode] :
             {std::pair{0, QIcon::Normal}, std::pair{cell, QIcon::Disabled}}) {
            // The key is the glyph's bottom-left pixel, for both cells.
            QPixmap pixmap =
                QPixmap::fromImage(keyedOut(glyph.copy(left, 0, cell, glyph.height()), key));
            pixmap.setDevicePixelRatio(ratio);
            icon.addPixmap(pixmap, mode);
        }
    }
    return icon;
}

} // namespace assets
