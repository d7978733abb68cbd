#!/usr/bin/python3
# Two real programs play a network game by keys (as duel_test.py), the guest connected through a
# proxy (support/proxy.py) that cuts the connection at an exact point of the protocol and stays
# down for a while. Both tables pause and say so (message box, status bar, screen reader) and take
# no move; once the path is back the guest returns by itself, the box closes, the message lost in
# the cut arrives, and the game plays on to its end with the same sheets and totals on both.
#
#   commitments  the cut falls just before the guest's reveal in its own throw, and stays down
#                longer than the time allowed for a reveal; the host's player waits
#   between      the cut falls between two turns, before the digest of the host's tick
#   stranger     while the path is down, someone with the invitation code (not the session's
#                key) asks to be admitted, and to return; both are refused, nothing changes
#   closed       the host's player ends the paused game by "&Закончить": the guest's next try
#                hears that the game is closed, and both keep the game as it was
#
# Usage: resume_test.py <zorviki binary> <case>, from the project root.
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import peer  # noqa: E402
from support import desk, play  # noqa: E402
from support.desk import check  # noqa: E402
from support.play import LOST, notice_after, pause_box, tick, turn  # noqa: E402
from support.proxy import Proxy  # noqa: E402

BACK = "Связь с соперником восстановлена"
NAMES = {"host": "ANNA", "guest": "BORIS"}
TURNS = 24
# net::MatchLimits::reveal: a pause longer than this ends nothing, since its clock stands still.
REVEAL_LIMIT_S = 10
# net::LinkLimits::retryFast: the guest's tries in the first 30 s of a pause.
RETRY_S = 0.5
# Another computer with the code: its failed proof must not lock the real guest's address out.
STRANGER = "127.0.0.2"


class Game:
    def __init__(self, d, binary):
        self.d = d
        self.host = d.program(binary, "host")
        self.guest = d.program(binary, "guest")
        play.start_tables(self.host, self.guest)
        self.code = play.host_game(self.host, NAMES["host"].lower())
        self.port = play.hosting_port(self.host)
        self.proxy = Proxy(self.port).start()
        play.join_game(self.guest, NAMES["guest"].lower(), f"127.0.0.1:{self.proxy.port}",
                       self.code)
        d.wait_for(lambda: self.host.window("Передача хода"), "the host's announcer")
        self.played = 0

    def sides(self, number):
        return (self.host, self.guest) if number % 2 == 0 else (self.guest, self.host)

    def take_turn(self, number):
        """The mover's announcer, once its turn has come, closed by its OK."""
        mover, other = self.sides(number)
        self.d.wait_for(lambda: mover.window("Передача хода"), f"{mover.label}'s announcer")
        mover.keys("Передача хода", "Return")
        check(other.window("Передача хода") is None,
              f"the announcer shows on {other.label}'s screen in {mover.label}'s turn")
        self.d.wait_for(mover.takes_keys, f"{mover.label}'s turn {number}")
        return mover, other

    def play(self, until):
        """Whole turns by keys up to turn `until` (not included)."""
        while self.played < until:
            mover, other = self.take_turn(self.played)
            turn(mover, other, self.played)
            self.played += 1

    def notices(self):
        return {p.label: len(p.notices) for p in (self.host, self.guest)}

    def paused(self, since):
        for p in (self.host, self.guest):
            play.network_game_paused(p, since[p.label], p is self.host)

    def wait_on_host(self):
        """The host's player chooses "&Ждать" (the box's default): the box goes, the pause
        stays."""
        self.host.keys("Игра по сети", "Return")
        self.d.wait_for(lambda: pause_box(self.host) is None, "the host's box closed",
                        self.host)
        check(self.host.status() == LOST + " — ждём его",
              f"the host's status after Ждать: {self.host.status()!r}")

    def come_back(self, since, mover):
        """The path comes back: both boxes close by themselves, both say so, and the status
        names whose turn it is."""
        self.proxy.up()
        for p in (self.host, self.guest):
            other = NAMES["guest" if p is self.host else "host"]
            state = "ваш ход" if p is mover else f"ходит {NAMES[mover.label]}"
            want = f"Связь с {other} восстановлена — {state}"
            self.d.wait_for(lambda: pause_box(p) is None, f"{p.label}'s box closed by itself", p)
            self.d.wait_for(lambda: p.status() == want, f"{p.label}'s status {want!r}", p)
            notice_after(p, since[p.label], re.escape(BACK), "the notification of the return")

    def cut_down(self, what):
        self.d.wait_for(self.proxy.is_down, f"the cut {what}")

    def end(self):
        self.play(TURNS)
        host, guest = self.host, self.guest
        for p in (host, guest):
            self.d.wait_for(lambda: p.window("Победа !!!"), f"{p.label}'s end dialog")
        for player in (1, 2):
            check(host.sheet(player) == guest.sheet(player), f"player {player}'s sheets differ")
        check(host.sums() == guest.sums(), f"the totals differ: {host.sums()} {guest.sums()}")
        check(self.proxy.connections >= 2, f"{self.proxy.connections} connections passed")
        print(f"the game ended {host.sums()} on both screens; the proxy passed "
              f"{self.proxy.connections} connections and closed {self.proxy.closed_at_once} "
              f"while down")


