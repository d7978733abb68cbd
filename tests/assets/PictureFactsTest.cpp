// The facts about the pictures that the windows and the rules rely on.
#include "PictureTestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <ostream>

using pictest::at;
using pictest::resource;
using pictest::rgb;

namespace {

struct Sized {
    const char* name;
    int width, height;
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const Sized& c, std::ostream* os) { *os << c.name; }
};

class PictureSize : public ::testing::TestWithParam<Sized> {};

TEST_P(PictureSize, HasItsSizeAndTwiceThatInItsHighResolutionFile) {
    const Sized p = GetParam();
    const QString name = QString::fromLatin1(p.name);
    const QImage normal = resource(name + QStringLiteral(".png"));
    const QImage high = resource(name + QStringLiteral("@2x.png"));
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(high.isNull());
    EXPECT_EQ(normal.size(), QSize(p.width, p.height));
    EXPECT_EQ(high.size(), QSize(2 * p.width, 2 * p.height));
}

INSTANTIATE_TEST_SUITE_P(
    All, PictureSize,
    ::testing::Values(Sized{"Bk1", 140, 139}, Sized{"Bk2", 140, 139}, Sized{"Bk3", 140, 139},
                      Sized{"Bk4", 139, 140}, Sized{"Bk5", 140, 139}, Sized{"Dice1", 44, 44},
                      Sized{"Dice2", 44, 44}, Sized{"Dice3", 44, 44}, Sized{"Dice4", 44, 44},
                      Sized{"Dice5", 44, 44}, Sized{"Dice6", 44, 44}, Sized{"RedB", 17, 17},
                      Sized{"BlueB", 17, 17}, Sized{"playfield", 305, 313}, Sized{"strip", 92, 17},
                      Sized{"splash", 516, 345}, Sized{"portrait", 150, 199}, Sized{"icon", 32, 32},
                      Sized{"glyph_no", 36, 18}, Sized{"glyph_yes", 36, 18},
                      Sized{"glyph_retry", 36, 18}, Sized{"glyph_cancel", 36, 18},
                      Sized{"glyph_play", 32, 16}, Sized{"glyph_exit", 32, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Transparency and the merging with the white play field rely on these colours.
struct Keyed {
    const char* name;
    QRgb key;
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const Keyed& c, std::ostream* os) { *os << c.name; }
};

class KeyColour : public ::testing::TestWithParam<Keyed> {};

TEST_P(KeyColour, BottomLeftPixelAndCornersAtBothResolutions) {
    const Keyed p = GetParam();
    for (const char* suffix : {".png", "@2x.png"}) {
        const QImage image = resource(QString::fromLatin1(p.name) + QString::fromLatin1(suffix));
        ASSERT_FALSE(image.isNull()) << suffix;
        const int r = image.width() - 1, b = image.height() - 1;
        EXPECT_EQ(at(image, 0, b), rgb(p.key)) << suffix;
        EXPECT_EQ(at(image, 0, 0), rgb(p.key)) << suffix;
        EXPECT_EQ(at(image, r, b), rgb(p.key)) << suffix;
        EXPECT_FALSE(image.hasAlphaChannel()) << suffix;
    }
}

constexpr QRgb white = 0xffffffff, blue = 0xff0000ff, olive = 0xff808000, purple = 0xff800080;

INSTANTIATE_TEST_SUITE_P(
    All, KeyColour,
    ::testing::Values(Keyed{"Bk1", white}, Keyed{"Bk2", white}, Keyed{"Bk3", white},
                      Keyed{"Bk4", white}, Keyed{"Bk5", white}, Keyed{"Dice1", blue},
                      Keyed{"Dice2", blue}, Keyed{"Dice3", blue}, Keyed{"Dice4", blue},
                      Keyed{"Dice5", blue}, Keyed{"Dice6", blue}, Keyed{"RedB", white},
                      Keyed{"BlueB", white}, Keyed{"glyph_no", olive}, Keyed{"glyph_yes", olive},
                      Keyed{"glyph_retry", olive}, Keyed{"glyph_cancel", olive},
                      Keyed{"glyph_play", purple}, Keyed{"glyph_exit", olive}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainPictures, PlayFieldAndStripAreAllWhite) {
    for (const char* name : {"playfield.png", "playfield@2x.png", "strip.png", "strip@2x.png"}) {
        const QImage image = resource(QString::fromLatin1(name));
        EXPECT_TRUE(pictest::extent(image, [](QRgb c) { return c != white; }).isNull()) << name;
    }
}

TEST(PlainPictures, RasterPicturesAreStoredWithoutAlpha) {
    // 24 bits a pixel: the PNG colour type is RGB, so Qt reads it as an opaque 32-bit image.
    for (const char* name : {"Bk1.png", "Dice1.png", "RedB.png", "splash.png", "portrait.png",
                             "playfield.png", "strip.png"}) {
        QImageReader reader(QStringLiteral(":/pictures/") + QString::fromLatin1(name));
        EXPECT_EQ(reader.imageFormat(), QImage::Format_RGB32) << name;
    }
}

// Die faces: the front face, its outline and the pips at their places.
constexpr int pipColumns[3] = {8, 17, 26};
constexpr int pipRows[3] = {13, 22, 31};

struct Face {
    int pips;
    const char* places; // the 3 by 3 grid row by row, 'o' for a pip
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const Face& c, std::ostream* os) { *os << c.pips; }
};

class DieFace : public ::testing::TestWithParam<Face> {};

TEST_P(DieFace, PipsSitSunkAtTheirPlacesOnTheRedFrontFace) {
    const Face f = GetParam();
    const QImage image = resource(QStringLiteral("Dice%1.png").arg(f.pips));
    const std::string red = rgb(255, 0, 0), dark = rgb(128, 0, 0), yellow = rgb(255, 255, 0),
                      shade = rgb(128, 128, 0), light = rgb(255, 255, 255);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool pip = f.places[row * 3 + col] == 'o';
            const int x0 = pipColumns[col], y0 = pipRows[row];
            for (int dy = 0; dy < 5; ++dy) {
                for (int dx = 0; dx < 5; ++dx) {
                    std::string want = red;
                    if (pip) {
                        if (dx == 4 || dy == 4)
                            want = light;
                        else if (dx == 0 || dy == 0)
                            want = shade;
                        else
                            want = yellow;
                    }
                    EXPECT_EQ(at(image, x0 + dx, y0 + dy), want)
                        << "place " << row << "," << col << " pixel " << dx << "," << dy;
                }
            }
        }
    }
    // Three pips and one pip left no other yellow on the face.
    int yellowPixels = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            yellowPixels += at(image, x, y) == yellow;
    EXPECT_EQ(yellowPixels, 9 * f.pips);

    // The front face: 37 by 37 at (1, 6), dark red outline, rounded corners.
    for (int i = 2; i <= 36; ++i) {
        EXPECT_EQ(at(image, i, 6), dark) << "top edge " << i;
        EXPECT_EQ(at(image, i, 42), dark) << "bottom edge " << i;
        EXPECT_EQ(at(image, 1, 5 + i), dark) << "left edge " << i;
        EXPECT_EQ(at(image, 37, 5 + i), dark) << "right edge " << i;
    }
    EXPECT_EQ(at(image, 1, 42), rgb(0, 0, 255));
    EXPECT_EQ(at(image, 3, 8), red);
    EXPECT_EQ(at(image, 35, 40), red);
    // Top and right faces in mid red; blue all along the left column and the bottom row.
    EXPECT_EQ(at(image, 20, 3), rgb(193, 0, 0));
    EXPECT_EQ(at(image, 40, 24), rgb(193, 0, 0));
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(at(image, 0, i), rgb(0, 0, 255)) << "left column " << i;
        EXPECT_EQ(at(image, i, 43), rgb(0, 0, 255)) << "bottom row " << i;
    }
}

