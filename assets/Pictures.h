#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace assets {

// Loads a picture from the resources; on a screen of device pixel ratio above 1 its @2x file
// (twice the pixels, same logical size) is taken when there is one.
QPixmap load(const QString& resourcePath);

// The picture with the pixels of the colour of its bottom-left pixel made transparent.
QPixmap keyedTransparent(const QPixmap& pixmap);

// A button icon from a two-cell glyph: the left cell for the Normal mode, the right cell for the
// Disabled mode, the glyph's key colour transparent in both.
QIcon glyphIcon(const QString& resourcePath);

} // namespace assets
