#!/usr/bin/python3
# The return after a dropped connection, in the real program: two programs play one network game
# by keys on a private X server under openbox, in a network namespace and session bus of their own
# (tests/support/desk.py), the guest connected through a proxy (tests/support/proxy.py). At the
# start of DROPS turns the proxy cuts the path; once both tables say so it lets the path back, and
# the figure is the time from then until the table is playable again: both pause boxes gone, both
# status bars restored, and the hint's item "Подсказка" enabled on the side whose turn it is, as
# the reader sees them. The guest tries again every 0.5 s, so up to 0.5 s of each figure is the
# wait for its next try; that part is shown too (from the path's return to the proxy passing the
# new connection), and the rest is the return itself. Prints Markdown table rows.
#
# Usage, from the project root: bench/net/resume.py <zorviki binary>
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests"))
from support import desk, play  # noqa: E402
from support.desk import check, has  # noqa: E402
from support.proxy import Proxy  # noqa: E402

DROPS = int(os.environ.get("DROPS", "7"))
TURNS = 24
TARGET_S = 1.0
NAMES = {"host": "ANNA", "guest": "BORIS"}


def status_label(p):
    """The status bar's first panel as an object, so that a poll reads its name alone."""
    return next(e for e in p.elements(p.table())
                if e.getRole() == desk.pyatspi.ROLE_LABEL and e.name.startswith("Связь"))


def drop(d, proxy, mover, other):
    """Cuts the path with the mover to throw; returns (seconds to a playable table, seconds of
    them until the guest's next try got through)."""
    since = {p.label: len(p.notices) for p in (mover, other)}
    proxy.down()
    for p in (mover, other):
        play.network_game_paused(p, since[p.label], p.label == "host")
    labels = {p.label: status_label(p) for p in (mover, other)}
    hint = next(e for e in mover.elements(mover.table()) if e.name == "Подсказка")
    wanted = {mover.label: f"Связь с {NAMES[other.label]} восстановлена — ваш ход",
              other.label: f"Связь с {NAMES[mover.label]} восстановлена — "
                           f"ходит {NAMES[mover.label]}"}
    connections = proxy.connections

    def playable():
        return (all(labels[p.label].name == wanted[p.label] for p in (mover, other)) and
                has(hint, "enabled") and
                play.pause_box(mover) is None and play.pause_box(other) is None)

    proxy.up()
    back = next(t for t, what in reversed(proxy.events) if what == "up")
    d.wait_for(playable, f"{mover.label}'s table playable again")
    ready = time.monotonic()
    through = next(t for t, what in proxy.events
                   if what == f"connection {connections + 1} passed")
    return ready - back, through - back


def main(d):
    binary = sys.argv[1]
    host = d.program(binary, "host")
    guest = d.program(binary, "guest")
    play.start_tables(host, guest)
    code = play.host_game(host, NAMES["host"].lower())
    proxy = Proxy(play.hosting_port(host)).start()
    play.join_game(guest, NAMES["guest"].lower(), f"127.0.0.1:{proxy.port}", code)

    # Spread over the game, both sides to move in turn.
    at = {round(1 + i * (TURNS - 2) / max(DROPS - 1, 1)) for i in range(DROPS)}
    check(len(at) == DROPS, f"{DROPS} drops do not fit in one game")
    figures = []
    for number in range(TURNS):
        mover, other = (host, guest) if number % 2 == 0 else (guest, host)
        d.wait_for(lambda: mover.window("Передача хода"), f"{mover.label}'s announcer")
        mover.keys("Передача хода", "Return")
        d.wait_for(mover.takes_keys, f"{mover.label}'s turn {number}")
        if number in at:
            figures.append(drop(d, proxy, mover, other))
        play.turn(mover, other, number)
    for p in (host, guest):
        d.wait_for(lambda: p.window("Победа !!!"), f"{p.label}'s end dialog")
    check(host.sums() == guest.sums(), f"the totals differ: {host.sums()} {guest.sums()}")
    proxy.stop()

    totals = [total for total, _ in figures]
    waits = [wait for _, wait in figures]
    worst = max(totals)
    met = "met" if worst < TARGET_S else "not met"
    print(f"| Back to a playable table after the path returns ({DROPS} drops in one game), "
          f"median, max | {statistics.median(totals):.2f} s, {worst:.2f} s | < {TARGET_S:.0f} s "
          f"| {met} |")
    print(f"| — of which the wait for the guest's next try (at most 0.5 s), median, max | "
          f"{statistics.median(waits):.2f} s, {max(waits):.2f} s | | |")
    rest = [total - wait for total, wait in figures]
    print(f"| — of which the return itself, median, max | {statistics.median(rest):.2f} s, "
          f"{max(rest):.2f} s | | |")


if __name__ == "__main__":
    desk.run(main)
