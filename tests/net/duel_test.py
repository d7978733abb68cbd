#!/usr/bin/python3
# Two real instances of the program on one X server under openbox, in a network namespace of
# their own, play a whole network game by keys: one creates the game, the other joins it with the
# address and the code the first one shows. Every throw, return and tick of one side plays out on
# the other's table and is told to its screen reader; at the end both show the end dialog, and
# both sheets and totals read the same on both.
#
# Usage: duel_test.py <zorviki binary> <address the guest types: 127.0.0.1, ::1, ...>
import sys

import desk
from desk import check, has, notice_after


def turn(mover, other, number):
    """One turn by keys: a throw, on even turns die 1 back and a second throw, then a tick of the
    first open box. The other side hears each action and shows the same sheet."""
    seen = len(other.notices)
    start = len(mover.notices)
    mover.desk.wait_for(lambda: desk.takes_keys(mover), f"{mover.label}'s turn {number}")
    mover.keys("Зорвики", "Return")
    first = notice_after(mover, start, r"Выпало: .*", "the throw")
    notice_after(other, seen, r"Соперник бросил кости", "the other side's throw")
    if number % 2 == 0:
        mover.desk.wait_for(lambda: desk.takes_keys(mover), f"{mover.label} at rest")
        start = len(mover.notices)
        mover.keys("Зорвики", "1")
        mover.desk.wait_for(lambda: any(e.name == "Кость 1: в стакане"
                                        for e in mover.elements(mover.table())) and
                            desk.takes_keys(mover), f"{mover.label}: die 1 back in the cup")
        mover.keys("Зорвики", "Return")
        again = notice_after(mover, start, r"Выпало: .*", "the second throw")
        check(again.split(", ")[1:] == first.split(", ")[1:],
              f"the dice kept changed: {first} -> {again}")
        # The return is told with the throw that follows it, as the computer's is.
        notice_after(other, seen, r"Соперник вернул кость 1", "the other side's return")
    tick(mover, other, seen)


def tick(mover, other, seen):
    """The end of a turn by keys: a tick of the first open box, heard on the other side (its
    notifications from `seen` on), whose sheet then reads the same."""
    mover.desk.wait_for(lambda: desk.takes_keys(mover), f"{mover.label} at rest")
    player = 1 if mover.label == "host" else 2
    box = mover.open_box(player)
    mover.keys("Зорвики", "Tab")
    mover.desk.wait_for(lambda: has(box, "focused"), f"{mover.label}: focus on {box.name}")
    mover.keys("Зорвики", "space")
    ticked = notice_after(other, seen, r"Соперник отметил «.*»: \d+", "the other side's tick")
    mover.desk.wait_for(lambda: mover.sheet(player) == other.sheet(player),
                        f"the same sheet of player {player} on both after {ticked!r}")


def main(d):
    binary, address = sys.argv[1], sys.argv[2]
    host = d.program(binary, "host")
    guest = d.program(binary, "guest")
    desk.start_tables(host, guest)

    code = desk.host_game(host, "anna")
    desk.join_game(guest, "boris", address, code)
    d.wait_for(lambda: host.window("Передача хода"), "the host's announcer")
    d.wait_for(lambda: guest.status() == "Связь с ANNA — ходит ANNA", "the guest's status bar")
    check(host.window("Игра по сети") is None and guest.window("Игра по сети") is None,
          "the network windows closed")

    for number in range(24):
        mover, other = (host, guest) if number % 2 == 0 else (guest, host)
        if number > 0:
            d.wait_for(lambda: mover.window("Передача хода"), f"{mover.label}'s announcer")
        if mover.window("Передача хода"):
            mover.keys("Передача хода", "Return")
        check(other.window("Передача хода") is None,
              f"the announcer shows on {other.label}'s screen in {mover.label}'s turn")
        turn(mover, other, number)

    for p in (host, guest):
        d.wait_for(lambda: p.window("Победа !!!"), f"{p.label}'s end dialog")
    for player in (1, 2):
        check(host.sheet(player) == guest.sheet(player), f"player {player}'s sheets differ")
    check(host.sums() == guest.sums(), f"the totals differ: {host.sums()} {guest.sums()}")
    print(f"the game ended {host.sums()} on both screens")


if __name__ == "__main__":
    desk.run(main)