// Rows of the grid top to bottom, three places each.
INSTANTIATE_TEST_SUITE_P(All, DieFace,
                         ::testing::Values(Face{1, "....o...."}, Face{2, "o.......o"},
                                           Face{3, "o...o...o"}, Face{4, "o.o...o.o"},
                                           Face{5, "o.o.o.o.o"}, Face{6, "o.oo.oo.o"}),
                         [](const auto& info) { return "Face" + std::to_string(info.param.pips); });

TEST(DieFace, HighResolutionFaceIsTheSameDesignAtTwiceTheSize) {
    for (int n = 1; n <= 6; ++n) {
        const QImage normal = resource(QStringLiteral("Dice%1.png").arg(n));
        const QImage high = resource(QStringLiteral("Dice%1@2x.png").arg(n));
        EXPECT_EQ(high.scaled(44, 44, Qt::IgnoreAspectRatio, Qt::FastTransformation), normal)
            << "face " << n;
    }
}

// Markers: exact rows and columns of the cup silhouette.
class Marker : public ::testing::TestWithParam<std::pair<const char*, QRgb>> {};

TEST_P(Marker, SilhouetteRowsAndColumns) {
    const auto [name, colour] = GetParam();
    const QImage image = resource(QString::fromLatin1(name) + QStringLiteral(".png"));
    for (int y = 0; y < 17; ++y) {
        int first = -1, last = -2; // columns of the silhouette in this row
        if (y >= 1 && y <= 4)
            first = 2, last = 14;
        else if (y >= 5 && y <= 12)
            first = 3, last = 13;
        else if (y >= 13 && y <= 15)
            first = 4, last = 12;
        for (int x = 0; x < 17; ++x) {
            const bool inside = x >= first && x <= last;
            EXPECT_EQ(at(image, x, y), rgb(inside ? colour : white)) << "pixel " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, Marker,
                         ::testing::Values(std::pair{"RedB", QRgb(0xffff0000)},
                                           std::pair{"BlueB", QRgb(0xff0000ff)}),
                         [](const auto& info) { return std::string(info.param.first); });

// Cup frames.
class CupTurn : public ::testing::TestWithParam<const char*> {};

TEST_P(CupTurn, ThirdAndFifthFramesAreTheFirstTurnedExactly) {
    const QString suffix = QString::fromLatin1(GetParam());
    const QImage bk1 = resource(QStringLiteral("Bk1") + suffix);
    const QImage bk3 = resource(QStringLiteral("Bk3") + suffix);
    const QImage bk5 = resource(QStringLiteral("Bk5") + suffix);
    const int w = bk1.width(), h = bk1.height();
    // Half a turn.
    EXPECT_EQ(bk5, bk1.mirrored(true, true));
    // A quarter turn to the left about the middle: (x, y) goes to (y, w - 1 - x). The turned
    // picture is one pixel taller and narrower; the row that falls out and the column that is
    // added are white.
    const int dropped = w - h; // columns of Bk1 that fall out at the bottom
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = dropped; x < w; ++x)
            wrong += bk3.pixel(y, w - 1 - x) != bk1.pixel(x, y);
    EXPECT_EQ(wrong, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < dropped; ++x)
            EXPECT_EQ(bk1.pixel(x, y), white);
    for (int y = 0; y < bk3.height(); ++y)
        for (int x = h; x < bk3.width(); ++x)
            EXPECT_EQ(bk3.pixel(x, y), white);
}

INSTANTIATE_TEST_SUITE_P(All, CupTurn, ::testing::Values(".png", "@2x.png"),
                         [](const auto& info) { return info.index == 0 ? "Normal" : "High"; });

struct CupExtent {
    const char* name;
    int left, right, top, bottom;
    int tolerance; // pixels; where the exact turn of Bk1 decides, the extent can be a little
                   // off
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const CupExtent& c, std::ostream* os) { *os << c.name; }
};

