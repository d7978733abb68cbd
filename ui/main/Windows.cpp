#include "Windows.h"

#include "Accessibility.h"
#include "MainUnit.h"
#include "SplUnit.h"
#include "SubUnit.h"

#include "Enames.h"
#include "Ex2Unit.h"
#include "ExitUnit.h"
#include "ScrTbl.h"
#include "Win.h"
#include "abun.h"
#include "renewer.h"
#include "ruofga.h"

#include "assets/GrphUnit.h"

namespace {

template <typename T> void destroy(T*& window) {
    delete window;
    window = nullptr;
}

// What the dialogs ask of the table that is not the model. The connections are direct, so a
// dialog's request is carried out before its handler goes on.
void connectToTable() {
    QObject::connect(enternames, &Tenternames::tableChanged, Form1, &TForm1::mirror,
                     Qt::DirectConnection);
    QObject::connect(Winner, &TWinner::tableChanged, Form1, &TForm1::mirror, Qt::DirectConnection);
    QObject::connect(Winner, &TWinner::tableEnabled, Form1, &QWidget::setEnabled,
                     Qt::DirectConnection);
    // With or without a window manager to hand it on, the keyboard goes back to the table.
    QObject::connect(
        announcer, &Tannouncer::tableEnabled, Form1,
        [](bool enabled) {
            Form1->setEnabled(enabled);
            if (enabled) {
                Form1->activateWindow();
            }
        },
        Qt::DirectConnection);
    // The first game's names come after the start-up splash (see TForm1::setVisible).
    QObject::connect(Form2, &TForm2::startupSplashClosed, &Form1->ooTimer1,
                     qOverload<>(&QTimer::start), Qt::DirectConnection);
    Form1->setFanfarePlayer(Winner->fanfarePlayer());
}

} // namespace

void createWindows(std::unique_ptr<game::DieSource> dice) {
    reader::installAccessibleInterfaces();
    try {
        Form1 = new TForm1(std::move(dice));
        game::Game& game = Form1->game();
        Graphica = new TGraphica;
        exiter1 = new Texiter1(game);
        announcer = new Tannouncer;
        enternames = new Tenternames(game);
        exiter2 = new Texiter2(game);
        Winner = new TWinner(game);
        exiter3 = new Texiter3(game);
        Form2 = new TForm2(game);
        rulezzz = new Trulezzz;
        scoretable = new Tscoretable;
        aboutbox1 = new Taboutbox1;
        connectToTable();
    } catch (...) {
        destroyWindows();
        throw;
    }
}

void destroyWindows() {
    destroy(aboutbox1);
    destroy(scoretable);
    destroy(rulezzz);
    destroy(Form2);
    destroy(exiter3);
    destroy(Winner);
    destroy(exiter2);
    destroy(enternames);
    destroy(announcer);
    destroy(exiter1);
    destroy(Graphica);
    destroy(Form1);
}