def commitments(g):
    """The guest's own throw, cut once both commitments have passed and before its reveal: the
    throw waits on the host, and lands there with the guest's faces once the reveal is sent
    again. The pause outlasts the reveal's time limit."""
    g.play(3)
    guest, host = g.take_turn(3)
    since = g.notices()
    mark = len(g.proxy.seen)
    g.proxy.cut_at(peer.REVEAL, from_guest=True)
    guest.keys("Зорвики", "Return")
    g.cut_down("before the guest's reveal")
    passed = g.proxy.seen[mark:]
    check((True, peer.THROW) in passed and (False, peer.COMMIT) in passed,
          f"the frames before the cut: {passed}")
    g.paused(since)
    no_move(guest)
    g.wait_on_host()
    g.d.wait_for(lambda: time.monotonic() - g.proxy.went_down > REVEAL_LIMIT_S + 2,
                 "the reveal's time limit to pass while the path is down")
    check(host.status() == LOST + " — ждём его" and pause_box(guest),
          "the pause ended while the path was down")
    g.come_back(since, guest)
    # A try at once, then one each RETRY_S: never faster, however the tries fail.
    down_s = g.proxy.came_up - g.proxy.went_down
    check(g.proxy.closed_at_once <= down_s / RETRY_S + 2,
          f"the guest tried {g.proxy.closed_at_once} times in {down_s:.1f} s")

    notice_after(guest, since["guest"], r"Выпало: .*", "the guest's throw")
    notice_after(host, since["host"], r"Соперник бросил кости", "the guest's throw on the host")
    g.d.wait_for(lambda: landed(host) and landed(host) == landed(guest),
                 "the same faces on both tables")
    for p in (host, guest):
        check(throws_left(p) == "Осталось бросков: 2", f"{p.label}: {throws_left(p)}")
    tick(guest, host, since["host"])
    # The return is said until the next tick, then the status is the usual one.
    for p, want in ((host, "Связь с BORIS — ваш ход"), (guest, "Связь с ANNA — ходит ANNA")):
        g.d.wait_for(lambda: p.status() == want, f"{p.label}'s status {want!r}", p)
    g.played = 4
    g.end()


def between(g):
    """The host's tick passes and its digest is cut: the guest's turn has begun on both tables,
    and the digest that compares them comes after the return."""
    g.play(4)
    since = g.notices()
    mark = len(g.proxy.seen)
    g.proxy.cut_at(peer.DIGEST, from_guest=False)
    mover, other = g.take_turn(4)
    turn(mover, other, 4)
    g.cut_down("before the host's digest")
    check((False, peer.TICK) in g.proxy.seen[mark:],
          f"the frames before the cut: {g.proxy.seen[mark:]}")
    g.paused(since)
    g.wait_on_host()
    g.come_back(since, g.guest)
    g.played = 5
    g.end()


