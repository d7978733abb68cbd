// The table as the real X server shows it: the client area's size, the white play field and
// marker strip, no dice before the first throw. The screenshots are kept in the build folder.

#include "TableFixture.h"

#include <QDir>
#include <QScreen>

namespace {

const QString kOutput = QStringLiteral(ZORVIKI_TEST_OUTPUT_DIR);

// The client area (below the menu bar) as the screen shows it.
QImage grabTable() {
    QWidget* client = Form1->centralWidget();
    const QPoint at = client->mapToGlobal(QPoint(0, 0));
    return Form1->screen()
        ->grabWindow(0, at.x(), at.y(), client->width(), client->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool allWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                qWarning("not white at %d,%d: %08x", x, y, image.pixel(x, y));
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TableScreenshotTest : public QObject {
    Q_OBJECT

    game::ScriptedDice* dice_ = nullptr;

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("ZORVIKI_TEST_DISPLAY")) {
            QSKIP("ZORVIKI_TEST_DISPLAY names no X server");
        }
        dice_ = fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
        QTest::qWait(300);
    }
    void cleanupTestCase() {
        if (Form1 != nullptr) {
            destroyWindows();
        }
    }

    void tableAtStart() {
        const QImage shot = grabTable();
        QVERIFY(shot.save(kOutput + QStringLiteral("/table-start.png")));
        QCOMPARE(shot.size(), QSize(612, 374));
        // The play field around the cup, and the strip around the markers.
        QVERIFY(allWhite(shot, QRect(153, 32, 305, 30)));
        QVERIFY(allWhite(shot, QRect(153, 210, 305, 135))); // where the dice lie: none yet
        QVERIFY(allWhite(shot, QRect(259, 8, 13, 17)));
        QVERIFY(allWhite(shot, QRect(339, 8, 12, 17)));
    }

    // A table with dice on it, for the documentation.
    void tableAfterAThrow() {
        Form1->ui.animnone->trigger();
        dice_->add({5, 5, 2, 6, 5});
        QTest::mouseClick(Form1->ui.BeakerImage, Qt::LeftButton);
        QTRY_VERIFY(!Form1->Thrower.isActive() && !Form1->novo.isActive());
        QTest::qWait(300);
        const QImage shot = grabTable();
        QVERIFY(shot.save(kOutput + QStringLiteral("/table-throw.png")));
        QVERIFY(!allWhite(shot, QRect(166, 288, 44, 44)));
    }
};

int main(int argc, char** argv) {
    // Without the real X server the test skips itself.
    fixture::useXServer();
    return fixture::run<TableScreenshotTest>(argc, argv);
}

#include "TableScreenshotTest.moc"
