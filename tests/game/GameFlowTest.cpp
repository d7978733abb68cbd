#include "RecordingView.h"

#include "game/Invariants.h"
#include "game/Scoring.h"

#include <gtest/gtest.h>

using game::Category;
using game::Game;
using Calls = std::vector<std::string>;

namespace {

// A game at the start of its first turn: window created and shown, names confirmed.
class GameFlow : public testing::Test {
protected:
    GameFlow() {
        auto source = std::make_unique<game::ScriptedDice>();
        dice = source.get();
        g = std::make_unique<Game>(view, std::move(source));
        g->formCreate();
        g->formShow();
        g->confirmNames("АННА", "");
        view.take();
    }

    // One whole throw with these faces for the dice in the cup, animation included.
    void throwDice(std::initializer_list<std::uint8_t> faces) {
        dice->add(faces);
        ASSERT_TRUE(g->beakerClick());
        runAnimation();
    }

    void runAnimation() {
        for (int i = 0; i < 100 && g->throwerRunning(); ++i) {
            g->throwerTick();
        }
        for (int i = 0; i < 100 && g->novoRunning(); ++i) {
            g->novoTick();
        }
    }

    void expectInvariants() {
        const auto broken = game::brokenInvariants(*g);
        for (const auto& b : broken) {
            ADD_FAILURE() << b;
        }
    }

    // Plays a whole game: each turn throws `faces` once and ticks the next open category.
    void playWholeGame(std::array<std::uint8_t, 5> p1, std::array<std::uint8_t, 5> p2) {
        for (int turn = 0; turn < 24; ++turn) {
            const int player = g->currentPlayer();
            const auto& f = player == 1 ? p1 : p2;
            throwDice({f[0], f[1], f[2], f[3], f[4]});
            g->setTicked(player, game::kAllCategories[static_cast<std::size_t>(turn / 2)], true);
        }
    }

    RecordingView view;
    game::ScriptedDice* dice = nullptr;
    std::unique_ptr<Game> g;
};

TEST_F(GameFlow, WindowCreationAndFirstShowingGiveTheStartOfAGame) {
    RecordingView v;
    Game fresh(v, std::make_unique<game::ScriptedDice>());
    fresh.formCreate();
    EXPECT_EQ(v.take(), (Calls{"musplayer.stop"})) << "creation unticks the music once";
    EXPECT_FALSE(fresh.muson());
    EXPECT_TRUE(fresh.zvuk());
    EXPECT_EQ(fresh.markerPlayer(), 0) << "markers have no picture before the first showing";
    fresh.formShow();
    EXPECT_EQ(fresh.currentPlayer(), 1);
    EXPECT_EQ(fresh.throwsLeft(), 3);
    EXPECT_EQ(fresh.markerPlayer(), 1);
    EXPECT_TRUE(fresh.cupEnabled());
    EXPECT_TRUE(fresh.startupSplash());
    EXPECT_EQ(fresh.animationStep(), 1);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(fresh.sumText(p), "0");
        EXPECT_EQ(fresh.nameLabelEnabled(p), p == 1);
        for (auto c : game::kAllCategories) {
            const auto& e = fresh.entry(p, c);
            EXPECT_FALSE(e.ticked);
            EXPECT_EQ(e.points, "--");
            EXPECT_EQ(e.boxEnabled, p == 1);
            EXPECT_EQ(e.labelEnabled, p == 1);
        }
    }
    for (int d = 1; d <= 5; ++d) {
        EXPECT_FALSE(fresh.dieVisible(d));
        EXPECT_TRUE(fresh.dieEnabled(d));
    }
    EXPECT_EQ(fresh.nameLabelText(1), "ИГРОК 1");
    EXPECT_EQ(fresh.nameLabelText(2), "ИГРОК 2");
}

