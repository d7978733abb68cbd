#pragma once

#include <QImage>
#include <QString>

// Button glyphs: two square cells side by side, the enabled look on the left and the grey,
// embossed disabled look on the right, on a key colour that the buttons leave out.
namespace glyphs {

// name is one of no, yes, retry, cancel, play, exit.
QImage glyph(const QString& name, int scale);

} // namespace glyphs
