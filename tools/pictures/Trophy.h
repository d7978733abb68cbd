#pragma once

#include <QByteArray>

// The two-handled trophy of the end-of-game dialog, as SVG text.
namespace trophy {

QByteArray svg();

} // namespace trophy