TEST_F(GameFlow, NamesDefaultWhenEmptyAndAreTakenAsTyped) {
    EXPECT_EQ(g->playerName(1), "АННА");
    EXPECT_EQ(g->playerName(2), "ИГРОК 2");
    g->confirmNames("  ", "БОРИС");
    EXPECT_EQ(g->playerName(1), "  ");
    EXPECT_EQ(g->nameLabelText(2), "БОРИС");
    EXPECT_EQ(view.take(), (Calls{"prepare 1"})) << "no hand-over when the switch is already at 1";
}

TEST_F(GameFlow, AThrowEvaluatesOnlyTheOpenCategoriesOfThePlayerToMove) {
    throwDice({6, 6, 6, 6, 2});
    EXPECT_EQ(g->entry(1, Category::FourOK).points, "26");
    EXPECT_EQ(g->entry(1, Category::Sixes).points, "24");
    g->setTicked(1, Category::Sixes, true);
    // Player 2 throws: player 1's sheet keeps every text, and his ticked Sixes stays.
    throwDice({1, 2, 3, 4, 5});
    EXPECT_EQ(g->entry(2, Category::BigStraight).points, "30");
    EXPECT_EQ(g->entry(1, Category::Sixes).points, "24");
    for (auto c : game::kAllCategories) {
        if (c != Category::Sixes) {
            EXPECT_EQ(g->entry(1, c).points, "--") << game::caption(c);
        }
    }
    // A second throw rewrites every open label: no offer of the first throw survives.
    g->diceClick(1);
    g->diceClick(2);
    throwDice({5, 5});
    EXPECT_EQ(g->diceOnTable(), (std::array<std::uint8_t, 5>{5, 5, 3, 4, 5}));
    EXPECT_EQ(g->entry(2, Category::BigStraight).points, "--");
    EXPECT_EQ(g->entry(2, Category::Fives).points, "15");
    expectInvariants();
}

TEST_F(GameFlow, CommittingAddsTheLabelAndHandsTheTurnOver) {
    throwDice({3, 5, 3, 5, 3});
    view.take();
    g->setTicked(1, Category::FullHouse, true);
    EXPECT_EQ(g->total(1), 19);
    EXPECT_EQ(g->sumText(1), "19");
    const auto& e = g->entry(1, Category::FullHouse);
    EXPECT_FALSE(e.boxEnabled);
    EXPECT_FALSE(e.labelEnabled);
    EXPECT_EQ(e.points, "19");
    // The hand-over: the other sheet is active, the offers are gone, the table is cleared.
    EXPECT_EQ(g->currentPlayer(), 2);
    EXPECT_EQ(g->moveBar(), 2);
    EXPECT_EQ(g->throwsLeft(), 3);
    EXPECT_TRUE(g->cupEnabled());
    EXPECT_EQ(g->markerPlayer(), 2);
    EXPECT_EQ(g->entry(1, Category::Choice).points, "--");
    for (int d = 1; d <= 5; ++d) {
        EXPECT_FALSE(g->dieVisible(d));
    }
    EXPECT_EQ(view.take(), (Calls{"prepare 2", "MediaPlayer1.play", "announcer"}));
    expectInvariants();
}

TEST_F(GameFlow, TickingADashEntersZeroEvenBeforeAnyThrow) {
    g->setTicked(1, Category::Zorvik, true);
    EXPECT_EQ(g->total(1), 0);
    EXPECT_EQ(g->sumText(1), "0");
    EXPECT_EQ(g->entry(1, Category::Zorvik).points, "--");
    EXPECT_TRUE(g->entry(1, Category::Zorvik).ticked);
    EXPECT_EQ(g->currentPlayer(), 2);
    expectInvariants();
}

TEST_F(GameFlow, TheSwitchRunsTheHandOverOnlyOnARealChangeAndNotWhileResetting) {
    g->setMoveBar(1);
    EXPECT_TRUE(view.take().empty());
    EXPECT_EQ(g->currentPlayer(), 1);
    g->setTicked(1, Category::Aces, false); // same value: no commit
    EXPECT_EQ(g->currentPlayer(), 1);
    EXPECT_EQ(g->moveBar(), 1);
}

