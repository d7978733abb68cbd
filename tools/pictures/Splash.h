#pragma once

#include <QImage>

// The start-up picture: the stacked titles, the greeting, the cup with six dice around it.
namespace splash {

QImage picture(int scale);

} // namespace splash
