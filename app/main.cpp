#include "Application.h"
#include "Fonts.h"
#include "MainUnit.h"
#include "SplUnit.h"
#include "SplashCover.h"
#include "Windows.h"

#include "audio/OpenAhead.h"
#include "audio/SoundPlayer.h"

#include <QIcon>
#include <QString>

#include <memory>

int main(int argc, char** argv) {
    // Read and checked on a second thread while the application starts up, and decoded there
    // while the windows are built; the windows' players take them as they are created.
    audio::OpenAhead sounds(windowSoundFiles());
    Application app(argc, argv);
    auto cover = std::make_unique<SplashCover>();
    try {
        sounds.wait();
    } catch (const audio::Error& error) {
        // No window has been shown: the box is all the user sees.
        cover.reset();
        Application::showError(QString::fromUtf8(error.what()));
        return 1;
    }

    // The splash's picture goes up at once; the windows are built behind it.
    cover->showPicture();
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    ui::installFonts();
    try {
        createWindows();
    } catch (const audio::Error& error) {
        cover.reset();
        Application::showError(QString::fromUtf8(error.what()));
        return 1;
    }

    // The first showing runs the splash before the table appears.
    cover->handOverTo(*Form2);
    Form1->show();
    cover.reset(); // its window and picture are of no further use
    app.exec();
    destroyWindows();
    return 0;
}