class CupFrame : public ::testing::TestWithParam<CupExtent> {};

TEST_P(CupFrame, CupLiesWithinItsExtent) {
    const CupExtent e = GetParam();
    const QImage image = resource(QString::fromLatin1(e.name) + QStringLiteral(".png"));
    const QRect box = pictest::extent(image, [](QRgb c) { return c != white; });
    EXPECT_NEAR(box.left(), e.left, e.tolerance);
    EXPECT_NEAR(box.right(), e.right, e.tolerance);
    EXPECT_NEAR(box.top(), e.top, e.tolerance);
    EXPECT_NEAR(box.bottom(), e.bottom, e.tolerance);
    // A shaded green body: the middle of the cup is mid green, nowhere is it white or grey.
    const QRgb middle = image.pixel(box.center());
    EXPECT_GT(qGreen(middle), qRed(middle) + 20) << rgb(middle);
    EXPECT_GT(qGreen(middle), qBlue(middle) + 10) << rgb(middle);
}

// Bk3 and Bk5 are Bk1 turned pixel for pixel about the middle; that puts them 2 and 3 pixels
// sideways of the boxes an artist would draw them in, so those two get the room.
INSTANTIATE_TEST_SUITE_P(All, CupFrame,
                         ::testing::Values(CupExtent{"Bk1", 35, 106, 18, 122, 0},
                                           CupExtent{"Bk2", 14, 120, 15, 120, 0},
                                           CupExtent{"Bk3", 16, 120, 33, 104, 2},
                                           CupExtent{"Bk4", 15, 120, 19, 125, 0},
                                           CupExtent{"Bk5", 36, 107, 16, 120, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CupFrame, BodyIsShadedFromMidGreenToDarkGreen) {
    const QImage bk1 = resource(QStringLiteral("Bk1.png"));
    // Across the body half way down: dark at the edges, mid green inside, a lighter streak.
    int darkest = 255, lightest = 0;
    bool nearMid = false;
    for (int x = 36; x <= 105; ++x) {
        const QRgb c = bk1.pixel(x, 70);
        darkest = std::min(darkest, qGreen(c));
        lightest = std::max(lightest, qGreen(c));
        nearMid |= std::abs(qRed(c) - 85) < 10 && std::abs(qGreen(c) - 135) < 10 &&
                   std::abs(qBlue(c) - 98) < 10;
    }
    EXPECT_TRUE(nearMid);
    EXPECT_LT(darkest, 90);
    EXPECT_GT(lightest, 160);
}

// Glyphs: left cell enabled, right cell grey and white only.
struct GlyphColours {
    const char* name;
    std::vector<QRgb> enabledColours; // each must appear in the left cell
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const GlyphColours& c, std::ostream* os) { *os << c.name; }
};

class Glyph : public ::testing::TestWithParam<GlyphColours> {};

TEST_P(Glyph, EnabledCellInItsColoursDisabledCellGreyWithWhiteEdge) {
    const GlyphColours g = GetParam();
    for (const char* suffix : {".png", "@2x.png"}) {
        const QString file = QStringLiteral(":/pictures/") + QString::fromLatin1(g.name) +
                             QString::fromLatin1(suffix);
        QImageReader reader(file);
        EXPECT_EQ(reader.imageFormat(), QImage::Format_Indexed8) << suffix;
        const QImage indexed = reader.read();
        EXPECT_LE(indexed.colorCount(), 16) << suffix;
        const QImage image = indexed.convertToFormat(QImage::Format_RGB32);
        const QRgb key = image.pixel(0, image.height() - 1);
        const int cell = image.width() / 2;
        QSet<QRgb> left, right;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (c != key)
                    (x < cell ? left : right).insert(c);
            }
        for (QRgb c : g.enabledColours)
            EXPECT_TRUE(left.contains(c)) << suffix << " lacks " << rgb(c);
        EXPECT_EQ(right, (QSet<QRgb>{qRgb(128, 128, 128), qRgb(255, 255, 255)})) << suffix;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Glyph,
    ::testing::Values(
        GlyphColours{"glyph_no", {qRgb(128, 0, 0), qRgb(255, 0, 0), qRgb(128, 128, 128)}},
        GlyphColours{"glyph_yes", {qRgb(0, 255, 0), qRgb(0, 128, 0), qRgb(0, 0, 128)}},
        GlyphColours{"glyph_retry", {qRgb(0, 128, 0), qRgb(0, 0, 128)}},
        GlyphColours{"glyph_cancel", {qRgb(255, 0, 0), qRgb(128, 0, 0)}},
        GlyphColours{"glyph_play", {qRgb(255, 0, 0), qRgb(0, 0, 0)}},
        GlyphColours{"glyph_exit", {qRgb(255, 0, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Program icon.
TEST(ProgramIcon, SixteenColoursNoTransparencyCupAndDie) {
    QImageReader reader(QStringLiteral(":/pictures/icon.png"));
    const QImage indexed = reader.read();
    ASSERT_EQ(indexed.size(), QSize(32, 32));
    EXPECT_LE(indexed.colorCount(), 16);
    const QImage icon = indexed.convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(indexed.hasAlphaChannel());
    const QSet<QRgb> allowed{qRgb(255, 255, 255), qRgb(0, 128, 0), qRgb(255, 0, 0),
                             qRgb(255, 255, 0)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_TRUE(allowed.contains(icon.pixel(x, y))) << x << "," << y;
    const std::string green = rgb(0, 128, 0), red = rgb(255, 0, 0), yellow = rgb(255, 255, 0);
    // The cup: 19 pixels at the top, rows 4 to 27.
    EXPECT_EQ(at(icon, 5, 4), rgb(255, 255, 255));
    EXPECT_EQ(at(icon, 6, 4), green);
    EXPECT_EQ(at(icon, 24, 4), green);
    EXPECT_EQ(at(icon, 25, 4), rgb(255, 255, 255));
    EXPECT_EQ(at(icon, 12, 3), rgb(255, 255, 255));
    EXPECT_EQ(at(icon, 12, 27), green);
    EXPECT_EQ(at(icon, 12, 28), rgb(255, 255, 255));
    // Narrower towards the foot.
    EXPECT_NE(at(icon, 6, 27), green);
    // The die: columns 16 to 24, rows 22 to 30, corners cut, four plus-shaped pips.
    EXPECT_EQ(at(icon, 20, 22), red);
    EXPECT_EQ(at(icon, 16, 26), red);
    EXPECT_EQ(at(icon, 24, 26), red);
    EXPECT_EQ(at(icon, 20, 30), red);
    EXPECT_NE(at(icon, 16, 30), red);
    EXPECT_NE(at(icon, 24, 22), red);
    int yellowPixels = 0;
    for (int y = 22; y <= 30; ++y)
        for (int x = 16; x <= 24; ++x)
            yellowPixels += at(icon, x, y) == yellow;
    EXPECT_EQ(yellowPixels, 4 * 5);
}

TEST(ProgramIcon, IcoFileHoldsTheSameSixteenColourPicture) {
    QImageReader reader(QStringLiteral(ZORVIKI_ASSETS_DIR "/icon.ico"));
    const QImage ico = reader.read();
    ASSERT_FALSE(ico.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(ico.convertToFormat(QImage::Format_RGB32), resource(QStringLiteral("icon.png")));
}

TEST(ProgramIcon, ThemeIconsAtEverySize) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage image(QStringLiteral(ZORVIKI_ASSETS_DIR
                                          "/icons/hicolor/%1x%1/apps/io.github.zorviki.Zorviki.png")
                               .arg(size));
        EXPECT_EQ(image.size(), QSize(size, size));
    }
    const QImage same(QStringLiteral(ZORVIKI_ASSETS_DIR
                                     "/icons/hicolor/32x32/apps/io.github.zorviki.Zorviki.png"));
    EXPECT_EQ(same.convertToFormat(QImage::Format_RGB32), resource(QStringLiteral("icon.png")));
}

// Trophy: a vector drawing of the stated frame that draws only its shapes.
TEST(Trophy, VectorDrawingStretchedToItsElement) {
    QSvgRenderer svg(QStringLiteral(":/pictures/trophy.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 1421, 1999));
    QImage image(161, 217, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        svg.render(&p, QRectF(0, 0, 161, 217));
    }
    EXPECT_EQ(qAlpha(image.pixel(2, 100)), 0) << "the dialog shows around the shapes";
    EXPECT_EQ(qAlpha(image.pixel(158, 150)), 0);
    const struct {
        int x, y;
        QRgb colour;
    } spots[] = {
        {82, 186, qRgb(255, 128, 0)}, // name plate
        {25, 210, qRgb(64, 32, 0)},   // plinth
        {82, 130, qRgb(224, 112, 0)}, // knob
        {60, 60, qRgb(255, 128, 0)},  // bowl
        {81, 9, qRgb(192, 96, 0)},    // inside of the rim
    };
    for (const auto& s : spots)
        EXPECT_EQ(rgb(image.pixel(s.x, s.y) | 0xff000000), rgb(s.colour)) << s.x << "," << s.y;
}

// Splash: the texts and pictures where the window expects them.
struct SplashRegion {
    const char* what;
    QRect box;                        // stated extent
    std::function<bool(QRgb)> counts; // which pixels belong to it
};

TEST(Splash, EachElementLiesWithinItsStatedExtent) {
    const QImage image = resource(QStringLiteral("splash.png"));
    EXPECT_EQ(at(image, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(at(image, 515, 344), rgb(0, 0, 0));
    const auto notBlack = [](QRgb c) { return (c & 0xffffff) != 0; };
    const SplashRegion regions[] = {
        {"ZORVIK", QRect(QPoint(12, 12), QPoint(97, 332)), notBlack},
        {"by Kelvatron", QRect(QPoint(431, 12), QPoint(492, 331)), notBlack},
        {"greeting", QRect(QPoint(167, 37), QPoint(367, 51)), notBlack},
        {"ЗОРВИКИ", QRect(QPoint(226, 280), QPoint(304, 297)), notBlack},
    };
    for (const SplashRegion& r : regions) {
        // Look a little around the stated box and find the element's own extent.
        const QRect around = r.box.adjusted(-8, -8, 8, 8).intersected(image.rect());
        const QRect found =
            pictest::extent(image.copy(around), r.counts).translated(around.topLeft());
        EXPECT_NEAR(found.left(), r.box.left(), 1) << r.what;
        EXPECT_NEAR(found.right(), r.box.right(), 1) << r.what;
        EXPECT_NEAR(found.top(), r.box.top(), 1) << r.what;
        EXPECT_NEAR(found.bottom(), r.box.bottom(), 1) << r.what;
    }
    // Colours: green greeting, blue title, dice with yellow pips, a green cup.
    const QRgb cup = image.pixel(264, 165);
    EXPECT_GT(qGreen(cup), qRed(cup) + 20) << rgb(cup);
    int green = 0, blue = 0;
    for (int y = 37; y <= 51; ++y)
        for (int x = 167; x <= 367; ++x)
            green += image.pixel(x, y) == qRgb(0, 255, 0);
    for (int y = 280; y <= 297; ++y)
        for (int x = 226; x <= 304; ++x)
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(green, 100);
    EXPECT_GT(blue, 100);
}

TEST(Splash, SixDiceAroundTheCupShowOneToSixPips) {
    const QImage image = resource(QStringLiteral("splash.png"));
    const struct {
        int pips, left, top;
    } dice[] = {{1, 298, 76},  {2, 324, 143}, {3, 291, 220},
                {4, 195, 220}, {5, 162, 143}, {6, 185, 76}};
    for (const auto& d : dice) {
        // The die fills its 42 by 42 square: red at the middle of its front face.
        const QRgb middle = image.pixel(d.left + 18, d.top + 23);
        EXPECT_GT(qRed(middle), 150) << "die " << d.pips << " " << rgb(middle);
        // Its square holds it: its outer rows and columns are drawn on, the black just
        // outside them is not (only the middle of each side is checked: the cup is near).
        int drawnTop = 0, drawnLeft = 0, outsideDrawn = 0;
        for (int i = 6; i < 36; ++i) {
            drawnTop += (image.pixel(d.left + i, d.top + 1) & 0xffffff) != 0;
            drawnLeft += (image.pixel(d.left + 1, d.top + i) & 0xffffff) != 0;
            outsideDrawn += (image.pixel(d.left + i, d.top - 2) & 0xffffff) != 0;
            outsideDrawn += (image.pixel(d.left - 2, d.top + i) & 0xffffff) != 0;
            outsideDrawn += (image.pixel(d.left + i, d.top + 43) & 0xffffff) != 0;
            outsideDrawn += (image.pixel(d.left + 43, d.top + i) & 0xffffff) != 0;
        }
        EXPECT_GT(drawnTop, 20) << "die " << d.pips;
        EXPECT_GT(drawnLeft, 20) << "die " << d.pips;
        EXPECT_EQ(outsideDrawn, 0) << "die " << d.pips;
        // Its pips: yellow at the grid places, scaled from 44 to 42.
        int yellowish = 0;
        for (int y = d.top; y < d.top + 42; ++y)
            for (int x = d.left; x < d.left + 42; ++x) {
                const QRgb c = image.pixel(x, y);
                yellowish += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80;
            }
        EXPECT_NEAR(yellowish, 8 * d.pips, 3 * d.pips) << "die " << d.pips;
    }
}

} // namespace
