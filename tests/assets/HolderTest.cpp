// The picture holder and the picture helpers the windows use.
#include "PictureTestSupport.h"
#include "assets/GrphUnit.h"
#include "assets/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

class Holder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { holder = std::make_unique<TGraphica>(); }
    static void TearDownTestSuite() { holder.reset(); }
    static inline std::unique_ptr<TGraphica> holder;
};

struct Named {
    const char* name;
    int width, height;
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const Named& c, std::ostream* os) { *os << c.name; }
};

class HolderPicture : public Holder, public ::testing::WithParamInterface<Named> {};

TEST_P(HolderPicture, HandsOutThePictureAtItsLogicalSizeForTheScreen) {
    const Named p = GetParam();
    const QPixmap pixmap = holder->picture(QString::fromLatin1(p.name));
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(ratio, 2.0);
    }
    EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(p.width, p.height));
    // The very pixels of the file for this screen.
    const QString file =
        QString::fromLatin1(p.name) + QString::fromLatin1(ratio > 1 ? "@2x.png" : ".png");
    EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_RGB32), pictest::resource(file));
}

INSTANTIATE_TEST_SUITE_P(All, HolderPicture,
                         ::testing::Values(Named{"Bk1", 140, 139}, Named{"Bk2", 140, 139},
                                           Named{"Bk3", 140, 139}, Named{"Bk4", 139, 140},
                                           Named{"Bk5", 140, 139}, Named{"RedB", 17, 17},
                                           Named{"BlueB", 17, 17}, Named{"Dice1", 44, 44},
                                           Named{"Dice2", 44, 44}, Named{"Dice3", 44, 44},
                                           Named{"Dice4", 44, 44}, Named{"Dice5", 44, 44},
                                           Named{"Dice6", 44, 44}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Holder, UnknownNamesAreRefused) {
    for (const char* name : {"", "Bk0", "Bk6", "Dice0", "Dice7", "bk1", "splash", "GreenB"})
        EXPECT_THROW(holder->picture(QString::fromLatin1(name)), std::out_of_range) << name;
}

TEST_F(Holder, ChangingACopyLeavesTheHolderAndOtherCopiesAlone) {
    QPixmap first = holder->picture(QStringLiteral("Dice3"));
    const QPixmap second = holder->picture(QStringLiteral("Dice3"));
    const QImage before = second.toImage();
    {
        QPainter p(&first);
        p.fillRect(QRect(0, 0, 44, 44), Qt::green);
    }
    EXPECT_EQ(second.toImage(), before);
    EXPECT_EQ(holder->picture(QStringLiteral("Dice3")).toImage(), before);
    EXPECT_NE(first.toImage(), before);
}

TEST_F(Holder, DieMadeTransparentShowsItsCubeWithoutTheBlueSquare) {
    const QPixmap die = assets::keyedTransparent(holder->picture(QStringLiteral("Dice1")));
    EXPECT_EQ(die.devicePixelRatio(), qGuiApp->devicePixelRatio());
    const QImage image = die.toImage();
    const int r = int(image.devicePixelRatio());
    EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(43 * r, 0)), 0);
    EXPECT_EQ(image.pixel(20 * r, 24 * r), qRgb(255, 255, 0)); // the pip
    EXPECT_EQ(image.pixel(5 * r, 10 * r), qRgb(255, 0, 0));
    // Painted on the white play field: red cube, white around it, no blue anywhere.
    QImage field(44 * r, 44 * r, QImage::Format_RGB32);
    field.fill(Qt::white);
    {
        QPainter p(&field);
        p.drawImage(0, 0, image);
    }
    EXPECT_TRUE(pictest::extent(field, [](QRgb c) { return c == qRgb(0, 0, 255); }).isNull());
    EXPECT_EQ(field.pixel(0, 43 * r), qRgb(255, 255, 255));
}

struct GlyphFile {
    const char* path;
    int cell;
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const GlyphFile& c, std::ostream* os) { *os << c.path; }
};

class GlyphIcon : public ::testing::TestWithParam<GlyphFile> {};

TEST_P(GlyphIcon, NormalIsTheLeftCellDisabledTheGreyRightCellKeyTransparent) {
    const GlyphFile g = GetParam();
    const QIcon icon = assets::glyphIcon(QString::fromLatin1(g.path));
    ASSERT_FALSE(icon.isNull());
    const QImage glyph = pictest::resource(QString::fromLatin1(g.path).mid(11));
    const QRgb key = glyph.pixel(0, glyph.height() - 1);
    for (const auto& [mode, left] : {std::pair{QIcon::Normal, 0}, std::pair{QIcon::Disabled, 1}}) {
        const QImage cell = icon.pixmap(QSize(g.cell, g.cell), 1.0, mode).toImage();
        ASSERT_EQ(cell.size(), QSize(g.cell, g.cell));
        int transparent = 0, differing = 0;
        for (int y = 0; y < g.cell; ++y)
            for (int x = 0; x < g.cell; ++x) {
                const QRgb source = glyph.pixel(left * g.cell + x, y);
                const QRgb shown = cell.pixel(x, y);
                if (source == key) {
                    transparent += qAlpha(shown) == 0;
                } else {
                    differing += (shown | 0xff000000) != source || qAlpha(shown) != 255;
                }
            }
        EXPECT_GT(transparent, g.cell * g.cell / 3) << "mode " << mode;
        EXPECT_EQ(differing, 0) << "mode " << mode;
    }
    // On a screen of ratio 2 the icon has the sharper cells too.
    const QPixmap sharp = icon.pixmap(QSize(g.cell, g.cell), 2.0, QIcon::Normal);
    EXPECT_EQ(sharp.size(), QSize(2 * g.cell, 2 * g.cell));
}

INSTANTIATE_TEST_SUITE_P(
    All, GlyphIcon,
    ::testing::Values(
        GlyphFile{":/pictures/glyph_no.png", 18}, GlyphFile{":/pictures/glyph_yes.png", 18},
        GlyphFile{":/pictures/glyph_retry.png", 18}, GlyphFile{":/pictures/glyph_cancel.png", 18},
        GlyphFile{":/pictures/glyph_play.png", 16}, GlyphFile{":/pictures/glyph_exit.png", 16}),
    [](const auto& info) {
        return QString::fromLatin1(info.param.path).mid(17).chopped(4).toStdString();
    });

} // namespace
