// zorviki_gamebench memory [music] | idle [music] | timing
// Runs the game's windows as the program does and plays them automatically (random dice):
//   memory  plays one whole game and the start of the next, with the music on when asked, prints
//           "ready" at the table and waits;
//   idle    starts the first game, switches the music on when asked, prints "ready" and waits;
//   timing  measures the intervals of the animation timers and the slide of die 1 at each speed
//           and prints them.
// The caller measures the waiting process from outside (/proc).

#include "Driver.h"

#include "Application.h"
#include "Enames.h"
#include "Fonts.h"
#include "MainUnit.h"
#include "PictureBox.h"
#include "SplUnit.h"
#include "SubUnit.h"
#include "Win.h"
#include "Windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

enum class Mode { memory, idle, timing };

bool settled() {
    const auto& g = Form1->game();
    return !g.throwerRunning() && !g.novoRunning() && !Form1->Thrower.isActive() &&
           !Form1->novo.isActive();
}

bool tableTakesInput() {
    return Form1->isVisible() && Form1->isEnabled() && QApplication::activeModalWidget() == nullptr;
}

void clickButton(QWidget* window, const char* name) {
    if (auto* b = window->findChild<QAbstractButton*>(QLatin1String(name))) {
        b->click();
    }
}

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Player {
public:
    Player(Mode mode, bool music) : mode_(mode), music_(music) {
        // Timed as the timer fires, before its handler runs (the landing tick pauses inside).
        Form1->Thrower.installEventFilter(&thrower_);
        Form1->novo.installEventFilter(&novo_);
    }

    void start() {
        next();
        driver_.start();
    }

private:
    // The intervals between consecutive ticks of one run of a timer, by animation speed.
    class TickClock : public QObject {
    public:
        std::map<int, std::vector<double>> ms;
        void newRun() { last_ = -1; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Timer) {
                if (!clock_.isValid()) {
                    clock_.start();
                }
                const qint64 now = clock_.nsecsElapsed();
                if (last_ >= 0) {
                    ms[speed()].push_back(static_cast<double>(now - last_) / 1e6);
                }
                last_ = now;
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        QElapsedTimer clock_;
        qint64 last_ = -1;
    };

    static int speed() { return Form1->game().animationStep(); }

    // One move of whoever is to act, then the next. The next is queued first: a move may run a
    // modal loop, inside which the play goes on.
    void next() {
        driver_.insertNext(
            "play", [] { return true; },
            [this] {
                if (finished_) {
                    return;
                }
                next();
                finished_ = !act();
            },
            600000);
    }

    // Returns false when the program is done playing.
    bool act() {
        if (Form2->isVisible()) {
            emit Form2->findChild<PictureBox*>(QStringLiteral("Image1"))->clicked();
            return true;
        }
        if (Winner->isVisible()) {
            ++gamesPlayed_;
            clickButton(Winner, "BitBtn1");
            return true;
        }
        // A person confirms the names once the dialog has come up and has the focus. Confirmed
        // before that, the name field never gets the focus it was promised on showing, so it
        // never loses it either, and its hidden caret would go on blinking at the table.
        if (enternames->isVisible()) {
            if (!enternames->isActiveWindow()) {
                return true;
            }
            clickButton(enternames, "BitBtn1");
            return true;
        }
        if (announcer->isVisible()) {
            announcer->ui.Button1->click();
            return true;
        }
        if (!tableTakesInput() || !settled()) {
            return true;
        }
        if (!atTable_) {
            atTable_ = true;
            return startAtTable();
        }
        if (mode_ == Mode::memory && gamesPlayed_ >= 1) {
            ready();
            return false;
        }
        if (mode_ == Mode::timing && !nextSpeed()) {
            report();
            QCoreApplication::exit(0);
            return false;
        }
        return move();
    }

    bool startAtTable() {
        switch (mode_) {
        case Mode::memory:
            Form1->animnoneClick();
            if (music_) {
                Form1->musonClick();
            }
            return true;
        case Mode::idle:
            if (music_) {
                Form1->musonClick();
            }
            ready();
            return false;
        case Mode::timing:
            return true;
        }
        return true;
    }

    // Timing: a number of throws at normal speed, then fast, then without delays.
    bool nextSpeed() {
        static constexpr std::array<std::pair<int, int>, 3> plan = {
            std::pair{1, 4}, std::pair{10, 8}, std::pair{0, 16}};
        while (planIndex_ < plan.size() && throwsAtSpeed_ >= plan[planIndex_].second) {
            ++planIndex_;
            throwsAtSpeed_ = 0;
        }
        if (planIndex_ >= plan.size()) {
            return false;
        }
        const int step = plan[planIndex_].first;
        if (speed() != step) {
            step == 1    ? Form1->animnormClick()
            : step == 10 ? Form1->animfastClick()
                         : Form1->animnoneClick();
        }
        return true;
    }

    bool move() {
        const auto& g = Form1->game();
        PictureBox* cup = Form1->findChild<PictureBox*>(QStringLiteral("BeakerImage"));
        if (g.throwsLeft() > 0 && g.cupEnabled()) {
            ++throwsAtSpeed_;
            thrower_.newRun();
            novo_.newRun();
            emit cup->clicked();
            return true;
        }
        if (g.throwsLeft() > 0 && g.dieVisible(1) && g.dieEnabled(1)) {
            PictureBox* die = Form1->findChild<PictureBox*>(QStringLiteral("Dice1"));
            const int step = speed();
            QElapsedTimer t;
            t.start();
            emit die->clicked();
            slides_[step].push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            return true;
        }
        for (auto c : game::kAllCategories) {
            if (!g.entry(g.currentPlayer(), c).ticked) {
                QCheckBox* box = Form1->categoryBox(g.currentPlayer(), c);
                box->click();
                return true;
            }
        }
        return true;
    }

    void ready() {
        std::printf("ready\n");
        std::fflush(stdout);
    }

    void report() {
        for (int step : {1, 10, 0}) {
            std::printf("thrower %d %.3f %zu\n", step, median(thrower_.ms[step]),
                        thrower_.ms[step].size());
            std::printf("novo %d %.3f %zu\n", step, median(novo_.ms[step]), novo_.ms[step].size());
            std::printf("slide %d %.3f %zu\n", step, median(slides_[step]), slides_[step].size());
        }
        std::fflush(stdout);
    }

    Mode mode_;
    bool music_;
    e2e::Driver driver_;
    bool atTable_ = false;
    bool finished_ = false;
    int gamesPlayed_ = 0;
    std::size_t planIndex_ = 0;
    int throwsAtSpeed_ = 0;
    TickClock thrower_;
    TickClock novo_;
    std::map<int, std::vector<double>> slides_;
};

} // namespace

int main(int argc, char** argv) {
    const QString arg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const Mode mode = arg == QLatin1String("idle")     ? Mode::idle
                      : arg == QLatin1String("timing") ? Mode::timing
                                                       : Mode::memory;
    const bool music = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("music");

    Application app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    ui::installFonts();
    createWindows();
    Player player(mode, music);
    player.start();
    Form1->show();
    const int status = app.exec();
    destroyWindows();
    return status;
}
