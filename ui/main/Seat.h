#pragma once

// A seat at the table that is not played from this keyboard: the computer's, or a player's on
// another computer. It acts through the table's own handlers; while it has the turn, the person
// here may not.
class Seat {
public:
    virtual bool turn() const = 0;

protected:
    ~Seat() = default;
};
