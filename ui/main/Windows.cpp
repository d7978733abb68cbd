#include "Windows.h"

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

} // namespace

void createWindows(std::unique_ptr<game::DieSource> dice) {
    try {
        Form1 = new TForm1(std::move(dice));
        Graphica = new TGraphica;
        exiter1 = new Texiter1;
        announcer = new Tannouncer;
        enternames = new Tenternames;
        exiter2 = new Texiter2;
        Winner = new TWinner;
        exiter3 = new Texiter3;
        Form2 = new TForm2;
        rulezzz = new Trulezzz;
        scoretable = new Tscoretable;
        aboutbox1 = new Taboutbox1;
    } catch (...) {
        destroyWindows();
        throw;
    }
}

std::vector<std::string> windowSoundFiles() {
    return {"sound/druck.wav", "sound/Put.wav", "sound/SL.mid", "sound/type.wav", "sound/tada.wav"};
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
