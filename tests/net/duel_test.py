#!/usr/bin/python3
# Two real instances of the program on one X server under openbox, in a network namespace of
# their own, play a whole network game by keys: one creates the game, the other joins it with the
# address and the code the first one shows. Every throw, return and tick of one side plays out on
# the other's table and is told to its screen reader; at the end both show the end dialog, and
# both sheets and totals read the same on both.
#
# Usage: duel_test.py <zorviki binary> <address the guest types: 127.0.0.1, ::1, ...>
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support import desk, play  # noqa: E402
from support.desk import check  # noqa: E402


def main(d):
    binary, address = sys.argv[1], sys.argv[2]
    host = d.program(binary, "host")
    guest = d.program(binary, "guest")
    play.start_tables(host, guest)

    code = play.host_game(host, "anna")
    play.join_game(guest, "boris", address, code)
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
        play.turn(mover, other, number)

    for p in (host, guest):
        d.wait_for(lambda: p.window("Победа !!!"), f"{p.label}'s end dialog")
    for player in (1, 2):
        check(host.sheet(player) == guest.sheet(player), f"player {player}'s sheets differ")
    check(host.sums() == guest.sums(), f"the totals differ: {host.sums()} {guest.sums()}")
    print(f"the game ended {host.sums()} on both screens")


if __name__ == "__main__":
    desk.run(main)