def stranger(g):
    """Mid-turn, the host's dice on the table, the path goes down; someone who has the code and
    has seen the game's id pass tries a new admission and a return with a key of guessed
    nonces."""
    g.play(6)
    host, guest = g.take_turn(6)
    start = len(host.notices)
    host.keys("Зорвики", "Return")
    notice_after(host, start, r"Выпало: .*", "the host's throw")
    g.d.wait_for(lambda: landed(guest) == landed(host), "the host's throw on the guest's table")
    since = g.notices()
    g.proxy.down()
    g.paused(since)
    sheets = [[p.sheet(1), p.sheet(2)] for p in (host, guest)]
    status = host.status()

    try:
        peer.join("127.0.0.1", g.port, g.code, source=STRANGER)
        raise desk.Failure("a new guest was admitted during the pause")
    except peer.Refused as refused:
        check(refused.reason == peer.FAULTS["Busy"], f"a new guest refused with {refused.reason}")
    check(g.proxy.game_id is not None, "no game id seen at admission")
    key = peer.derive_key(g.code, g.proxy.game_id)
    forged = peer.Session(None, b"", b"", g.proxy.game_id,
                          peer.resume_key(key, g.proxy.game_id, os.urandom(32), os.urandom(32)))
    try:
        peer.resume(forged, "127.0.0.1", g.port, source=STRANGER)
        raise desk.Failure("a return with a forged key was welcomed")
    except peer.Refused as refused:
        check(refused.reason == peer.FAULTS["ResumeUnproven"],
              f"a forged return refused with {refused.reason}")

    check(host.status() == status, f"the host's status changed: {host.status()!r}")
    check(pause_box(host) and pause_box(guest), "a pause box went")
    check([[p.sheet(1), p.sheet(2)] for p in (host, guest)] == sheets, "a sheet changed")
    g.come_back(since, host)
    tick(host, guest, since["guest"])
    g.played = 7
    g.end()


def closed(g):
    """The guest to throw when the path goes; the host ends the game while it is down, and keeps
    its door open for the guest's next try to hear so."""
    g.play(1)
    guest, host = g.take_turn(1)
    since = g.notices()
    g.proxy.down()
    g.paused(since)
    sheets = [[p.sheet(1), p.sheet(2)] for p in (host, guest)]
    # By its letter: the box need not have the focus, the guest's screen may.
    host.keys("Игра по сети", "alt+Cyrillic_ze")
    ended = "Игра по сети закончена"
    g.d.wait_for(lambda: host.status() == ended, f"the host's status {ended!r}", host)
    notice_after(host, since["host"], ended, "the host's notification of the end")
    check(host.window("Игра по сети") is None, "a message box after Закончить")
    g.proxy.up()
    play.network_game_ended(guest, "Соперник закрыл игру")
    check(g.proxy.connections == 2, f"{g.proxy.connections} connections passed")
    check([[p.sheet(1), p.sheet(2)] for p in (host, guest)] == sheets, "a sheet changed")
    for p in (host, guest):
        play.review_shows(p, ["1", NAMES["host"]])
        play.quit_clean(p)


CASES = {"commitments": commitments, "between": between, "stranger": stranger, "closed": closed}


def landed(p):
    """The five dice as the reader names them, once none is in the cup."""
    dice = [e.name for e in p.elements(p.table()) if re.fullmatch(r"Кость \d: .*", e.name)]
    check(len(dice) == 5, f"{p.label}: the dice read {dice}")
    return None if any(d.endswith("в стакане") for d in dice) else dice


def throws_left(p):
    return next(e.name for e in p.elements(p.table()) if e.name.startswith("Осталось бросков"))


def no_move(p):
    """The throw key at its own table while paused is taken and does nothing. "Разбор партии",
    opened by the menu after it, shows the key went in (X delivers keys in order) and that the
    menu works meanwhile."""
    p.keys("Зорвики", "Return")
    play.review_shows(p, ["1", NAMES["host"]])


def main(d):
    binary, case = sys.argv[1], sys.argv[2]
    check(case in CASES, f"no case {case}; the cases: {', '.join(CASES)}")
    g = Game(d, binary)
    try:
        CASES[case](g)
    except Exception:
        # Left up: a cut now would change what the desk's report shows of both programs.
        print(f"---- the proxy ----\n{g.proxy.report()}")
        raise
    g.proxy.stop()


if __name__ == "__main__":
    desk.run(main)
