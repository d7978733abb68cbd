#pragma once

#include "Category.h"
#include "DieSource.h"
#include "GameRecord.h"
#include "Slide.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

class MoveGate;

// The five sound players of the program.
enum class Sound : std::uint8_t {
    mplayer,      // the cup's rattle, also a die dropping back into the cup
    putplayer,    // a die landing on the table
    musplayer,    // the background tune
    MediaPlayer1, // the turn hand-over
    fanfare,      // the end-of-game fanfare (the end-of-game dialog's own player)
};

enum class SoundOp : std::uint8_t { play, stop, rewind, togglePause };

enum class Outcome : std::uint8_t { Player1Wins, Player2Wins, Draw };

// What the rules ask of the windows that is not state. The windows implement it; the tests
// implement it with a recording fake. Every call is synchronous.
class View {
public:
    virtual ~View() = default;
    virtual void sound(Sound player, SoundOp op) = 0;
    // Whether the tune has played to its end (its position equals its length).
    virtual bool musicAtEnd() = 0;
    // A die has just landed: show it at once, before the next one is drawn.
    virtual void dieLanded(int die) = 0;
    // Block the user-interface thread for this long (the pause between landing dice).
    virtual void pause(int milliseconds) = 0;
    // A returning die has moved one step: repaint it at once.
    virtual void dieMoved(int die) = 0;
    // Put the player's name, in his colour, centred on the turn announcer; do not show it.
    virtual void prepareAnnouncer(int player) = 0;
    // Show the turn announcer without waiting; it keeps the main window disabled until "OK".
    virtual void showAnnouncer() = 0;
    // Run the end-of-game dialog modally; its "&Еще раз" calls playAgainReset() from inside.
    virtual void runWinnerDialog() = 0;
};

// One category of one player's sheet, as the sheet's controls show it.
struct SheetEntry {
    bool ticked = false;
    bool boxEnabled = true;
    std::string points = kNoPoints;
    bool labelEnabled = true;
};

// The whole state of a game in progress, and the rules that change it. Players, dice, categories
// and markers are numbered from 1 in the interface, as on the table.
class Game {
public:
    explicit Game(View& view, std::unique_ptr<DieSource> dice = std::make_unique<RandomDice>());

    // The main window's creation and its first showing.
    void formCreate();
    void formShow();

    // ---- state ----
    int currentPlayer() const { return currentPlayer_; }
    int throwsLeft() const { return throwsLeft_; }
    const Dice& diceOnTable() const { return diceOnTable_; }
    std::int32_t total(int player) const { return totals_[slot(player)]; }
    const std::string& playerName(int player) const { return playerNames_[slot(player)]; }
    bool gameOver() const { return gameOver_; }
    bool resetting() const { return resetting_; }
    bool startupSplash() const { return startupSplash_; }
    void setStartupSplash(bool on) { startupSplash_ = on; }
    int animationStep() const { return animationStep_; }
    int frameCounter() const { return frameCounter_; }
    // Player 2 is the computer: chosen in the names dialog for the whole game.
    bool computerPlays() const { return computerPlays_; }
    void setComputerPlays(bool on) { computerPlays_ = on; }

    const SheetEntry& entry(int player, Category c) const;
    bool nameLabelEnabled(int player) const { return nameLabelEnabled_[slot(player)]; }
    const std::string& nameLabelText(int player) const { return nameLabelText_[slot(player)]; }
    const std::string& sumText(int player) const { return sumText_[slot(player)]; }

    // The die images: visible exactly while the die lies on the table.
    bool dieVisible(int die) const { return diceOnTable_[dieSlot(die)] != 0; }
    bool dieEnabled(int die) const { return dieEnabled_[dieSlot(die)]; }
    Point diePosition(int die) const { return diePosition_[dieSlot(die)]; }

    // The cup: its frame (1 for Bk1 up to 5 for Bk5) and its top while it shakes.
    bool cupEnabled() const { return cupEnabled_; }
    int cupFrame() const { return cupFrame_; }
    int cupTop() const { return cupTop_; }
    static constexpr int kCupRestTop = 64;

    // The throws-left markers: marker m is shown while m <= throwsLeft, in the current colour.
    bool markerVisible(int marker) const { return marker <= throwsLeft_; }
    int markerPlayer() const { return markersShown_ ? currentPlayer_ : 0; }

    // The animation timers: whether each should be running, and their interval.
    bool throwerRunning() const { return throwerRunning_; }
    bool novoRunning() const { return novoRunning_; }
    int timerInterval() const;

    // The menu options.
    bool zvuk() const { return zvuk_; }
    bool muson() const { return muson_; }

