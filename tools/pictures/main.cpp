// Draws every picture of the game into a folder: zorviki_picturegen <outdir> [--sheet <png>]
#include "Canvas.h"
#include "ContactSheet.h"
#include "Cup.h"
#include "Dice.h"
#include "Glyphs.h"
#include "Portrait.h"
#include "ProgramIcon.h"
#include "Splash.h"
#include "Trophy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

// Creates the parent folder first, because opening a file for writing does not create it. A short
// write counts as a failure just like a failed open, and the exception ends the run through the
// handler in main.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Writes name.png at scale 1 and name@2x.png at scale 2.
void writeBoth(const QString& dir, const QString& name, const std::function<QImage(int)>& draw) {
    // The drawing function is called once for each scale, so the @2x picture comes from its own
    // drawing and not from enlarging the saved small one.
    canvas::savePng(draw(1), dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    canvas::savePng(draw(2), dir + QLatin1Char('/') + name + QStringLiteral("@2x.png"));
}

// Fills the pictures folder first, then adds the icon file and the icon tree beside it. An
// exception stops the run at that picture, and the files already written stay.
void generate(const QString& out) {
    const QString pictures = out + QStringLiteral("/pictures");
    QDir().mkpath(pictures);

    for (int n = 1; n <= 5; ++n)
        writeBoth(pictures, QStringLiteral("Bk%1").arg(n), [n](int s) { return cup::frame(n, s); });
    for (int n = 1; n <= 6; ++n)
        writeBoth(pictures, QStringLiteral("Dice%1").arg(n),
                  [n](int s) { return dice::face(n, s); });
    writeBoth(pictures, QStringLiteral("RedB"),
              [](int s) { return dice::marker(QColor(255, 0, 0), s); });
    writeBoth(pictures, QStringLiteral("BlueB"),
              [](int s) { return dice::marker(QColor(0, 0, 255), s); });
    writeBoth(pictures, QStringLiteral("playfield"),
              [](int s) { return canvas::blank(305, 313, s, Qt::white); });
    writeBoth(pictures, QStringLiteral("strip"),
              [](int s) { return canvas::blank(92, 17, s, Qt::white); });
    writeBoth(pictures, QStringLiteral("splash"), splash::picture);
    writeBoth(pictures, QStringLiteral("portrait"), portrait::picture);
    for (const char* g : {"no", "yes", "retry", "cancel", "play", "exit"}) {
        const QString name = QString::fromLatin1(g);
        writeBoth(pictures, QStringLiteral("glyph_") + name,
                  [name](int s) { return glyphs::glyph(name, s); });
    }
    canvas::savePng(programIcon::icon32(), pictures + QStringLiteral("/icon.png"));
    canvas::savePng(programIcon::iconAt(64), pictures + QStringLiteral("/icon@2x.png"));
    writeFile(pictures + QStringLiteral("/trophy.svg"), trophy::svg());

    writeFile(out + QStringLiteral("/icon.ico"), programIcon::icoFile());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // arg() replaces both %1 markers at once, so 16 gives icons/hicolor/16x16/apps.
        const QString dir = out + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(size);
        QDir().mkpath(dir);
        canvas::savePng(programIcon::iconAt(size),
                        dir + QStringLiteral("/io.github.zorviki.Zorviki.png"));
    }
}

} // namespace

int main(int argc, char** argv) {
    // No screen is needed, and the result must not depend on one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is read while this object is constructed, so it has to be set before.
    // No event loop is started.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first entry is the program itself, so two entries mean a folder alone and four mean a
    // folder, --sheet and a file. Three are refused, and the size is tested before args[2] is
    // read.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--sheet"))) {
        std::fprintf(stderr, "usage: zorviki_picturegen <outdir> [--sheet <png>]\n");
        return 2;
    }
    try {
        generate(args[1]);
        // The sheet is given just the output folder, so it has to wait until generate() has filled
        // it.
        if (args.size() == 4)
            canvas::savePng(contactSheet::render(args[1]), args[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorviki_picturegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
