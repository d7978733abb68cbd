// The turn announcer: its layout, the name centred in the player's colour, and the main window
// held disabled until "OK" or Enter.

#include "TableFixture.h"

#include "Bevel.h"

class AnnouncerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        fixture::createTable();
        fixture::showTable();
        fixture::beginGame();
    }
    void cleanupTestCase() { destroyWindows(); }

    void layout() {
        QCOMPARE(announcer->windowTitle(), QStringLiteral("Передача хода"));
        QCOMPARE(announcer->size(), QSize(181, 118));
        QCOMPARE(announcer->minimumSize(), announcer->maximumSize());
        const Qt::WindowFlags flags = announcer->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QCOMPARE(announcer->ui.Bevel1->geometry(), QRect(0, 0, 181, 118));
        QCOMPARE(announcer->ui.PlName->y(), 11);
        QCOMPARE(announcer->ui.PlName->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(announcer->ui.PlName->font().pixelSize(), 15);
        QVERIFY(announcer->ui.PlName->font().bold());
        QCOMPARE(announcer->ui.Label1->pos(), QPoint(52, 48));
        QCOMPARE(announcer->ui.Label1->text(), QStringLiteral("ВАШ ХОД"));
        QCOMPARE(announcer->ui.Label1->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(announcer->ui.Label1->font().pixelSize(), 19);
        QCOMPARE(announcer->ui.Button1->geometry(), QRect(53, 80, 75, 25));
        QCOMPARE(announcer->ui.Button1->text(), QStringLiteral("OK"));
        QVERIFY(announcer->ui.Button1->isDefault());
    }

    void prepare_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("short, red") << "АНЯ" << QColor(255, 0, 0);
        QTest::newRow("long, blue") << "КОНСТАНТИН ПЕТРОВИЧ" << QColor(0, 0, 255);
    }
    void prepare() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        announcer->prepare(name, colour);
        QLabel* label = announcer->ui.PlName;
        QCOMPARE(label->text(), name);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label->width(), label->sizeHint().width());
        QCOMPARE(label->x(), (announcer->frameGeometry().width() - label->width()) / 2);
        QCOMPARE(label->y(), 11);
    }

    // Shown without waiting, it disables the table; "OK" or Enter gives it back; Escape does not.
    void holdsTheTable_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("OK") << false;
        QTest::newRow("Enter") << true;
    }
    void holdsTheTable() {
        QFETCH(bool, byEnter);
        announcer->show();
        QVERIFY(QTest::qWaitForWindowExposed(announcer));
        QVERIFY(!Form1->isEnabled());
        const QPoint centre = announcer->screen()->availableGeometry().center();
        QVERIFY((announcer->frameGeometry().center() - centre).manhattanLength() <= 2);
        QTest::keyClick(announcer, Qt::Key_Escape);
        QVERIFY(announcer->isVisible());
        if (byEnter) {
            QTest::keyClick(announcer, Qt::Key_Return);
        } else {
            QTest::mouseClick(announcer->ui.Button1, Qt::LeftButton);
        }
        QVERIFY(!announcer->isVisible());
        QVERIFY(Form1->isEnabled());
    }
};

int main(int argc, char** argv) {
    return fixture::run<AnnouncerTest>(argc, argv);
}

#include "AnnouncerTest.moc"
