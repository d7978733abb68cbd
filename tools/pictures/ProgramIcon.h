#pragma once

#include <QByteArray>
#include <QImage>

// The program icon: a dark green cup with a small red die, 32 by 32 in 16 colours.
namespace programIcon {

QImage icon32();
// The icon at another size for the desktop's icon theme.
QImage iconAt(int size);
// The 32 by 32 icon as a Windows .ico file with a 4-bit image and an all-opaque mask.
QByteArray icoFile();

} // namespace programIcon
