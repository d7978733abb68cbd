// Prints the strategy's figures as Markdown tables. Usage:
//   zorviki_strategybench [games [seed]]   all figures
//   zorviki_strategybench --first-hint     the time of the first hint of a process, in ms: at the
//                                          start of a game, before its first throw
//   zorviki_strategybench --first-move     the time of Мастер's first decision of a process, in
//                                          ms: after the first throw of a game
#include "QuietGame.h"

#include "game/DieSource.h"
#include "game/Hint.h"
#include "game/Levels.h"
#include "game/Strategy.h"
#include "game/WinEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time this thread has used, in ms: unlike the clock, it leaves out the time the
// thread waited while other programs ran.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The time of each decision of a player, by the clock and in processor time.
struct Timings {
    std::vector<float> wallMs;
    std::vector<float> cpuMs;
};

// A memory figure of this process from /proc, in KiB.
long statusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) {
            return std::stol(line.substr(length + 1));
        }
    }
    return -1;
}

template <typename T> double percentile(std::vector<T> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

const game::CategorySet kAllOpen = game::CategorySet{}.set();

// A game at the start of its first turn, as after the names dialog, with no animation delays.
std::unique_ptr<game::Game> freshGame(QuietView& view, std::uint64_t seed) {
    auto g = std::make_unique<game::Game>(view, std::make_unique<game::RandomDice>(seed));
    g->formCreate();
    g->formShow();
    g->confirmNames("", "");
    g->chooseSpeed(0);
    return g;
}

// Clicks the cup and runs the throw's animation to its end.
void throwDice(game::Game& g) {
    g.beakerClick();
    while (g.throwerRunning() || g.novoRunning()) {
        perform(g, std::nullopt);
    }
}

// Whole games of Мастер against himself, with the hint asked at every rest of every turn.
Timings laterHints(int games, std::uint64_t seed) {
    Timings hints;
    QuietView view;
    for (int n = 0; n < games; ++n) {
        const auto g = freshGame(view, seed + static_cast<std::uint64_t>(n));
        game::ComputerPlayer master(game::Level::master, seed);
        while (!g->gameOver()) {
            if (!g->throwerRunning() && !g->novoRunning()) {
                const auto start = Clock::now();
                const double cpuStart = threadMs();
                game::hintText(*g);
                hints.cpuMs.push_back(static_cast<float>(threadMs() - cpuStart));
                hints.wallMs.push_back(static_cast<float>(msSince(start)));
            }
            perform(*g, master.next(*g));
        }
    }
    return hints;
}

// A player of the benchmark: the expected-score strategy, or a level with its own random source.
struct Player {
    std::optional<game::Level> level; // none: the expected-score strategy
    std::mt19937_64 random;
    Timings* timings = nullptr; // where to note the time of each decision

    game::Advice decide(const game::Side& me, const game::Side& other, const game::Dice& dice,
                        int throwsLeft) {
        if (!level) {
            return game::advise(me.open, dice, throwsLeft);
        }
        const auto start = Clock::now();
        const double cpuStart = threadMs();
        const game::Advice a =
            game::levelAdvice(*level, me, other, dice, game::offersOf(dice), throwsLeft, random);
        if (timings) {
            timings->cpuMs.push_back(static_cast<float>(threadMs() - cpuStart));
            timings->wallMs.push_back(static_cast<float>(msSince(start)));
        }
        return a;
    }
};

// A stream of dice for one turn, seeded by the game's seed, the stream and the round.
game::RandomDice turnDice(std::uint64_t seed, std::uint64_t stream, int round) {
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + stream * 0xBF58476D1CE4E5B9ull +
                      static_cast<std::uint64_t>(round) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return game::RandomDice(x);
}

void playTurn(Player& player, game::Side& me, const game::Side& other, game::DieSource& source) {
    game::Dice dice{};
    for (auto& d : dice) {
        d = source.face();
    }
    for (int throwsLeft = 2;; --throwsLeft) {
        const game::Advice a = player.decide(me, other, dice, throwsLeft);
        if (a.tick) {
            me.total += game::offersOf(dice)[static_cast<std::size_t>(game::index(a.category))];
            me.open.reset(static_cast<std::size_t>(game::index(a.category)));
            return;
        }
        for (std::size_t i = 0; i < dice.size(); ++i) {
            if (a.returnDie[i]) {
                dice[i] = source.face();
            }
        }
    }
}

struct Score {
    long wins = 0;
    long losses = 0;
    long draws = 0;
    // Per pair of games: the wins and the decided games, for the interval.
    std::vector<std::array<int, 2>> pairs;

    double share() const { return static_cast<double>(wins) / static_cast<double>(wins + losses); }
    // Half the width of the 95 % interval of the share. The pairs are independent, the games of a
    // pair are not (they share their dice), so the variance is taken over the pairs: that of the
    // ratio of two sums, to first order.
    double margin() const {
        const double r = share();
        const double n = static_cast<double>(pairs.size());
        double meanDecided = 0.0;
        double squares = 0.0;
        for (const auto& [w, d] : pairs) {
            meanDecided += d / n;
            squares += (w - r * d) * (w - r * d);
        }
        const double variance = squares / (n - 1) / (n * meanDecided * meanDecided);
        return 1.96 * std::sqrt(variance);
    }
};

// Seeded games of `a` against `b` in pairs: each turn's dice come from one of two streams, the
// first mover's and the second's; in the second game of a pair the players swap both seats and
// streams, so that luck counts alike for both.
Score headToHead(Player& a, Player& b, int games, std::uint64_t seed) {
    Score score;
    for (int g = 0; g < games; ++g) {
        const auto pair = static_cast<std::uint64_t>(g / 2);
        const bool aFirst = g % 2 == 0;
        game::Side first{kAllOpen, 0};
        game::Side second{kAllOpen, 0};
        Player& firstPlayer = aFirst ? a : b;
        Player& secondPlayer = aFirst ? b : a;
        for (int round = 0; round < game::kCategoryCount; ++round) {
            game::RandomDice dice1 = turnDice(seed, 2 * pair, round);
            playTurn(firstPlayer, first, second, dice1);
            game::RandomDice dice2 = turnDice(seed, 2 * pair + 1, round);
            playTurn(secondPlayer, second, first, dice2);
        }
        const int aAhead = aFirst ? first.total - second.total : second.total - first.total;
        if (aFirst) {
            score.pairs.push_back({0, 0});
        }
        score.pairs.back()[0] += aAhead > 0 ? 1 : 0;
        score.pairs.back()[1] += aAhead != 0 ? 1 : 0;
        score.wins += aAhead > 0 ? 1 : 0;
        score.losses += aAhead < 0 ? 1 : 0;
        score.draws += aAhead == 0 ? 1 : 0;
    }
    return score;
}

struct Solo {
    double mean = 0.0;
    double standardError = 0.0;
    double sd = 0.0;
    int best = 0;
    int worst = 0;
    double atLeast200 = 0.0;
};

Solo soloGames(Player& player, int games, std::uint64_t seed) {
    game::RandomDice source(seed);
    std::vector<int> totals;
    totals.reserve(static_cast<std::size_t>(games));
    for (int g = 0; g < games; ++g) {
        game::Side me{kAllOpen, 0};
        while (me.open.any()) {
            const game::Side other = me; // alone: an opponent level with him
            playTurn(player, me, other, source);
        }
        totals.push_back(me.total);
    }
    Solo s;
    for (int t : totals) {
        s.mean += t;
    }
    s.mean /= games;
    double squares = 0.0;
    int atLeast200 = 0;
    for (int t : totals) {
        squares += (t - s.mean) * (t - s.mean);
        atLeast200 += t >= 200 ? 1 : 0;
    }
    s.sd = std::sqrt(squares / (games - 1));
    s.standardError = s.sd / std::sqrt(games);
    s.best = *std::max_element(totals.begin(), totals.end());
    s.worst = *std::min_element(totals.begin(), totals.end());
    s.atLeast200 = 100.0 * atLeast200 / games;
    return s;
}

std::string name(const Player& p) {
    return p.level ? std::string(game::levelName(*p.level)) : "expected-score strategy";
}

void printPairing(Player& a, Player& b, int games, std::uint64_t seed) {
    const Score s = headToHead(a, b, games, seed);
    std::printf("| %s against %s, %d games | %ld won, %ld lost, %ld drawn: %.2f %% ± %.2f %% of "
                "the decided games |\n",
                name(a).c_str(), name(b).c_str(), games, s.wins, s.losses, s.draws,
                100.0 * s.share(), 100.0 * s.margin());
}

} // namespace

