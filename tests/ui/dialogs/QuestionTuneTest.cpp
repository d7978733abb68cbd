// The three yes/no questions built one at a time on a model of their own, whose windows are a
// recording view: no main window exists. The restart and the main window's exit question pause
// the tune while open and resume it on every answer; ending the program leaves it paused; the
// exit question of the other dialogs leaves it alone.

#include "Ex2Unit.h"
#include "ExitUnit.h"
#include "RecordingView.h"
#include "renewer.h"

#include "assets/GrphUnit.h"
#include "game/Game.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

std::unique_ptr<Confirmation> question(const QString& name, game::Game& game) {
    if (name == "exiter1") {
        return std::make_unique<Texiter1>(game);
    }
    if (name == "exiter2") {
        return std::make_unique<Texiter2>(game);
    }
    return std::make_unique<Texiter3>(game);
}

} // namespace

class QuestionTuneTest : public QObject {
    Q_OBJECT

private slots:
    // The die faces come from the picture holder.
    void initTestCase() { Graphica = new TGraphica; }
    void cleanupTestCase() {
        delete Graphica;
        Graphica = nullptr;
    }

    void tune_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("sounds");
        const QStringList pausedAndResumed = {"musplayer.togglePause", "musplayer.play"};
        for (const char* answer : {"BitBtn1", "Escape"}) {
            QTest::addRow("exiter1 %s", answer) << "exiter1" << answer << pausedAndResumed;
            QTest::addRow("exiter2 %s", answer) << "exiter2" << answer << QStringList();
            QTest::addRow("exiter3 %s", answer) << "exiter3" << answer << pausedAndResumed;
        }
        QTest::newRow("exiter3 restarts") << "exiter3"
                                          << "yes" << pausedAndResumed;
        // Last: after QCoreApplication::exit() no further modal loop runs in this process.
        QTest::newRow("exiter1 ends the program") << "exiter1"
                                                  << "yes" << QStringList{"musplayer.togglePause"};
    }

    void tune() {
        QFETCH(QString, dialog);
        QFETCH(QString, answer);
        QFETCH(QStringList, sounds);
        RecordingView view;
        game::Game game(view);
        const std::unique_ptr<Confirmation> window = question(dialog, game);
        QTimer::singleShot(0, window.get(), [&] {
            QVERIFY(window->isVisible());
            if (answer == "Escape") {
                QTest::keyClick(window.get(), Qt::Key_Escape);
            } else {
                window->findChild<QAbstractButton*>(answer)->click();
            }
        });
        window->exec();
        QVERIFY(!window->isVisible() || answer == "yes");
        QStringList heard;
        for (const std::string& call : view.calls) {
            heard << QString::fromStdString(call);
        }
        QCOMPARE(heard, sounds);
    }
};

QTEST_MAIN(QuestionTuneTest)

#include "QuestionTuneTest.moc"
