#pragma once

#include <QColor>
#include <QImage>

// The red die faces on their blue key colour, and the throws-left markers on white.
namespace dice {

constexpr int faceSize = 44;
constexpr int markerSize = 17;

QImage face(int pips, int scale);
QImage marker(const QColor& colour, int scale);

} // namespace dice