    // ---- the switch and the boxes: setters that run the rules on a real change ----
    int moveBar() const { return moveBar_; }
    void setMoveBar(int position);
    void setTicked(int player, Category c, bool ticked);

    // ---- operations ----
    // The cup was clicked. Returns false when the click is ignored (cup disabled, or a throw
    // still animating).
    bool beakerClick();
    void throwerTick();
    void novoTick();
    // Die n was clicked: it slides into the cup. Ignored unless it lies on the table, enabled.
    void diceClick(int die);
    // Animation speed: 1 normal, 10 fast, 0 none.
    void chooseSpeed(int step);

    // "Играть !" in the names dialog, with the texts of the two name fields.
    void confirmNames(const std::string& name1, const std::string& name2);
    // "&Да" in the restart confirmation: the sheet, dice and turn back to the start of a game.
    void newGameReset();
    // "&Еще раз" in the end-of-game dialog.
    void playAgainReset();
    Outcome outcome() const;

    // The turns of this game so far.
    const GameRecord& record() const { return record_; }
    // The game to review: this one once it has a finished turn, otherwise the one before it
    // (kept from "&Еще раз" on; a restart drops it). Empty when there is none.
    const GameRecord& reviewedRecord() const;

    // A face for the confirmation dialogs' die, from the same generator as the throws.
    std::uint8_t randomFace() { return dice_->shownFace(); }
    // Asked before each action of `player` (1 or 2) and told after it; none by default. One gate
    // per player, so that seats of both sides may each stand between their player and the model.
    // The gate must outlive its use.
    void setGate(int player, MoveGate* gate) {
        gates_.at(static_cast<std::size_t>(player - 1)) = gate;
    }
    MoveGate* gate(int player) const { return gates_.at(static_cast<std::size_t>(player - 1)); }

    // Puts another die source in place (a network game's) and returns the one it replaces.
    std::unique_ptr<DieSource> replaceDice(std::unique_ptr<DieSource> dice);

    // ---- sounds tied to menu items and dialogs ----
    void zvukClick();
    void musonClick();
    void musicLoopTick();
    void winnerShown();
    void winnerClosed();
    void namesShown();
    void namesHidden();
    // The exit confirmation of the main window and the restart confirmation pause the tune
    // while they are open.
    void confirmationShown();
    void confirmationClosed();

private:
    static std::size_t slot(int player) { return static_cast<std::size_t>(player - 1); }
    static std::size_t dieSlot(int die) { return static_cast<std::size_t>(die - 1); }
    SheetEntry& mutableEntry(int player, Category c);

    void commit(int player, Category c);
    void moveBarChange();
    void chpecksClick();
    void land();
    void putCupAtRest();
    void effect(Sound player, SoundOp op);
    void music(SoundOp op);

    View& view_;
    std::unique_ptr<DieSource> dice_;
    std::array<MoveGate*, kPlayerCount> gates_{};

    int currentPlayer_ = 1;
    int throwsLeft_ = kThrowsPerTurn;
    Dice diceOnTable_{};
    std::array<std::int32_t, kPlayerCount> totals_{};
    std::array<std::string, kPlayerCount> playerNames_;
    bool gameOver_ = false;
    bool resetting_ = false;
    bool startupSplash_ = true;
    int animationStep_ = 1;
    int frameCounter_ = 0;
    bool computerPlays_ = false;

    std::array<std::array<SheetEntry, kCategoryCount>, kPlayerCount> sheets_{};
    std::array<bool, kPlayerCount> nameLabelEnabled_{true, false};
    std::array<std::string, kPlayerCount> nameLabelText_{"ИГРОК 1", "ИГРОК 2"};
    std::array<std::string, kPlayerCount> sumText_{"0", "0"};

    std::array<bool, kDiceCount> dieEnabled_{true, true, true, true, true};
    std::array<Point, kDiceCount> diePosition_{dieHome(1), dieHome(2), dieHome(3), dieHome(4),
                                               dieHome(5)};
    bool cupEnabled_ = true;
    int cupFrame_ = 1;
    int cupTop_ = kCupRestTop;
    bool markersShown_ = false;
    bool throwerRunning_ = false;
    bool novoRunning_ = false;

    int moveBar_ = 1;
    bool zvuk_ = true;
    bool muson_ = true; // ticked in the window's definition; creation unticks it

    GameRecord record_;
    GameRecord lastRecord_;
};

// The categories of `player`'s sheet that are still open.
CategorySet openCategories(const Game& g, int player);

// `player`'s open categories and total.
Side sideOf(const Game& g, int player);

// What the labels of `player`'s open categories offer now, in points; they still tell it once
// dice have gone back into the cup.
Offers labelOffers(const Game& g, int player);

} // namespace game
