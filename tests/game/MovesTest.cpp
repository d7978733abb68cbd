#include "ScriptedGame.h"

#include "game/Moves.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using game::Category;
using game::Refusal;

namespace {

constexpr game::DiceMask kAll = 0b11111;

class Moves : public ScriptedGame, public testing::Test {
public:
    using ScriptedGame::click;
    using ScriptedGame::g;
    using ScriptedGame::throwDice;

    // Player 1's first turn, ticked; player 2 to move.
    void firstTurnOver() {
        throwDice({1, 2, 3, 4, 5});
        g->setTicked(1, Category::Choice, true);
    }
};

struct Case {
    const char* state;
    std::function<void(Moves&)> reach;
    std::function<Refusal(const game::Game&)> action;
    Refusal expected;
};

TEST_F(Moves, EachActionIsJudgedAsTheOtherComputerWould) {
    const auto atStart = [](Moves&) {};
    const auto thrownOnce = [](Moves& m) { m.throwDice({6, 6, 2, 3, 1}); };
    const auto dieThreeBack = [](Moves& m) {
        m.throwDice({6, 6, 2, 3, 1});
        m.g->diceClick(3);
    };
    const auto shaking = [](Moves& m) { m.click(); };
    const auto thrownThrice = [](Moves& m) {
        m.throwDice({6, 6, 2, 3, 1});
        m.g->diceClick(5);
        m.throwDice({4});
        m.g->diceClick(4);
        m.throwDice({2});
    };
    const auto secondPlayerThrown = [](Moves& m) {
        m.firstTurnOver();
        m.throwDice({5, 5, 5, 1, 2});
    };
    const auto over = [](Moves& m) {
        for (const auto c : game::kAllCategories) {
            for (int p = 1; p <= 2; ++p) {
                m.throwDice({1, 1, 1, 1, 1});
                m.g->setTicked(p, c, true);
            }
        }
    };
    const auto throwAll = [](const game::Game& g) { return game::checkThrow(g, 1, kAll); };
    const std::vector<Case> cases = {
        {"start", atStart, throwAll, Refusal::none},
        {"start", atStart, [](auto& g) { return game::checkThrow(g, 1, 0b00001); },
         Refusal::otherDice},
        {"start", atStart, [](auto& g) { return game::checkThrow(g, 2, kAll); },
         Refusal::outOfTurn},
        {"start", atStart, [](auto& g) { return game::checkTick(g, 1, Category::Choice); },
         Refusal::tickBeforeThrow},
        {"start", atStart, [](auto& g) { return game::checkReturn(g, 1, 1); },
         Refusal::dieNotOnTable},
        {"thrown once", thrownOnce, throwAll, Refusal::nothingToThrow},
        {"thrown once", thrownOnce, [](auto& g) { return game::checkReturn(g, 1, 3); },
         Refusal::none},
        {"thrown once", thrownOnce, [](auto& g) { return game::checkReturn(g, 1, 6); },
         Refusal::dieNotOnTable},
        {"thrown once", thrownOnce, [](auto& g) { return game::checkTick(g, 1, Category::Sixes); },
         Refusal::none},
        {"thrown once", thrownOnce, [](auto& g) { return game::checkReturn(g, 2, 3); },
         Refusal::outOfTurn},
        {"die 3 back", dieThreeBack, [](auto& g) { return game::checkThrow(g, 1, 0b00100); },
         Refusal::none},
        {"die 3 back", dieThreeBack, throwAll, Refusal::otherDice},
        {"die 3 back", dieThreeBack, [](auto& g) { return game::checkReturn(g, 1, 3); },
         Refusal::dieNotOnTable},
        {"die 3 back", dieThreeBack, [](auto& g) { return game::checkTick(g, 1, Category::Aces); },
         Refusal::none},
        {"shaking", shaking, throwAll, Refusal::cupShaking},
        {"shaking", shaking, [](auto& g) { return game::checkTick(g, 1, Category::Choice); },
         Refusal::cupShaking},
        {"thrown thrice", thrownThrice, [](auto& g) { return game::checkThrow(g, 1, 0); },
         Refusal::fourthThrow},
        {"thrown thrice", thrownThrice, [](auto& g) { return game::checkReturn(g, 1, 2); },
         Refusal::diceLocked},
        {"thrown thrice", thrownThrice,
         [](auto& g) { return game::checkTick(g, 1, Category::Deuces); }, Refusal::none},
        {"player 2 thrown", secondPlayerThrown,
         [](auto& g) { return game::checkTick(g, 2, Category::Choice); }, Refusal::none},
        {"player 2 thrown", secondPlayerThrown,
         [](auto& g) { return game::checkTick(g, 1, Category::Aces); }, Refusal::outOfTurn},
        {"game over", over, throwAll, Refusal::gameOver},
        {"game over", over, [](auto& g) { return game::checkTick(g, 2, Category::Aces); },
         Refusal::gameOver},
    };
    for (const Case& c : cases) {
        newGame();
        c.reach(*this);
        EXPECT_EQ(c.action(*g), c.expected) << "in state: " << c.state;
    }
}

TEST_F(Moves, ATickedCategoryIsClosedInTheNextTurns) {
    firstTurnOver();
    throwDice({2, 2, 2, 3, 3});
    g->setTicked(2, Category::FullHouse, true);
    throwDice({1, 1, 1, 1, 1});
    EXPECT_EQ(game::checkTick(*g, 1, Category::Choice), Refusal::closedCategory);
    EXPECT_EQ(game::checkTick(*g, 1, Category::Zorvik), Refusal::none);
}

TEST_F(Moves, TheStateImageTellsApartWhatTheComputersMustAgreeOn) {
    const auto play = [this](std::uint8_t lastFace, Category tick, const char* name2) {
        view.calls.clear();
        auto source = std::make_unique<game::ScriptedDice>();
        dice = source.get();
        g = std::make_unique<game::Game>(view, std::move(source));
        g->formCreate();
        g->formShow();
        g->confirmNames("АННА", name2);
        g->chooseSpeed(0);
        throwDice({3, 3, 4, 4, lastFace});
        g->setTicked(1, tick, true);
        return game::stateImage(*g);
    };
    const std::string same = play(4, Category::FullHouse, "БОРИС");
    EXPECT_EQ(play(4, Category::FullHouse, "БОРИС"), same);
    EXPECT_NE(play(3, Category::FullHouse, "БОРИС"), same) << "another score";
    EXPECT_NE(play(4, Category::Choice, "БОРИС"), same) << "another category";
    EXPECT_NE(play(4, Category::FullHouse, "ВЕРА"), same) << "another name";
}

// Faces that come when the test says so, as the other computer's share of a throw does.
class LateDice final : public game::DieSource {
public:
    std::uint8_t face() override { return 6; }
    bool ready() const override { return arrived; }
    std::uint8_t shownFace() override { return 2; }
    bool arrived = false;
};

TEST_F(Moves, TheCupWaitsOnItsLastFrameUntilTheFacesArrive) {
    auto late = std::make_unique<LateDice>();
    LateDice* source = late.get();
    g->replaceDice(std::move(late));
    click();
    for (int i = 0; i < 50; ++i) {
        g->throwerTick();
    }
    EXPECT_TRUE(g->throwerRunning());
    EXPECT_EQ(g->cupFrame(), 5);
    EXPECT_EQ(g->diceOnTable(), (game::Dice{0, 0, 0, 0, 0}));
    EXPECT_EQ(g->randomFace(), 2) << "a shown face takes nothing from the throw";

    source->arrived = true;
    g->throwerTick();
    EXPECT_FALSE(g->throwerRunning());
    EXPECT_EQ(g->diceOnTable(), (game::Dice{6, 6, 6, 6, 6}));
}

} // namespace

