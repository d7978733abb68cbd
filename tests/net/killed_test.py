#!/usr/bin/python3
# Two real programs play a network game by keys (as duel_test.py) until the guest's first throw
# of the second turn; then one of them is killed (SIGKILL). The other pauses and says that the
# connection is lost (message box, status bar, screen reader); its player gives up waiting by
# "&Закончить", and the network game ends there, said in the status bar and to the screen reader.
# It keeps the game as it was on its table and in "Разбор партии", starts a game of its own after
# "&Новая", and ends with no sanitizer report.
#
# Usage: killed_test.py <zorviki binary> <host|guest: the one killed>, from the project root.
import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support import desk, play  # noqa: E402
from support.desk import check  # noqa: E402


def main(d):
    binary, killed = sys.argv[1], sys.argv[2]
    check(killed in ("host", "guest"), f"kill the host or the guest, not {killed}")
    host = d.program(binary, "host")
    guest = d.program(binary, "guest")
    play.start_tables(host, guest)
    code = play.host_game(host, "anna")
    play.join_game(guest, "boris", "127.0.0.1", code)
    d.wait_for(lambda: host.window("Передача хода"), "the host's announcer")
    host.keys("Передача хода", "Return")
    play.turn(host, guest, 0)

    # The guest's first throw, seen on both tables.
    d.wait_for(lambda: guest.window("Передача хода"), "the guest's announcer")
    guest.keys("Передача хода", "Return")
    d.wait_for(guest.takes_keys, "the guest's turn")
    start = len(guest.notices)
    guest.keys("Зорвики", "Return")
    play.notice_after(guest, start, r"Выпало: .*", "the guest's throw")
    d.wait_for(lambda: host.sheet(2) == guest.sheet(2), "the guest's throw on both tables")

    victim, survivor = (host, guest) if killed == "host" else (guest, host)
    sheets = [survivor.sheet(1), survivor.sheet(2)]
    ticked = next(name for name in sheets[0] if ", отмечено, " in name)
    caption, points = ticked.split(", отмечено, ")
    since = len(survivor.notices)
    victim.process.send_signal(signal.SIGKILL)
    victim.process.wait()

    # A surviving guest tries again all the while, against a port nobody listens on.
    play.network_game_paused(survivor, since, survivor is host)
    survivor.press("Игра по сети", "Закончить")
    ended = "Игра по сети закончена"
    d.wait_for(lambda: survivor.status() == ended, f"the status bar reads {ended!r}", survivor)
    play.notice_after(survivor, since, ended, "the notification of the end")
    # Ended here, by its own player: said, with no message box.
    check(survivor.window("Игра по сети") is None, "a message box after Закончить")
    check([survivor.sheet(1), survivor.sheet(2)] == sheets,
          f"{survivor.label}'s sheets changed: {sheets}")
    play.review_shows(survivor, ["1", "ANNA", None, f"{caption}, {points.split()[0]}"])
    play.local_game(survivor)
    play.quit_clean(survivor)


if __name__ == "__main__":
    desk.run(main)
