#!/usr/bin/python3
# Two real programs in a network namespace of their own: one hosts, and the other's join page
# lists the game it hears announced on the local network. Then the discovery port is flooded
# (lan_flood.py: garbage, oversized and wrongly made datagrams, thousands of fake games from four
# addresses, one from each of a hundred more): the list keeps within its bounds, the window keeps
# taking keys, and once the flood stops the real game is listed alone again. The guest picks it by
# keys, types only the code, and the game starts; both programs leave with no sanitizer report.
#
# Usage: lan_test.py <zorviki binary>, from the project root.
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support import desk, play  # noqa: E402
from support.desk import check  # noqa: E402

LINE = re.compile(r"(.+) — (\d+\.\d+\.\d+\.\d+):(\d+)")


def heard(p, window):
    """The lines of the list of games on the local network, as a reader reads them."""
    games = next(e for e in p.elements(window) if e.name == "Игры в локальной сети")
    return [games.getChildAtIndex(i).name for i in range(games.childCount)]


def within_bounds(lines):
    per_address = collections.Counter(m.group(2) for line in lines if (m := LINE.fullmatch(line)))
    check(len(lines) <= 32, f"{len(lines)} games listed")
    check(all(n <= 4 for n in per_address.values()), f"games per address: {per_address}")
    check(all(LINE.fullmatch(line) for line in lines), f"a line unlike a game: {lines}")


def main(d):
    binary = sys.argv[1]
    host = d.program(binary, "host")
    guest = d.program(binary, "guest")
    play.start_tables(host, guest)
    code = play.host_game(host, "anna")
    port = play.hosting_port(host)
    real = f"ANNA — 127.0.0.1:{port}"

    window = play.open_network_window(guest)
    guest.type("Игра по сети", "boris")
    guest.keys("Игра по сети", "alt+Cyrillic_pe")
    d.wait_for(lambda: (f := guest.focused(window)) and f.name == "Адрес компьютера друга",
               "guest: focus on the address")
    d.wait_for(lambda: heard(guest, window) == [real], f"the guest's list: {real}")

    flood = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(
        os.path.abspath(__file__)), "lan_flood.py")], stdin=subprocess.PIPE,
        stdout=subprocess.PIPE, text=True)
    try:
        check(flood.stdout.readline().strip() == "flooding", "the flood did not start")
        # Reads while the flood runs, until the list has been full of fakes a few times.
        full = [0]

        def crowded():
            lines = heard(guest, window)
            within_bounds(lines)
            full[0] += len(lines) > 16
            return full[0] >= 5

        d.wait_for(crowded, "the flood in the guest's list")
        # The window still takes keys: the focus moves on to the code and back.
        guest.keys("Игра по сети", "Tab")
        d.wait_for(lambda: (f := guest.focused(window)) and f.name == "Код приглашения",
                   "guest: the focus moved during the flood")
        guest.keys("Игра по сети", "shift+Tab")
        d.wait_for(lambda: (f := guest.focused(window)) and
                   f.name == "Адрес компьютера друга", "guest: the focus moved back")
    finally:
        flood.stdin.close()
        flood.wait(desk.LIMIT_S)
    d.wait_for(lambda: heard(guest, window) == [real], "the fakes forgotten, the real game kept")

    # The pick, by keys: the list by its caption's letter, the line, the space bar.
    guest.keys("Игра по сети", "alt+Cyrillic_el", "Home", "space")
    d.wait_for(lambda: (f := guest.focused(window)) and f.name == "Код приглашения",
               "guest: the focus on the code after the pick")
    address = next(e for e in guest.elements(window) if e.name == "Адрес компьютера друга")
    typed = address.queryText().getText(0, -1)
    check(typed == f"127.0.0.1:{port}", f"the pick typed {typed!r}")
    guest.type("Игра по сети", code)
    guest.keys("Игра по сети", "Return")
    d.wait_for(lambda: host.window("Передача хода"), "the host's announcer")
    d.wait_for(lambda: guest.status() == "Связь с ANNA — ходит ANNA", "the guest's status bar")

    host.keys("Передача хода", "Return")
    d.wait_for(host.takes_keys, "the host's turn")
    play.quit_clean(host)
    play.network_game_ended(guest, "Соперник вышел из игры")
    play.quit_clean(guest)


if __name__ == "__main__":
    desk.run(main)
