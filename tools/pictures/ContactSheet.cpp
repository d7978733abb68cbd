/*
 * Loads the pictures from the folder's "pictures" subfolder into a list of labelled images,
 * renders the SVG trophy itself, and draws everything at double size on one sheet. Placement is
 * worked out in a first pass, because the sheet's height is known only once the last row is
 * filled; a second pass paints.
 */
#include "ContactSheet.h"

#include "Canvas.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <vector>

namespace contactSheet {

namespace {

struct Item {
    QString label;
    QImage image;
};

QImage load(const QString& folder, const QString& name) {
    // A file that does not load gives a null image of size 0 by 0, which leaves only its label on
    // the sheet.
    return QImage(folder + QStringLiteral("/pictures/") + name)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage render(const QString& folder) {
    constexpr int zoom = 2, margin = 16, labelHeight = 16, width = 1500;
    std::vector<Item> items;
    for (int i = 1; i <= 5; ++i)
        items.push_back(
            {QStringLiteral("Bk%1").arg(i), load(folder, QStringLiteral("Bk%1.png").arg(i))});
    for (int i = 1; i <= 6; ++i)
        items.push_back(
            {QStringLiteral("Dice%1").arg(i), load(folder, QStringLiteral("Dice%1.png").arg(i))});
    for (const char* name : {"RedB", "BlueB", "strip", "icon", "glyph_no", "glyph_yes",
                             "glyph_retry", "glyph_cancel", "glyph_play", "glyph_exit"})
        items.push_back({QString::fromLatin1(name),
                         load(folder, QString::fromLatin1(name) + QStringLiteral(".png"))});
    items.push_back({QStringLiteral("splash"), load(folder, QStringLiteral("splash.png"))});
    QImage trophy(161, 217, QImage::Format_ARGB32);
    // A new image holds undefined pixels, and the SVG need not cover them all.
    trophy.fill(QColor(192, 192, 192));
    {
        QSvgRenderer svg(folder + QStringLiteral("/pictures/trophy.svg"));
        QPainter p(&trophy);
        svg.render(&p, QRectF(0, 0, 161, 217));
    }
    items.push_back({QStringLiteral("trophy (on the dialog grey)"), trophy});
    items.push_back({QStringLiteral("portrait"), load(folder, QStringLiteral("portrait.png"))});
    items.push_back({QStringLiteral("playfield"), load(folder, QStringLiteral("playfield.png"))});

    // Lay the items out in rows, left to right.
    struct Placed {
        // Points into items, which must not grow or be reordered once placement has begun.
        const Item* item;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    for (const Item& item : items) {
        const QSize size = item.image.size() * zoom;
        // Wraps when the picture and its right margin would pass the sheet's edge. Pictures 140
        // wide take 280, so they start at 16, 312, 608, 904 and 1200; the fifth needs 1496 of the
        // 1500, and a sixth opens a new row.
        if (x + size.width() + margin > width) {
            x = margin;
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        }
        placed.push_back({&item, QPoint(x, y + labelHeight)});
        // At least 60 pixels are reserved, giving the label of a tiny picture some room.
        x += std::max(size.width(), 60) + margin;
        rowHeight = std::max(rowHeight, size.height());
    }
    QImage sheet(width, y + rowHeight + labelHeight + margin, QImage::Format_RGB32);
    sheet.fill(QColor(150, 150, 150));
    QPainter p(&sheet);
    for (const Placed& pl : placed) {
        const QImage& img = pl.item->image;
        p.drawImage(QRect(pl.at, img.size() * zoom), img);
        p.setRenderHint(QPainter::Antialiasing);
        // The baseline sits 4 pixels above the picture, inside the band of labelHeight kept free
        // for it.
        p.fillPath(canvas::textPath(canvas::sansRegular, 12, pl.item->label)
                       .translated(pl.at.x(), pl.at.y() - 4),
                   Qt::black);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    return sheet;
}

} // namespace contactSheet
