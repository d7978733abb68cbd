#pragma once

class QString;
class QWidget;

namespace game {
struct Move;
}

// A seat at the table that is not played from this keyboard: the computer's, a player's on another
// computer, or whatever comes next. It plays one side, acts only through the table (never on the
// model), and while it has the turn the person here may not act. The table holds its seats in one
// list and tells each what it needs to hear; a seat overrides only what concerns it.
class Seat {
public:
    // What a seat may ask of the table it sits at.
    class Table {
    public:
        // Plays an action of the seat's player through the handlers a click reaches: the same
        // animation, sounds and record. `told` goes to a screen reader first, unless empty.
        virtual void perform(const game::Move& move, const QString& told) = 0;
        // The one answer: nothing animates, the table takes input, and no window or menu is over
        // it. Each time it becomes true the seats hear settled().
        virtual bool atRest() const = 0;
        // Copies the model onto the widgets, for a seat that has changed the game (a new one).
        virtual void mirror() = 0;
        // Shows the turn announcer, unless the turn is a seat's.
        virtual void showAnnouncer() = 0;
        // Tells a screen reader, without a change of focus.
        virtual void say(const QString& text) = 0;
        // The status bar's own text, shown whenever no hint is; empty for the window's own.
        virtual void setStatusText(const QString& text) = 0;
        // The hint's text gives way to the status bar's own.
        virtual void clearAdvice() = 0;
        // The window over which a seat shows its own windows.
        virtual QWidget& tableWindow() = 0;

    protected:
        ~Table() = default;
    };

    virtual ~Seat() = default;

    // The player this seat plays, 1 or 2; 0 while it plays none.
    virtual int side() const = 0;
    // The seat has the turn: the person here may not act.
    virtual bool turn() const = 0;

    // The table has mirrored the model: whose turn it is, or the game, may have changed.
    virtual void turnChanged() {}
    // The table has come to rest (Table::atRest()): a seat acts from here.
    virtual void settled() {}
    // An option of the table (the speed) has changed.
    virtual void optionsChanged() {}
    // "&Новая" after its question. True when the seat takes it over, and the table does nothing.
    virtual bool newGameAsked() { return false; }
    // The game is over; the end-of-game dialog is about to open.
    virtual void gameOver() {}
};
