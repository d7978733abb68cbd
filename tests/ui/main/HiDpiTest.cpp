// On a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2) every picture the windows show has a
// pixel of its own for each screen pixel: the @2x files for the pictures set in the windows'
// definitions, the trophy drawn at twice its size.

#include "TableFixture.h"

#include "Win.h"
#include "abun.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

// Pixels only: the ratio a picture carries is checked on its own.
QImage pixels(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage sharpPicture(const QString& name) {
    return pixels(QImage(QStringLiteral(":/pictures/%1@2x.png").arg(name)));
}

// Equal but for the rounding of blended edges.
bool nearlySame(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2) {
                return false;
            }
        }
    }
    return true;
}

PictureBox* pictureBox(QWidget* window, const QString& name) {
    auto* box = window->findChild<PictureBox*>(name);
    if (box == nullptr) {
        qFatal("no picture %s", qPrintable(name));
    }
    return box;
}

QWidget* window(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name) {
            return w;
        }
    }
    qFatal("no window %s", qPrintable(name));
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture::createTable(); }
    void cleanup() { destroyWindows(); }

    void screenRatioIsTwo() { QCOMPARE(qGuiApp->devicePixelRatio(), 2.0); }

    void picturesFromTheDefinitionsTakeTheirSharpFiles_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("picture");
        QTest::newRow("splash") << "Form2"
                                << "Image1"
                                << "splash";
        QTest::newRow("strip") << "Form1"
                               << "Image1"
                               << "strip";
        QTest::newRow("play field") << "Form1"
                                    << "playfield"
                                    << "playfield";
        QTest::newRow("portrait") << "aboutbox1"
                                  << "Image1"
                                  << "portrait";
        QTest::newRow("about box die left") << "aboutbox1"
                                            << "Image2"
                                            << "Dice6";
        QTest::newRow("about box die right") << "aboutbox1"
                                             << "ProgramIcon"
                                             << "Dice6";
    }
    void picturesFromTheDefinitionsTakeTheirSharpFiles() {
        QFETCH(QString, window);
        QFETCH(QString, element);
        QFETCH(QString, picture);
        auto* box = pictureBox(::window(window), element);
        QCOMPARE(box->pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(pixels(box->pixmap().toImage()), sharpPicture(picture));
        // The logical size stays that of the plain picture.
        QCOMPARE(box->size(), QImage(QStringLiteral(":/pictures/%1.png").arg(picture)).size());
    }

    void trophyIsDrawnAtTheScreensRatio() {
        auto* image = pictureBox(Winner, "Image1");
        const QPixmap trophy = image->pixmap();
        QCOMPARE(trophy.devicePixelRatio(), 2.0);
        QCOMPARE(trophy.size(), image->size() * 2);
        // On the screen: the dialog's picture holds the drawing's own pixels, none doubled.
        const QPixmap shot = Winner->grab();
        QVERIFY(shot.save(QStringLiteral(ZORVIKI_TEST_OUTPUT_DIR "/winner-ratio2.png")));
        const QRect area(image->pos() * 2, image->size() * 2);
        const QImage drawn = pixels(shot.toImage().copy(area));
        QImage expected(drawn.size(), QImage::Format_ARGB32);
        expected.fill(Winner->palette().color(QPalette::Window));
        QPainter painter(&expected);
        painter.drawImage(0, 0, pixels(trophy.toImage()));
        painter.end();
        QVERIFY(nearlySame(drawn, expected));
    }

    // What the screen shows: the splash's picture pixel for pixel from its @2x file.
    void splashScreenshotIsSharp() {
        auto* image = pictureBox(Form2, "Image1");
        const QPixmap shot = Form2->grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QVERIFY(shot.save(QStringLiteral(ZORVIKI_TEST_OUTPUT_DIR "/splash-ratio2.png")));
        const QRect area(image->pos() * 2, image->size() * 2);
        QCOMPARE(pixels(shot.toImage().copy(area)), sharpPicture(QStringLiteral("splash")));
    }
};

int main(int argc, char** argv) {
    return fixture::run<HiDpiTest>(argc, argv);
}

#include "HiDpiTest.moc"
