#include "Game.h"

#include "Moves.h"
#include "Scoring.h"

#include <stdexcept>

namespace game {

namespace {

// What the name labels show until names are confirmed.
const std::array<std::string, kPlayerCount> kDefaultNames{"ИГРОК 1", "ИГРОК 2"};

constexpr int other(int player) {
    return player == 1 ? 2 : 1;
}

void checkPlayer(int player) {
    if (player != 1 && player != 2) {
        throw std::out_of_range("player must be 1 or 2");
    }
}

} // namespace

Game::Game(View& view, std::unique_ptr<DieSource> dice) : view_(view), dice_(std::move(dice)) {
    if (!dice_) {
        throw std::invalid_argument("a game needs a die source");
    }
}

std::unique_ptr<DieSource> Game::replaceDice(std::unique_ptr<DieSource> dice) {
    if (!dice) {
        throw std::invalid_argument("a game needs a die source");
    }
    dice_.swap(dice);
    return dice;
}

void Game::formCreate() {
    resetting_ = false;
    gameOver_ = false;
    diceOnTable_ = {};
    totals_ = {};
    currentPlayer_ = 1;
    throwsLeft_ = kThrowsPerTurn;
    animationStep_ = 1;
    startupSplash_ = true;
    musonClick();
}

void Game::formShow() {
    markersShown_ = true;
    for (auto c : kAllCategories) {
        mutableEntry(2, c).boxEnabled = false;
        mutableEntry(2, c).labelEnabled = false;
    }
}

const SheetEntry& Game::entry(int player, Category c) const {
    checkPlayer(player);
    return sheets_[slot(player)][static_cast<std::size_t>(index(c))];
}

SheetEntry& Game::mutableEntry(int player, Category c) {
    checkPlayer(player);
    return sheets_[slot(player)][static_cast<std::size_t>(index(c))];
}

int Game::timerInterval() const {
    switch (animationStep_) {
    case 10:
        return 55;
    case 0:
        return 1;
    default:
        return 175;
    }
}

void Game::setMoveBar(int position) {
    if (position < 1 || position > 2) {
        throw std::out_of_range("the turn switch has positions 1 and 2");
    }
    if (position == moveBar_) {
        return;
    }
    moveBar_ = position;
    moveBarChange();
}

void Game::setTicked(int player, Category c, bool ticked) {
    auto& e = mutableEntry(player, c);
    if (e.ticked == ticked) {
        return;
    }
    const Move move{.kind = Move::Kind::tick, .player = player, .category = c};
    MoveGate* gate = this->gate(player);
    if (ticked && gate != nullptr && !gate->allows(*this, move)) {
        return;
    }
    e.ticked = ticked;
    if (ticked) {
        record_.setNames(playerNames_);
        record_.ticked(player, c, pointsOfText(e.points));
        if (gate != nullptr) {
            gate->made(*this, move);
        }
    }
    // Clearing a ticked box runs the commit as well; the resets rely on that.
    commit(player, c);
}

void Game::commit(int player, Category c) {
    auto& e = mutableEntry(player, c);
    totals_[slot(player)] += pointsOfText(e.points);
    e.boxEnabled = false;
    e.labelEnabled = false;
    sumText_[slot(player)] = std::to_string(totals_[slot(player)]);
    setMoveBar(other(player));
}

void Game::moveBarChange() {
    if (resetting_) {
        return;
    }
    for (int p = 1; p <= 2; ++p) {
        nameLabelEnabled_[slot(p)] = !nameLabelEnabled_[slot(p)];
        for (auto c : kAllCategories) {
            auto& e = mutableEntry(p, c);
            if (!e.ticked) {
                e.boxEnabled = !e.boxEnabled;
                e.points = kNoPoints;
                e.labelEnabled = !e.labelEnabled;
            }
        }
    }
    dieEnabled_.fill(true);
    diceOnTable_ = {};
    // A throw still animating must not land for the next player.
    putCupAtRest();
    cupEnabled_ = true;
    throwsLeft_ = kThrowsPerTurn;
    currentPlayer_ = other(currentPlayer_);
    markersShown_ = true;
    view_.prepareAnnouncer(currentPlayer_);
    effect(Sound::MediaPlayer1, SoundOp::play);
    chpecksClick();
}

void Game::chpecksClick() {
    if (gameOver_) {
        // Repair branch: the play-again reset clears the boxes in sheet order, and the two
        // hand-overs it causes would otherwise leave Zorvik on the wrong sheet.
        mutableEntry(1, Category::Zorvik).boxEnabled = true;
        mutableEntry(1, Category::Zorvik).labelEnabled = true;
        mutableEntry(2, Category::Zorvik).boxEnabled = false;
        mutableEntry(2, Category::Zorvik).labelEnabled = false;
        sumText_ = {"0", "0"};
        return;
    }
    int ticked = 0;
    for (auto c : kAllCategories) {
        ticked += entry(2, c).ticked ? 1 : 0;
    }
    if (ticked == kCategoryCount) {
        gameOver_ = true;
    }
    if (gameOver_) {
        view_.runWinnerDialog();
    } else {
        view_.showAnnouncer();
    }
}

void Game::putCupAtRest() {
    throwerRunning_ = false;
    novoRunning_ = false;
    frameCounter_ = 6;
    cupFrame_ = 1;
    cupTop_ = kCupRestTop;
}

bool Game::beakerClick() {
    if (!cupEnabled_ || throwerRunning_ || novoRunning_) {
        return false;
    }
    const Move move{
        .kind = Move::Kind::throwDice, .player = currentPlayer_, .dice = diceInCup(*this)};
    MoveGate* gate = this->gate(currentPlayer_);
    if (gate != nullptr && !gate->allows(*this, move)) {
        return false;
    }
    frameCounter_ = 1;
    for (int d = 1; d <= kDiceCount; ++d) {
        diePosition_[dieSlot(d)] = dieHome(d);
    }
    cupEnabled_ = false;
    if (throwsLeft_ >= 1) {
        --throwsLeft_;
    }
    if (throwsLeft_ == 0) {
        dieEnabled_.fill(false);
    }
    throwerRunning_ = true;
    if (gate != nullptr) {
        gate->made(*this, move);
    }
    return true;
}

void Game::throwerTick() {
    if (!throwerRunning_) {
        return;
    }
    const int fc = frameCounter_;
    if (fc >= 12) {
        if (dice_->ready()) {
            land();
        }
        return;
    }
    if (fc == 1 || fc == 3 || fc == 5) {
        cupTop_ -= 20;
    } else if (fc == 2 || fc == 4 || fc == 6) {
        cupTop_ += 20;
        view_.sound(Sound::mplayer, SoundOp::rewind);
        effect(Sound::mplayer, SoundOp::play);
    } else {
        cupFrame_ = fc - 6;
    }
    frameCounter_ = fc + 1;
}

void Game::land() {
    throwerRunning_ = false;
    for (int d = 1; d <= kDiceCount; ++d) {
        if (diceOnTable_[dieSlot(d)] != 0) {
            continue;
        }
        const auto face = dice_->face();
        if (face < 1 || face > 6) {
            throw std::out_of_range("a die face must be 1 to 6");
        }
        diceOnTable_[dieSlot(d)] = face;
        // A die sent back while the cup shook still stands where its slide ended.
        diePosition_[dieSlot(d)] = dieHome(d);
        view_.dieLanded(d);
        effect(Sound::putplayer, SoundOp::play);
        if (animationStep_ != 0) {
            view_.pause(250 / animationStep_);
        }
    }
    const auto counts = countFaces(diceOnTable_);
    for (auto c : kAllCategories) {
        auto& e = mutableEntry(currentPlayer_, c);
        if (!e.ticked) {
            e.points = pointsText(c, counts);
        }
    }
    record_.setNames(playerNames_);
    record_.thrown(currentPlayer_, diceOnTable_);
    // Every die is on the table now; a click during the shake enabled the cup for nothing.
    cupEnabled_ = false;
    novoRunning_ = true;
}

void Game::novoTick() {
    if (!novoRunning_) {
        return;
    }
    --frameCounter_;
    if (frameCounter_ == 6) {
        novoRunning_ = false;
    } else if (frameCounter_ >= 7) {
        cupFrame_ = frameCounter_ - 6;
    }
}

void Game::diceClick(int die) {
    if (die < 1 || die > kDiceCount) {
        throw std::out_of_range("dice are numbered 1 to 5");
    }
    if (!dieVisible(die) || !dieEnabled(die)) {
        return;
    }
    const Move move{.kind = Move::Kind::returnDie, .player = currentPlayer_, .die = die};
    MoveGate* gate = this->gate(currentPlayer_);
    if (gate != nullptr && !gate->allows(*this, move)) {
        return;
    }
    for (const auto& p :
         slidePath(diePosition_[dieSlot(die)], static_cast<std::uint8_t>(animationStep_))) {
        diePosition_[dieSlot(die)] = p;
        view_.dieMoved(die);
    }
    diceOnTable_[dieSlot(die)] = 0;
    record_.returned(die);
    effect(Sound::mplayer, SoundOp::play);
    cupEnabled_ = true;
    if (gate != nullptr) {
        gate->made(*this, move);
    }
}

void Game::chooseSpeed(int step) {
    if (step != 0 && step != 1 && step != 10) {
        throw std::out_of_range("the animation step is 0, 1 or 10");
    }
    animationStep_ = step;
}

void Game::confirmNames(const std::string& name1, const std::string& name2) {
    playerNames_[0] = "ИГРОК 1";
    totals_ = {};
    throwsLeft_ = kThrowsPerTurn;
    playerNames_[1] = "ИГРОК 2";
    if (!name1.empty()) {
        playerNames_[0] = name1;
    }
    if (!name2.empty()) {
        playerNames_[1] = name2;
    }
    nameLabelText_ = playerNames_;
    view_.prepareAnnouncer(1);
    resetting_ = true;
    setMoveBar(1);
    resetting_ = false;
}

void Game::newGameReset() {
    // The next game's players are chosen afresh: by the names dialog, or by a network game.
    computerPlays_ = false;
    record_.clear();
    lastRecord_.clear();
    resetting_ = true;
    setMoveBar(1);
    for (int p = 1; p <= 2; ++p) {
        for (auto c : kAllCategories) {
            setTicked(p, c, false);
            auto& e = mutableEntry(p, c);
            e.points = kNoPoints;
            e.boxEnabled = p == 1;
            e.labelEnabled = p == 1;
        }
    }
    dieEnabled_.fill(true);
    diceOnTable_ = {};
    // A throw still animating must not land in the new game.
    putCupAtRest();
    cupEnabled_ = true;
    throwsLeft_ = kThrowsPerTurn;
    markersShown_ = true;
    // Whole copies: GCC 12 at -O3 falsely warns of overlap when literals are assigned here.
    nameLabelText_ = kDefaultNames;
    nameLabelEnabled_ = {true, false};
    resetting_ = false;
    totals_ = {};
    sumText_.fill("0");
    currentPlayer_ = 1;
}

void Game::playAgainReset() {
    lastRecord_ = record_;
    record_.clear();
    for (int p = 1; p <= 2; ++p) {
        for (auto c : kAllCategories) {
            setTicked(p, c, false);
        }
    }
    for (int p = 1; p <= 2; ++p) {
        for (auto c : kAllCategories) {
            mutableEntry(p, c).points = kNoPoints;
        }
    }
    sumText_ = {"0", "0"};
    gameOver_ = false;
}

const GameRecord& Game::reviewedRecord() const {
    return record_.finishedTurns() > 0 ? record_ : lastRecord_;
}

Outcome Game::outcome() const {
    if (totals_[0] > totals_[1]) {
        return Outcome::Player1Wins;
    }
    if (totals_[1] > totals_[0]) {
        return Outcome::Player2Wins;
    }
    return Outcome::Draw;
}

void Game::effect(Sound player, SoundOp op) {
    if (zvuk_) {
        view_.sound(player, op);
    }
}

void Game::music(SoundOp op) {
    if (muson_) {
        view_.sound(Sound::musplayer, op);
    }
}

void Game::zvukClick() {
    zvuk_ = !zvuk_;
}

void Game::musonClick() {
    muson_ = !muson_;
    if (muson_) {
        view_.sound(Sound::musplayer, SoundOp::rewind);
        view_.sound(Sound::musplayer, SoundOp::play);
    } else {
        view_.sound(Sound::musplayer, SoundOp::stop);
    }
}

void Game::musicLoopTick() {
    if (view_.musicAtEnd()) {
        view_.sound(Sound::musplayer, SoundOp::rewind);
        music(SoundOp::play);
    }
}

void Game::winnerShown() {
    if (muson_) {
        view_.sound(Sound::musplayer, SoundOp::stop);
        view_.sound(Sound::fanfare, SoundOp::rewind);
        view_.sound(Sound::fanfare, SoundOp::play);
    }
}

void Game::winnerClosed() {
    if (muson_) {
        view_.sound(Sound::fanfare, SoundOp::stop);
    }
}

void Game::namesShown() {
    view_.sound(Sound::musplayer, SoundOp::stop);
}

void Game::namesHidden() {
    music(SoundOp::rewind);
    music(SoundOp::play);
}

void Game::confirmationShown() {
    music(SoundOp::togglePause);
}

void Game::confirmationClosed() {
    music(SoundOp::play);
}

CategorySet openCategories(const Game& g, int player) {
    CategorySet open;
    for (auto c : kAllCategories) {
        open[static_cast<std::size_t>(index(c))] = !g.entry(player, c).ticked;
    }
    return open;
}

Side sideOf(const Game& g, int player) {
    return {openCategories(g, player), g.total(player)};
}

Offers labelOffers(const Game& g, int player) {
    Offers offers{};
    for (auto c : kAllCategories) {
        offers[static_cast<std::size_t>(index(c))] = pointsOfText(g.entry(player, c).points);
    }
    return offers;
}

} // namespace game
