#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// The green plastic dice cup in its five attitudes, turning to the left.
namespace cup {

// Shape of an upright cup, in logical pixels.
struct Shape {
    double height = 105;   // from the top of the opening to the bottom of the foot
    double topWidth = 72;  // across the opening
    double footWidth = 54; // across the closed end
    double footBand = 8;   // height of the foot band
};

// Draws the cup turned by `degrees` to the left, centred in `box` (logical pixels; the painter
// may be scaled).
void draw(QPainter& painter, const Shape& shape, double degrees, const QRectF& box);

// Frames 1..5 at the given scale. Frame 3 and frame 5 are frame 1's pixels turned a quarter and a
// half turn; frame 4 is one pixel narrower and one pixel taller than the others.
QImage frame(int n, int scale);

} // namespace cup