namespace {

// Says yes or no to every action, and writes down what it is asked and told.
class RecordingGate final : public game::MoveGate {
public:
    bool allows(const game::Game&, const game::Move& move) override {
        log.push_back("asks " + describe(move));
        return open;
    }
    void made(const game::Game& g, const game::Move& move) override {
        log.push_back("made " + describe(move) + " by " + std::to_string(g.currentPlayer()));
    }
    static std::string describe(const game::Move& m) {
        switch (m.kind) {
        case game::Move::Kind::throwDice:
            return "throw " + std::to_string(m.dice);
        case game::Move::Kind::returnDie:
            return "return " + std::to_string(m.die);
        case game::Move::Kind::tick:
            return "tick " + std::to_string(game::index(m.category)) + " of " +
                   std::to_string(m.player);
        }
        return {};
    }
    bool open = true;
    std::vector<std::string> log;
};

TEST_F(Moves, AGateHearsEachActionAndATickBeforeItsHandOver) {
    RecordingGate gate;
    g->setGate(1, &gate);
    g->setGate(2, &gate);
    throwDice({6, 6, 2, 3, 1});
    g->diceClick(3);
    throwDice({6});
    view.calls.clear();
    g->setTicked(1, Category::Sixes, true);
    EXPECT_EQ(gate.log,
              (std::vector<std::string>{"asks throw 31", "made throw 31 by 1", "asks return 3",
                                        "made return 3 by 1", "asks throw 4", "made throw 4 by 1",
                                        "asks tick 6 of 1", "made tick 6 of 1 by 1"}));
    EXPECT_EQ(g->currentPlayer(), 2) << "the hand-over ran after the gate was told";

    gate.log.clear();
    g->newGameReset();
    EXPECT_TRUE(gate.log.empty()) << "a reset's clearing of boxes is no player's action";
}

TEST_F(Moves, AClosedGateLeavesEveryClickIgnored) {
    RecordingGate gate;
    throwDice({6, 6, 2, 3, 1});
    g->setGate(1, &gate);
    gate.open = false;
    const std::string before = game::stateImage(*g);
    g->diceClick(2);
    g->setTicked(1, Category::Choice, true);
    EXPECT_EQ(game::stateImage(*g), before);
    EXPECT_FALSE(g->entry(1, Category::Choice).ticked);

    gate.open = true;
    g->diceClick(2);
    gate.open = false;
    EXPECT_FALSE(g->beakerClick());
    EXPECT_FALSE(g->throwerRunning());
    EXPECT_EQ(g->throwsLeft(), 2);
}

// Each player has a gate of his own: two seats that each stand before their player do not take
// each other's place, and each hears only its own player's actions.
TEST_F(Moves, EachPlayersGateHearsOnlyItsPlayer) {
    RecordingGate first;
    RecordingGate second;
    g->setGate(1, &first);
    g->setGate(2, &second);
    throwDice({6, 6, 2, 3, 1});
    g->setTicked(1, Category::Sixes, true);
    second.open = false;
    EXPECT_FALSE(g->beakerClick()) << "player 2's gate holds player 2";
    second.open = true;
    throwDice({5, 5, 5, 5, 5});
    EXPECT_EQ(first.log, (std::vector<std::string>{"asks throw 31", "made throw 31 by 1",
                                                   "asks tick 6 of 1", "made tick 6 of 1 by 1"}));
    EXPECT_EQ(second.log,
              (std::vector<std::string>{"asks throw 31", "asks throw 31", "made throw 31 by 2"}));
}

} // namespace
