#pragma once

#include "net/Fault.h"

#include <QString>

#include <cstdint>

// What the person here reads of a network game: the faults, why a game ended, how the connection
// stands. The network layer speaks in fault codes; the words are the window layer's.
namespace nettext {

// The sentence of a fault; empty for None and for numbers that name no fault.
QString faultText(net::Fault fault);

// Why the game ended, as the player here reads it. A fault found here is the other side's; one
// the other side reports is about what it received from us.
QString endText(net::Fault fault, bool byPeer);

// While both sides introduce themselves: "Соединено, знакомимся…".
QString meeting();
// The status bar during a pause; the host waits, the guest connects again.
QString pausedStatus(bool host);
// The status bar of a live network game against `peer`: "Связь с ИМЯ — ваш ход"; after a
// return, until the turn changes, "Связь с ИМЯ восстановлена — …".
enum class GameState : std::uint8_t { ours, theirs, waitingAnswer, over };
QString connectedStatus(const QString& peer, GameState state, bool restored);
// The other side's question (a new game, or another one after the end) and its "no".
QString asked(bool newGame, const QString& peer);
QString declined(bool newGame, const QString& peer);

} // namespace nettext
