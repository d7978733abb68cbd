// zorviki_reviewbench [games (5)]
// Plays whole games of 24 turns by the computer for both seats (seeded dice), then times what a
// click on "&Разбор партии" does the first time (the window made, the game reviewed, the window
// shown until the window system exposes it) against the floor: the scoring-rules help window made
// and shown the same way. Prints one Markdown row per figure: medians over the games.

#include "Application.h"
#include "Fonts.h"
#include "Razbor.h"
#include "ScrTbl.h"

#include "../strategy/QuietGame.h"

#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void play(game::Game& g) {
    game::ComputerPlayer computer;
    while (!g.gameOver()) {
        const std::optional<game::Move> a = computer.next(g);
        perform(g, a);
        if (a && a->kind == game::Move::Kind::tick) {
            computer.forget();
        }
    }
}

// Shows a window and waits until it is exposed; the milliseconds from `clock`'s start.
double exposed(QWidget& window, const QElapsedTimer& clock) {
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Application app(argc, argv);
    ui::installFonts();
    std::vector<double> review;
    std::vector<double> reviewOnly;
    std::vector<double> floor;
    for (int n = 0; n < games; ++n) {
        QuietView view;
        game::Game g(view, std::make_unique<game::RandomDice>(static_cast<std::uint64_t>(n + 1)));
        g.formCreate();
        g.formShow();
        g.confirmNames("", "");
        g.chooseSpeed(0);
        play(g);
        if (g.reviewedRecord().finishedTurns() != 24) {
            std::fprintf(stderr, "a game of %d turns\n", g.reviewedRecord().finishedTurns());
            return 1;
        }
        {
            QElapsedTimer clock;
            clock.start();
            Tscoretable help;
            floor.push_back(exposed(help, clock));
        }
        {
            QElapsedTimer clock;
            clock.start();
            Trazbor window(g);
            window.refresh();
            review.push_back(exposed(window, clock));
            clock.restart();
            window.refresh();
            reviewOnly.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    std::printf("| Opening the review after a whole game, median of %d | %.1f ms | %.2f × the "
                "floor | target 500 ms |\n",
                games, median(review), median(review) / median(floor));
    std::printf("| Floor: opening the scoring-rules window the same way | %.1f ms | | |\n",
                median(floor));
    std::printf("| Reviewing the game again in an open window | %.1f ms | | |\n",
                median(reviewOnly));
    return 0;
}