TEST_F(GameFlow, SoundsOffSilenceTheEffectsButTheRattleIsStillRewound) {
    g->zvukClick();
    dice->add({1, 2, 3, 4, 5});
    g->beakerClick();
    runAnimation();
    g->diceClick(3);
    g->setTicked(1, Category::Aces, true);
    EXPECT_EQ(view.take(),
              (Calls{"mplayer.rewind", "mplayer.rewind", "mplayer.rewind", "land 1", "pause 250",
                     "land 2", "pause 250", "land 3", "pause 250", "land 4", "pause 250", "land 5",
                     "pause 250", "prepare 2", "announcer"}));
}

struct SpeedCase {
    int step;
    int interval;
    int pause;
};

class ThrowAnimation : public GameFlow, public testing::WithParamInterface<SpeedCase> {};

TEST_P(ThrowAnimation, TwelveThrowerTicksThenSixNovoTicks) {
    const auto [step, interval, pauseMs] = GetParam();
    g->chooseSpeed(step);
    EXPECT_EQ(g->timerInterval(), interval);
    dice->add({2, 2, 4, 4, 4});
    ASSERT_TRUE(g->beakerClick());
    EXPECT_EQ(g->throwsLeft(), 2);
    EXPECT_FALSE(g->markerVisible(3));
    EXPECT_TRUE(g->markerVisible(2));
    EXPECT_FALSE(g->cupEnabled());

    std::vector<int> tops;
    std::vector<int> frames;
    int throwerTicks = 0;
    while (g->throwerRunning()) {
        g->throwerTick();
        ++throwerTicks;
        tops.push_back(g->cupTop());
        frames.push_back(g->cupFrame());
    }
    EXPECT_EQ(throwerTicks, 12);
    EXPECT_EQ(tops, (std::vector<int>{44, 64, 44, 64, 44, 64, 64, 64, 64, 64, 64, 64}));
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 5}));
    Calls expected = {"mplayer.rewind", "mplayer.play",   "mplayer.rewind",
                      "mplayer.play",   "mplayer.rewind", "mplayer.play"};
    for (int d = 1; d <= 5; ++d) {
        expected.push_back("land " + std::to_string(d));
        expected.push_back("putplayer.play");
        if (pauseMs > 0) {
            expected.push_back("pause " + std::to_string(pauseMs));
        }
    }
    EXPECT_EQ(view.take(), expected);
    EXPECT_EQ(g->entry(1, Category::FullHouse).points, "16");

    frames.clear();
    int novoTicks = 0;
    while (g->novoRunning()) {
        g->novoTick();
        ++novoTicks;
        frames.push_back(g->cupFrame());
    }
    EXPECT_EQ(novoTicks, 6);
    EXPECT_EQ(frames, (std::vector<int>{5, 4, 3, 2, 1, 1}));
    EXPECT_EQ(g->frameCounter(), 6);
    EXPECT_EQ(g->cupTop(), Game::kCupRestTop);
    EXPECT_FALSE(g->cupEnabled()) << "only a returned die enables the cup again";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ThrowAnimation,
                         testing::Values(SpeedCase{1, 175, 250}, SpeedCase{10, 55, 25},
                                         SpeedCase{0, 1, 0}));

TEST_F(GameFlow, ThirdThrowDisablesTheDiceAndKeptDiceAreNotThrownAgain) {
    throwDice({1, 1, 1, 1, 1});
    g->diceClick(5);
    EXPECT_TRUE(g->cupEnabled());
    EXPECT_FALSE(g->dieVisible(5));
    view.take();
    throwDice({6});
    EXPECT_EQ(g->diceOnTable(), (std::array<std::uint8_t, 5>{1, 1, 1, 1, 6}));
    const auto calls = view.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "putplayer.play"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pause 250"), 1);
    g->diceClick(4);
    throwDice({2});
    EXPECT_EQ(g->throwsLeft(), 0);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_FALSE(g->markerVisible(m));
    }
    for (int d = 1; d <= 5; ++d) {
        EXPECT_FALSE(g->dieEnabled(d));
    }
    g->diceClick(1); // disabled: nothing happens
    EXPECT_EQ(g->diceOnTable()[0], 1);
    EXPECT_FALSE(g->cupEnabled());
    EXPECT_FALSE(g->beakerClick());
    EXPECT_EQ(g->throwsLeft(), 0);
}

