#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <string>

namespace pictest {

inline QImage resource(const QString& name) {
    return QImage(QStringLiteral(":/pictures/") + name).convertToFormat(QImage::Format_RGB32);
}

// "r,g,b" so that failures read as colours.
inline std::string rgb(QRgb c) {
    return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," +
           std::to_string(qBlue(c));
}
inline std::string at(const QImage& image, int x, int y) {
    return rgb(image.pixel(x, y));
}
inline std::string rgb(int r, int g, int b) {
    return rgb(qRgb(r, g, b));
}

// The smallest rectangle holding every pixel for which `counts` is true.
inline QRect extent(const QImage& image, const std::function<bool(QRgb)>& counts) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (counts(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace pictest
