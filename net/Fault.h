#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace net {

// Why a connection was refused or a game over the network ended. The numbers travel in the
// `fault` message, so they never change. The game's own layer adds its faults from 64 on, each
// with its text in faultText (the test build fails on a fault without one).
enum class Fault : quint8 {
    None = 0,

    // Admission
    WrongCode = 1,
    Busy = 2,
    TooManyAttempts = 3,
    OtherVersion = 4,
    NotOurGame = 5,
    HostUnproven = 6,
    HandshakeTimeout = 7,
    Closed = 8,

    // Connecting and listening
    HostNotFound = 9,
    ConnectionRefused = 10,
    NoAnswer = 11,
    PortInUse = 12,
    NetworkError = 13,

    // After admission
    Oversized = 14,
    Altered = 15,
    Replayed = 16,
    BadAck = 17,
    Malformed = 18,
    UnknownType = 19,
    Lost = 20,
    Flood = 21,
    Unacknowledged = 22,
    Left = 23,

    // The fair dice
    DiceOutOfOrder = 24,
    CommitmentReplayed = 25,
    RevealMismatch = 26,
    NoReveal = 27,

    // Resuming after the connection dropped
    ResumeUnproven = 28,
    GameClosed = 29,
    Abandoned = 30,

    // The game's own: an action of the other side against the rules, or a state that differs
    OutOfTurn = 64,
    MoveAfterEnd = 65,
    CupShaking = 66,
    FourthThrow = 67,
    NothingToThrow = 68,
    OtherDice = 69,
    TickBeforeThrow = 70,
    ClosedCategory = 71,
    DieNotOnTable = 72,
    DiceLocked = 73,
    DigestMismatch = 74,
    QuestionOutOfPlace = 75,
    QuestionPending = 76,
    DigestMissing = 77,
};

// The sentence a person reads, in Russian; empty for None and for numbers that name no fault.
QString faultText(Fault fault);

// The fault a received number names; nullopt for None and for numbers that name none.
std::optional<Fault> faultFromWire(quint8 value);

// A value or the fault that stopped it.
template <class T> using Checked = std::variant<T, Fault>;

} // namespace net
