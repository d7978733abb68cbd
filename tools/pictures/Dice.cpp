#include "Dice.h"

#include "Canvas.h"

#include <array>
#include <vector>

namespace dice {

namespace {

const QColor keyBlue(0, 0, 255);
const QColor frontRed(255, 0, 0);
const QColor sideRed(193, 0, 0);
const QColor edgeRed(128, 0, 0);
const QColor pipYellow(255, 255, 0);
const QColor pipShade(128, 128, 0);
const QColor pipLight(255, 255, 255);

// The front face spans columns 1..37 and rows 6..42; the top and right faces are 5 pixels deep.
constexpr int frontLeft = 1, frontTop = 6, frontSize = 37, depth = 5;
constexpr int frontRight = frontLeft + frontSize - 1, frontBottom = frontTop + frontSize - 1;

constexpr std::array<int, 3> pipColumns{8, 17, 26};
constexpr std::array<int, 3> pipRows{13, 22, 31};

// Pip places as (column, row) indices into the 3 by 3 grid.
struct Place {
    int col, row;
};

std::vector<Place> places(int pips) {
    const Place tl{0, 0}, tr{2, 0}, ml{0, 1}, mid{1, 1}, mr{2, 1}, bl{0, 2}, br{2, 2};
    switch (pips) {
    case 1:
        return {mid};
    case 2:
        return {tl, br};
    case 3:
        return {tl, mid, br};
    case 4:
        return {tl, tr, bl, br};
    case 5:
        return {tl, tr, mid, bl, br};
    default:
        return {tl, ml, bl, tr, mr, br};
    }
}

void drawPip(QImage& image, int s, int x, int y) {
    // Dark along the top and left, light along the bottom and right: the pip looks sunk.
    canvas::fillRect(image, s, x, y, 4, 1, pipShade);
    canvas::fillRect(image, s, x, y, 1, 4, pipShade);
    canvas::fillRect(image, s, x + 4, y, 1, 5, pipLight);
    canvas::fillRect(image, s, x, y + 4, 5, 1, pipLight);
    canvas::fillRect(image, s, x + 1, y + 1, 3, 3, pipYellow);
}

} // namespace

QImage face(int pips, int s) {
    QImage image = canvas::blank(faceSize, faceSize, s, keyBlue);

    // Top face: rows 1..5, each row shifted one pixel further right going up.
    for (int k = 1; k <= depth; ++k) {
        const int y = frontTop - k;
        canvas::fillRect(image, s, frontLeft + k, y, frontSize, 1, sideRed);
        canvas::put(image, s, frontLeft + k, y, edgeRed);
    }
    canvas::fillRect(image, s, frontLeft + depth, frontTop - depth, frontSize, 1, edgeRed);
    // Right face: columns 38..42, each column shifted one pixel further up going right.
    for (int k = 1; k <= depth; ++k) {
        const int x = frontRight + k;
        canvas::fillRect(image, s, x, frontTop - k, 1, frontSize, sideRed);
        canvas::put(image, s, x, frontBottom - k, edgeRed);
    }
    canvas::fillRect(image, s, frontRight + depth, frontTop - depth, 1, frontSize, edgeRed);
    // The edge between the top and the right face.
    for (int k = 0; k <= depth; ++k)
        canvas::put(image, s, frontRight + k, frontTop - k, edgeRed);

    // Front face with a one-pixel outline and rounded corners.
    canvas::fillRect(image, s, frontLeft, frontTop, frontSize, frontSize, edgeRed);
    canvas::fillRect(image, s, frontLeft + 1, frontTop + 1, frontSize - 2, frontSize - 2, frontRed);
    // Three corners show the background; the top right one is where the three faces meet.
    canvas::put(image, s, frontLeft, frontTop, keyBlue);
    canvas::put(image, s, frontLeft, frontBottom, keyBlue);
    canvas::put(image, s, frontRight, frontBottom, keyBlue);
    canvas::put(image, s, frontLeft + 1, frontTop + 1, edgeRed);
    canvas::put(image, s, frontRight - 1, frontTop + 1, edgeRed);
    canvas::put(image, s, frontLeft + 1, frontBottom - 1, edgeRed);
    canvas::put(image, s, frontRight - 1, frontBottom - 1, edgeRed);

    for (const Place& p : places(pips))
        drawPip(image, s, pipColumns[p.col], pipRows[p.row]);
    return image;
}

QImage marker(const QColor& colour, int s) {
    QImage image = canvas::blank(markerSize, markerSize, s, Qt::white);
    // A cup silhouette: wide rim rows, a narrower body, a still narrower foot.
    canvas::fillRect(image, s, 2, 1, 13, 4, colour);
    canvas::fillRect(image, s, 3, 5, 11, 8, colour);
    canvas::fillRect(image, s, 4, 13, 9, 3, colour);
    return image;
}

} // namespace dice
