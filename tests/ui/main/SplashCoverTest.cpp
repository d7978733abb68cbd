// The splash's picture put up before the windows exist: it looks and sits as the splash does,
// gives way to the splash when that first paints, and a click on it is the splash's click.

#include "TableFixture.h"

#include "SplashCover.h"

#include <QElapsedTimer>
#include <QSignalSpy>

class SplashCoverTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { destroyWindows(); }

    void showsTheSplashBeforeTheWindowsExist() {
        SplashCover cover;
        QVERIFY(!cover.isVisible()); // until the sound files are known to be good
        cover.showPicture();
        QVERIFY(cover.isVisible());
        QVERIFY(cover.windowFlags() & Qt::FramelessWindowHint);
        auto* picture = cover.findChild<PictureBox*>(QStringLiteral("Image1"));
        QVERIFY(picture != nullptr);

        fixture::createTable();
        QVERIFY(fixture::samePicture(picture->pixmap(), Form2->ui.Image1->pixmap().toImage()));
        QCOMPARE(cover.size(), QSize(516, 345));
        Form2->show();
        QCOMPARE(cover.geometry(), Form2->geometry());
        Form2->hide();
    }

    // The splash takes over; its own timer then closes it as usual.
    void givesWayToTheSplash() {
        SplashCover cover;
        cover.showPicture();
        fixture::createTable();
        cover.handOverTo(*Form2);
        bool coverUnderSplash = true;
        fixture::onModal(Form2, [&](QWidget*) {
            QTRY_VERIFY(!cover.isVisible());
            coverUnderSplash = false;
            fixture::clickSplash();
        });
        Form1->show();
        Form1->ooTimer1.stop();
        QVERIFY(!coverUnderSplash);
        QVERIFY(!cover.isVisible());
    }

    // A click before the splash is up closes the splash as soon as it is, and starts the game.
    void aClickOnItIsTheSplashsClick() {
        SplashCover cover;
        cover.showPicture();
        QTest::mouseClick(cover.findChild<PictureBox*>(QStringLiteral("Image1")), Qt::LeftButton);
        fixture::createTable();
        cover.handOverTo(*Form2);
        QSignalSpy closed(Form2, &TForm2::startupSplashClosed);
        QElapsedTimer clock;
        clock.start();
        Form1->show(); // returns when the splash has closed
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!Form1->game().startupSplash());
        QVERIFY(!cover.isVisible());
        Form1->ooTimer1.stop();
    }
};

int main(int argc, char** argv) {
    return fixture::run<SplashCoverTest>(argc, argv);
}

#include "SplashCoverTest.moc"