TEST_F(GameFlow, ADieReturnedWhileTheCupShakesIsThrownInTheSameThrow) {
    throwDice({2, 3, 4, 5, 6});
    g->diceClick(1);
    dice->add({6, 6});
    ASSERT_TRUE(g->beakerClick());
    g->throwerTick();
    g->throwerTick();
    g->diceClick(2); // while shaking: back into the cup, and the cup is enabled again...
    EXPECT_TRUE(g->cupEnabled());
    EXPECT_EQ(g->diePosition(2), game::kLandingPoint);
    EXPECT_FALSE(g->beakerClick()) << "...but a second throw cannot start while one animates";
    runAnimation();
    EXPECT_EQ(g->diceOnTable(), (std::array<std::uint8_t, 5>{6, 6, 4, 5, 6}));
    EXPECT_EQ(g->diePosition(2), game::dieHome(2)) << "it lands in its place, not over the cup";
    EXPECT_FALSE(g->cupEnabled()) << "every die is on the table: nothing to throw";
    EXPECT_FALSE(g->beakerClick());
    EXPECT_EQ(g->throwsLeft(), 1);
    expectInvariants();
    g->diceClick(3);
    EXPECT_TRUE(g->beakerClick()) << "a die back in the cup enables it as before";
}

TEST_F(GameFlow, AThrowStillAnimatingNeverLandsForTheNextPlayer) {
    dice->add({1, 2, 3, 4, 5});
    ASSERT_TRUE(g->beakerClick());
    g->throwerTick();
    g->setTicked(1, Category::Choice, true);
    EXPECT_FALSE(g->throwerRunning());
    EXPECT_EQ(g->cupTop(), Game::kCupRestTop);
    EXPECT_EQ(g->cupFrame(), 1);
    g->throwerTick(); // a tick already queued by the timer does nothing
    EXPECT_EQ(g->diceOnTable(), (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(dice->remaining(), 5u);
    EXPECT_EQ(g->throwsLeft(), 3);
    EXPECT_TRUE(g->beakerClick()) << "the next player can throw at once";
    expectInvariants();
}

TEST_F(GameFlow, ATickWhileTheCupRightsItselfLeavesTheCupAtRestForTheNextPlayer) {
    dice->add({1, 2, 3, 4, 5});
    ASSERT_TRUE(g->beakerClick());
    while (g->throwerRunning()) {
        g->throwerTick();
    }
    g->novoTick();
    g->novoTick();
    ASSERT_EQ(g->cupFrame(), 4);
    g->setTicked(1, Category::Choice, true);
    EXPECT_EQ(g->total(1), 15);
    EXPECT_FALSE(g->novoRunning());
    EXPECT_EQ(g->cupFrame(), 1);
    g->novoTick();
    EXPECT_EQ(g->cupFrame(), 1);
    EXPECT_EQ(g->frameCounter(), 6);
    EXPECT_TRUE(g->beakerClick());
}

struct OutcomeCase {
    std::array<std::uint8_t, 5> p1;
    std::array<std::uint8_t, 5> p2;
    game::Outcome outcome;
};

class WholeGame : public GameFlow, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(WholeGame, EndsInExactlyOneEndOfGameDialogWithTheResult) {
    const auto& c = GetParam();
    int dialogs = 0;
    game::Outcome seen{};
    view.onWinnerDialog = [&] {
        ++dialogs;
        seen = g->outcome();
        EXPECT_TRUE(g->gameOver());
        EXPECT_EQ(g->currentPlayer(), 1) << "the last hand-over already ran";
        EXPECT_EQ(g->markerPlayer(), 1);
    };
    playWholeGame(c.p1, c.p2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(view.announcersShown, 23);
    EXPECT_EQ(seen, c.outcome);
    for (int p = 1; p <= 2; ++p) {
        int sum = 0;
        for (auto cat : game::kAllCategories) {
            EXPECT_TRUE(g->entry(p, cat).ticked);
            const auto& text = g->entry(p, cat).points;
            sum += text == "--" ? 0 : std::stoi(text);
        }
        EXPECT_EQ(g->total(p), sum);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, WholeGame,
    testing::Values(OutcomeCase{{6, 6, 6, 6, 6}, {1, 1, 2, 2, 3}, game::Outcome::Player1Wins},
                    OutcomeCase{{1, 2, 2, 3, 3}, {2, 3, 4, 5, 6}, game::Outcome::Player2Wins},
                    OutcomeCase{{1, 3, 4, 5, 6}, {6, 5, 4, 3, 1}, game::Outcome::Draw}));

TEST_F(GameFlow, PlayAgainLeavesExactlyTheStartOfAGame) {
    int dialogs = 0;
    view.onWinnerDialog = [&] {
        ++dialogs;
        view.take();
        g->winnerShown();
        g->playAgainReset();
    };
    playWholeGame({5, 5, 5, 5, 5}, {1, 2, 3, 4, 5});
    ASSERT_EQ(dialogs, 1);
    const auto calls = view.take();
    // Clearing Zorvik1 and Zorvik2 moves the switch twice: two hand-overs, each with its sound.
    EXPECT_EQ(calls, (Calls{"prepare 2", "MediaPlayer1.play", "prepare 1", "MediaPlayer1.play"}));
    EXPECT_FALSE(g->gameOver());
    EXPECT_EQ(g->currentPlayer(), 1);
    EXPECT_EQ(g->moveBar(), 1);
    EXPECT_EQ(g->throwsLeft(), 3);
    EXPECT_EQ(g->markerPlayer(), 1);
    EXPECT_TRUE(g->cupEnabled());
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(g->sumText(p), "0");
        EXPECT_EQ(g->nameLabelEnabled(p), p == 1);
        for (auto c : game::kAllCategories) {
            const auto& e = g->entry(p, c);
            EXPECT_FALSE(e.ticked) << p << game::caption(c);
            EXPECT_EQ(e.points, "--");
            EXPECT_EQ(e.boxEnabled, p == 1) << p << game::caption(c);
            EXPECT_EQ(e.labelEnabled, p == 1) << p << game::caption(c);
        }
    }
    for (int d = 1; d <= 5; ++d) {
        EXPECT_FALSE(g->dieVisible(d));
    }
    // The names dialog then zeroes the totals; play goes on normally.
    g->confirmNames("АННА", "БОРИС");
    expectInvariants();
    throwDice({4, 4, 4, 4, 4});
    g->setTicked(1, Category::Zorvik, true);
    EXPECT_EQ(g->total(1), 50);
    EXPECT_EQ(g->currentPlayer(), 2);
    expectInvariants();
}

TEST_F(GameFlow, RestartDuringPlayerTwosFirstTurnLeavesTheSwitchUntilTheNamesAreConfirmed) {
    throwDice({6, 6, 6, 1, 1});
    g->setTicked(1, Category::FullHouse, true);
    ASSERT_EQ(g->currentPlayer(), 2);
    throwDice({2, 2, 2, 2, 2});
    view.take();

    g->newGameReset();
    EXPECT_TRUE(view.take().empty()) << "no hand-over, no sound, no announcer during the reset";
    EXPECT_EQ(g->moveBar(), 2);
    EXPECT_EQ(g->currentPlayer(), 1);
    EXPECT_FALSE(g->resetting());
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(g->total(p), 0);
        EXPECT_EQ(g->sumText(p), "0");
        for (auto c : game::kAllCategories) {
            EXPECT_EQ(g->entry(p, c).points, "--");
            EXPECT_FALSE(g->entry(p, c).ticked);
            EXPECT_EQ(g->entry(p, c).boxEnabled, p == 1);
        }
    }
    EXPECT_EQ(g->nameLabelText(1), "ИГРОК 1");
    EXPECT_EQ(g->playerName(1), "АННА") << "the names are replaced by the names dialog";

    g->confirmNames("АННА", "БОРИС");
    EXPECT_EQ(g->moveBar(), 1);
    EXPECT_EQ(view.take(), (Calls{"prepare 1"}));
    expectInvariants();

    throwDice({3, 3, 3, 3, 3});
    view.take();
    g->setTicked(1, Category::Zorvik, true);
    EXPECT_EQ(g->currentPlayer(), 2);
    EXPECT_EQ(view.take(), (Calls{"prepare 2", "MediaPlayer1.play", "announcer"}));
    expectInvariants();
}

TEST_F(GameFlow, ARestartStopsAThrowInFlight) {
    dice->add({1, 2, 3, 4, 5});
    ASSERT_TRUE(g->beakerClick());
    for (int i = 0; i < 8; ++i) {
        g->throwerTick();
    }
    g->newGameReset();
    EXPECT_FALSE(g->throwerRunning());
    EXPECT_EQ(g->cupFrame(), 1);
    EXPECT_EQ(g->cupTop(), Game::kCupRestTop);
    EXPECT_EQ(g->throwsLeft(), 3);
    EXPECT_EQ(dice->remaining(), 5u);
    EXPECT_TRUE(g->beakerClick());
}

struct MusicCase {
    const char* name;
    bool musicOn;
    std::function<void(Game&)> event;
    Calls expected;
};

class MusicEvents : public GameFlow, public testing::WithParamInterface<MusicCase> {};

TEST_P(MusicEvents, RequestsFollowTheMusicOption) {
    const auto& c = GetParam();
    if (c.musicOn) {
        g->musonClick();
    }
    view.take();
    c.event(*g);
    EXPECT_EQ(view.take(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MusicEvents,
    testing::Values(
        MusicCase{"WinnerShownOn",
                  true,
                  [](Game& g) { g.winnerShown(); },
                  {"musplayer.stop", "fanfare.rewind", "fanfare.play"}},
        MusicCase{"WinnerShownOff", false, [](Game& g) { g.winnerShown(); }, {}},
        MusicCase{"WinnerClosedOn", true, [](Game& g) { g.winnerClosed(); }, {"fanfare.stop"}},
        MusicCase{"WinnerClosedOff", false, [](Game& g) { g.winnerClosed(); }, {}},
        MusicCase{"NamesShownOff", false, [](Game& g) { g.namesShown(); }, {"musplayer.stop"}},
        MusicCase{"NamesHiddenOn",
                  true,
                  [](Game& g) { g.namesHidden(); },
                  {"musplayer.rewind", "musplayer.play"}},
        MusicCase{"NamesHiddenOff", false, [](Game& g) { g.namesHidden(); }, {}},
        MusicCase{"ConfirmationOn",
                  true,
                  [](Game& g) {
                      g.confirmationShown();
                      g.confirmationClosed();
                  },
                  {"musplayer.togglePause", "musplayer.play"}},
        MusicCase{"ConfirmationOff",
                  false,
                  [](Game& g) {
                      g.confirmationShown();
                      g.confirmationClosed();
                  },
                  {}},
        MusicCase{"MusicOnOffOn",
                  false,
                  [](Game& g) {
                      g.musonClick();
                      g.musonClick();
                      g.musonClick();
                  },
                  {"musplayer.rewind", "musplayer.play", "musplayer.stop", "musplayer.rewind",
                   "musplayer.play"}},
        MusicCase{"SoundsOptionPlaysNothing", true, [](Game& g) { g.zvukClick(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlow, TheMusicLoopRewindsAtTheEndAndReplaysOnlyWhileTicked) {
    g->musicLoopTick();
    EXPECT_TRUE(view.take().empty()) << "a tune not at its end is left alone";
    view.musicEnded = true;
    g->musicLoopTick();
    EXPECT_EQ(view.take(), (Calls{"musplayer.rewind"}));
    g->musonClick();
    view.take();
    g->musicLoopTick();
    EXPECT_EQ(view.take(), (Calls{"musplayer.rewind", "musplayer.play"}));
}

} // namespace