int main(int argc, char** argv) {
    const bool firstHintOnly = argc > 1 && std::strcmp(argv[1], "--first-hint") == 0;
    const bool firstMoveOnly = argc > 1 && std::strcmp(argv[1], "--first-move") == 0;
    const int games = argc > 1 && !firstHintOnly && !firstMoveOnly ? std::atoi(argv[1]) : 100000;
    const unsigned long seed = argc > 2 ? std::stoul(argv[2]) : 1;

    QuietView view;
    const auto firstGame = freshGame(view, seed);
    if (firstMoveOnly) {
        throwDice(*firstGame);
        game::ComputerPlayer master(game::Level::master, seed);
        const auto moveStart = Clock::now();
        const std::optional<game::Move> move = master.next(*firstGame);
        std::printf("%.2f\n", msSince(moveStart));
        return move ? 0 : 1;
    }
    const long rssBefore = statusKib("VmRSS:");
    const auto hintStart = Clock::now();
    const std::string firstHint = game::hintText(*firstGame);
    const double firstHintMs = msSince(hintStart);
    if (firstHintOnly) {
        std::printf("%.2f\n", firstHintMs);
        return firstHint.empty() ? 1 : 0;
    }
    const long rssHint = statusKib("VmRSS:");
    const double empty = game::expectedPoints(kAllOpen);
    const double even = game::winChance({kAllOpen, 0}, {kAllOpen, 0});
    const std::size_t distributionBytes = game::winTablesBytes();

    // Random states: a non-empty open set, five faces and the throws left, each equally likely.
    std::mt19937_64 engine(seed);
    std::uniform_int_distribution<unsigned> sets(1, (1u << game::kCategoryCount) - 1);
    std::uniform_int_distribution<int> faces(1, 6);
    std::uniform_int_distribution<int> throwsLeftOf(0, 2);
    std::vector<double> adviseUs;
    std::vector<double> adviseTwoLeftUs;
    double sink = 0.0;
    for (int i = 0; i < 30000; ++i) {
        const game::CategorySet open(sets(engine));
        game::Dice dice{};
        for (auto& d : dice) {
            d = static_cast<std::uint8_t>(faces(engine));
        }
        const int throwsLeft = throwsLeftOf(engine);
        const auto start = Clock::now();
        sink += game::advise(open, dice, throwsLeft).expected;
        const double us = msSince(start) * 1000.0;
        adviseUs.push_back(us);
        if (throwsLeft == 2) {
            adviseTwoLeftUs.push_back(us);
        }
    }

    Player expected;
    const auto playStart = Clock::now();
    const Solo solo = soloGames(expected, games, seed);
    const double playMs = msSince(playStart);

    const Timings hints = laterHints(200, seed);

    std::printf("| Measure | Value |\n|---|---|\n");
    std::printf("| The first hint, in this process: \"%s\" | %.1f ms |\n", firstHint.c_str(),
                firstHintMs);
    std::printf("| Resident memory added by the first hint | %ld KiB |\n", rssHint - rssBefore);
    for (const auto& [what, times] :
         {std::pair{"by the clock", &hints.wallMs}, std::pair{"in processor time", &hints.cpuMs}}) {
        std::printf("| %zu later hints (200 games of Мастер, every rest) %s: median, 99th "
                    "percentile, max | %.3f ms, %.3f ms, %.1f ms |\n",
                    times->size(), what, percentile(*times, 0.5), percentile(*times, 0.99),
                    static_cast<double>(*std::max_element(times->begin(), times->end())));
    }
    std::printf("| `advise`, median of %zu random states (95th percentile) | %.1f µs (%.1f µs) |\n",
                adviseUs.size(), percentile(adviseUs, 0.5), percentile(adviseUs, 0.95));
    std::printf("| `advise` with two throws left, median of %zu (95th percentile) | %.1f µs (%.1f "
                "µs) |\n",
                adviseTwoLeftUs.size(), percentile(adviseTwoLeftUs, 0.5),
                percentile(adviseTwoLeftUs, 0.95));
    std::printf("| `expectedPoints` of an empty sheet | %.4f |\n", empty);
    std::printf("| Solo games played by `advise` (seed %lu) | %d in %.1f s |\n", seed, games,
                playMs / 1000.0);
    std::printf("| Mean total (standard error) | %.4f (%.4f) |\n", solo.mean, solo.standardError);
    std::printf("| Standard deviation | %.4f |\n", solo.sd);
    std::printf("| Share of games of 200 points or more | %.2f %% |\n", solo.atLeast200);
    std::printf("| Best and worst game | %d, %d |\n", solo.best, solo.worst);

    Timings decisions;
    Player master{game::Level::master, std::mt19937_64(seed + 1), &decisions};
    const auto h2hStart = Clock::now();
    const Score h2h = headToHead(master, expected, games, seed + 2);
    const double h2hMs = msSince(h2hStart);
    master.timings = nullptr;

    std::printf("\n| Playing to win | Value |\n|---|---|\n");
    std::printf("| `winChance` of a fresh game | %.4f |\n", even);
    std::printf("| The distributions' bytes, compiled in | %.1f KiB |\n",
                static_cast<double>(distributionBytes) / 1024.0);
    // The bytes as counted: the resident memory would also hold the benchmark's own records.
    std::printf("| Win tables' bytes after the games below (the endgame positions met added) | "
                "%.1f KiB |\n",
                static_cast<double>(game::winTablesBytes()) / 1024.0);
    std::printf("| Мастер against the expected-score strategy, %d games in %.1f s (seats and dice "
                "swapped in each pair of games) | %ld won, %ld lost, %ld drawn |\n",
                games, h2hMs / 1000.0, h2h.wins, h2h.losses, h2h.draws);
    std::printf("| Мастер's share of the decided games (95 %% interval) | %.2f %% (%.2f–%.2f %%) "
                "|\n",
                100.0 * h2h.share(), 100.0 * (h2h.share() - h2h.margin()),
                100.0 * (h2h.share() + h2h.margin()));
    for (const auto& [what, times] : {std::pair{"by the clock", &decisions.wallMs},
                                      std::pair{"in processor time", &decisions.cpuMs}}) {
        std::printf("| Мастер's %zu decisions %s: median, 99th percentile, max | %.3f ms, %.3f "
                    "ms, %.1f ms |\n",
                    times->size(), what, percentile(*times, 0.5), percentile(*times, 0.99),
                    static_cast<double>(*std::max_element(times->begin(), times->end())));
    }
    std::printf("| Мастер's decisions over 100 ms by the clock, in processor time | %ld, %ld |\n",
                std::count_if(decisions.wallMs.begin(), decisions.wallMs.end(),
                              [](float ms) { return ms > 100.0f; }),
                std::count_if(decisions.cpuMs.begin(), decisions.cpuMs.end(),
                              [](float ms) { return ms > 100.0f; }));

    std::printf("\n| Level | Solo mean (standard error) | Standard deviation | Best, worst |\n");
    std::printf("|---|---|---|---|\n");
    Player novice{game::Level::novice, std::mt19937_64(seed + 3)};
    Player amateur{game::Level::amateur, std::mt19937_64(seed + 4)};
    for (Player* p : {&novice, &amateur}) {
        const Solo s = soloGames(*p, games, seed + 5);
        std::printf("| %s | %.2f (%.2f) | %.2f | %d, %d |\n", name(*p).c_str(), s.mean,
                    s.standardError, s.sd, s.best, s.worst);
    }
    std::printf("| expected-score strategy | %.2f (%.2f) | %.2f | %d, %d |\n", solo.mean,
                solo.standardError, solo.sd, solo.best, solo.worst);

    std::printf("\n| Pairing | Result |\n|---|---|\n");
    printPairing(master, amateur, games, seed + 6);
    printPairing(amateur, novice, games, seed + 7);
    return sink < 0.0 ? 1 : 0;
}
