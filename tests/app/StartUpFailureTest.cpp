// The program started from a scratch folder. Each sound file missing in turn ends the start-up
// with an error box naming it and exit status 1, and no window of the table is shown.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBinary = QStringLiteral(ZORVIKI_BINARY);
const QString kSounds = QStringLiteral(ZORVIKI_SOUND_DIR);
const QStringList kFiles = {"druck.wav", "Put.wav", "SL.mid", "type.wav", "tada.wav"};

// A working folder with every sound file but `missing`.
bool prepare(QTemporaryDir& dir, const QString& missing) {
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("sound"))) {
        return false;
    }
    for (const QString& file : kFiles) {
        if (file != missing && !QFile::copy(kSounds + QLatin1Char('/') + file,
                                            dir.filePath(QStringLiteral("sound/") + file))) {
            return false;
        }
    }
    return true;
}

QProcessEnvironment environment(const QString& platform, int autoCloseMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("ZORVIKI_TEST_AUTOCLOSE_MS"), QString::number(autoCloseMs));
    if (platform == QLatin1String("xcb")) {
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("ZORVIKI_TEST_DISPLAY"));
    }
    return env;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("ZORVIKI_TEST_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class StartUpFailureTest : public QObject {
    Q_OBJECT

private slots:
    void missingSoundFile_data() {
        QTest::addColumn<QString>("missing");
        for (const QString& file : kFiles) {
            QTest::newRow(qPrintable(file)) << file;
        }
    }

    void missingSoundFile() {
        QFETCH(QString, missing);
        QTemporaryDir dir;
        QVERIFY(prepare(dir, missing));
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(environment(QStringLiteral("offscreen"), 200));
        program.start(kBinary, {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("sound/%1: No such file or directory").arg(missing)),
                 qPrintable(error));
    }

    // On the real X server: while the error box is up, it is the program's only window.
    void onlyTheErrorBoxIsShown() {
        if (qEnvironmentVariableIsEmpty("ZORVIKI_TEST_DISPLAY")) {
            QSKIP("ZORVIKI_TEST_DISPLAY names no X server");
        }
        QTemporaryDir dir;
        QVERIFY(prepare(dir, QStringLiteral("SL.mid")));
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(environment(QStringLiteral("xcb"), 3000));
        program.start(kBinary, {});
        QVERIFY(program.waitForStarted());
        const QString pid = QString::number(program.processId());
        QStringList windows;
        QElapsedTimer clock;
        clock.start();
        while (windows.isEmpty() && clock.elapsed() < 20000) {
            QTest::qWait(100);
            windows = run(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), pid})
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        QCOMPARE(windows.size(), 1);
        const QString geometry =
            run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), windows.first()});
        QVERIFY2(!geometry.contains(QStringLiteral("612x")), qPrintable(geometry));
        const QString name =
            run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windows.first()});
        QCOMPARE(name.trimmed(), QStringLiteral("Зорвики"));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
    }

    // With every file in place the program starts and stays up.
    void allFilesPresent() {
        QTemporaryDir dir;
        QVERIFY(prepare(dir, QString()));
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(environment(QStringLiteral("offscreen"), 200));
        program.start(kBinary, {});
        QVERIFY(program.waitForStarted());
        QVERIFY(!program.waitForFinished(3000));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(StartUpFailureTest)

#include "StartUpFailureTest.moc"
