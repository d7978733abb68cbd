#!/usr/bin/python3
# The real program hosts a network game, and a Python guest (peer.py) joins it and misbehaves in
# one of the ways named on the command line: before admission (the program keeps waiting, and a
# good guest then starts the game), or after the host's first whole turn, played by keys (the
# program ends the network game). Either way the program stays up, tells why in its message box,
# its status bar and to a screen reader, tells the guest with a `fault` message, keeps the game
# on its table and in "Разбор партии", and hosts the next case's game; at the end it starts a game
# of its own after "&Новая" and ends with no sanitizer report.
#
# Usage: hostile_game_test.py <zorviki binary> [case ...], from the project root, as
# duel_test.py; all cases, one after another on one program, when none is named.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import peer  # noqa: E402
from support import desk, play  # noqa: E402
from support.desk import check, has  # noqa: E402

HOST_NAME = "ANNA"
GUEST_NAME = "Плут"
CHOICE = 5  # "Выбор": a tick there always scores
ALL_DICE = 0b11111
NEW_GAME = 1  # the question's kind


def host_turn(host, guest):
    """The host's first turn by keys: a throw and a tick of the first open category; the guest
    follows it and finds the same state. Returns the row the review lists for it."""
    host.desk.wait_for(lambda: host.window("Передача хода"), "the host's announcer", host)
    host.keys("Передача хода", "Return")
    host.desk.wait_for(host.takes_keys, "the host's turn", host)
    start = len(host.notices)
    host.keys("Зорвики", "Return")
    play.notice_after(host, start, r"Выпало: .*", "the host's throw")
    host.desk.wait_for(host.takes_keys, "the host at rest", host)
    box = host.open_box(1)
    host.keys("Зорвики", "Tab")
    host.desk.wait_for(lambda: has(box, "focused"), f"focus on {box.name}", host)
    host.keys("Зорвики", "space")
    guest.wait(lambda: any(kind == peer.DIGEST for kind, _ in guest.received),
               "the host's tick and its digest")
    check(not guest.problems, f"the guest found: {guest.problems}")
    ticked = [name for name in host.sheet(1) if ", отмечено, " in name]
    check(len(ticked) == 1, f"the host's sheet reads {host.sheet(1)}")
    caption, points = ticked[0].split(", отмечено, ")
    return ["1", HOST_NAME, None, f"{caption}, {points.split()[0]}"]


def guest_turn(host, guest):
    """The guest's turn within the rules: all five dice thrown and "Выбор" ticked. Waits until
    the host shows the tick and hands the turn to its player, who takes it (the announcer's
    OK)."""
    guest.throw(ALL_DICE)
    guest.tick(CHOICE)
    host.desk.wait_for(lambda: ", отмечено, " in host.sheet(2)[CHOICE],
                       "the guest's tick on the host's sheet", host)
    host.desk.wait_for(lambda: host.status() == f"Связь с {GUEST_NAME} — ваш ход",
                       "the host's turn in its status bar", host)
    host.desk.wait_for(lambda: host.window("Передача хода"), "the host's announcer", host)
    host.keys("Передача хода", "Return")
    host.desk.wait_for(host.takes_keys, "the host's turn", host)


def flood(guest):
    with guest.lock:
        frames = b"".join(peer.frame(guest.session.sealed(peer.PING)) for _ in range(300))
    guest.send_raw(frames)


def altered(guest):
    with guest.lock:
        sealed = bytearray(guest.session.sealed(peer.TICK, bytes([CHOICE])))
    sealed[10] ^= 0x04
    guest.send_raw(peer.frame(bytes(sealed)))


def replayed(guest):
    with guest.lock:
        old = guest.session.history[-1]
    guest.send_raw(peer.frame(old))


def fourth_throw(guest):
    guest.throw(ALL_DICE)
    for _ in range(2):
        guest.return_die(1)
        guest.throw(0b00001)
    guest.send(peer.THROW, bytes([0b00001]) + os.urandom(32))


def question_flood(guest):
    """Ten questions at once: the first is asked, the second is a fault."""
    with guest.lock:
        frames = b"".join(peer.frame(guest.session.sealed(peer.ASK, bytes([NEW_GAME])))
                          for _ in range(10))
    guest.send_raw(frames)


def no_digest(guest):
    """A turn whose tick comes without its digest; a question follows instead."""
    guest.throw(ALL_DICE)
    guest.send(peer.TICK, bytes([CHOICE]))
    guest.send(peer.ASK, bytes([NEW_GAME]))


def no_reveal(host, guest):
    """The host's next throw: the guest commits to its share and never reveals it."""
    guest.reveal = False
    host.keys("Зорвики", "Return")


# A case after admission: the guest's legal turn first or not, what it then does, and the fault
# the host finds.
AFTER = {
    "out_of_turn": (True, lambda h, g: g.send(peer.THROW, bytes([ALL_DICE]) + os.urandom(32)),
                    "OutOfTurn"),
    "tick_before_throw": (False, lambda h, g: g.send(peer.TICK, bytes([CHOICE])),
                          "TickBeforeThrow"),
    "die_not_on_table": (False, lambda h, g: (g.throw(ALL_DICE), g.return_die(2),
                                              g.send(peer.RETURN, bytes([2]))), "DieNotOnTable"),
    "fourth_throw": (False, lambda h, g: fourth_throw(g), "FourthThrow"),
    "other_dice": (False, lambda h, g: (g.throw(ALL_DICE), g.return_die(1), g.throw(0b00010)),
                   "OtherDice"),
    "reveal_mismatch": (False, lambda h, g: g.throw(ALL_DICE, honest=False), "RevealMismatch"),
    "no_reveal": (True, no_reveal, "NoReveal"),
    "replayed": (False, lambda h, g: replayed(g), "Replayed"),
    "altered": (False, lambda h, g: altered(g), "Altered"),
    "unknown_type": (False, lambda h, g: g.send(peer.FAULT + 1), "UnknownType"),
    "truncated": (False, lambda h, g: g.send(peer.THROW, bytes([ALL_DICE]) + os.urandom(16)),
                  "Malformed"),
    "flood": (False, lambda h, g: flood(g), "Flood"),
    "question_flood": (False, lambda h, g: question_flood(g), "QuestionPending"),
    "no_digest": (False, lambda h, g: no_digest(g), "DigestMissing"),
    "second_name": (False, lambda h, g: g.send(peer.NAME, peer.name_payload("Другой")),
                    "Malformed"),
}

# The texts of the faults (ui/main/NetTexts.cpp).
TEXTS = {
    "WrongCode": "Неверный код приглашения",
    "NotOurGame": "На другом конце соединения не игра «Зорвики»",
    "Oversized": "Соперник прислал слишком длинное сообщение",
    "Altered": "Соперник прислал искажённое сообщение",
    "Replayed": "Соперник повторил старое сообщение",
    "Malformed": "Соперник прислал неполное или неверное сообщение",
    "UnknownType": "Соперник прислал сообщение неизвестного вида",
    "Flood": "Соперник присылает слишком много сообщений",
    "RevealMismatch": "Соперник подменил свою часть броска",
    "NoReveal": "Соперник не открыл свою часть броска вовремя",
    "OutOfTurn": "Соперник сделал ход не в свою очередь",
    "FourthThrow": "Соперник бросил кости в четвёртый раз",
    "OtherDice": "Соперник бросил не те кости, что лежат в стакане",
    "TickBeforeThrow": "Соперник отметил категорию, не бросив кости",
    "DieNotOnTable": "Соперник вернул кость, которой нет на столе",
    "QuestionPending": "Соперник задал новый вопрос, не дождавшись ответа на прежний",
    "DigestMissing": "Соперник не прислал сверку партии после своего хода",
}


def end_text(fault):
    """What the host says of a fault it found (nettext::endText)."""
    if fault in ("RevealMismatch", "NoReveal"):
        return TEXTS[fault] + ": соперник проиграл партию"
    return "Игра по сети прервана: " + TEXTS[fault]


def wrong_code(port, code):
    wrong = code[:-1] + ("2" if code[-1] != "2" else "3")
    try:
        peer.join("127.0.0.1", port, wrong)
    except peer.Refused as refused:
        check(refused.reason == peer.FAULTS["WrongCode"], f"refused with {refused.reason}")
        return "WrongCode"
    raise desk.Failure("admitted with a wrong code")


def garbage(port, code):
    conn = peer.Connection.to("127.0.0.1", port)
    conn.send_body(bytes(range(200)))
    check(conn.closed_by_peer(desk.LIMIT_S), "the host answered garbage")
    conn.close()
    return "NotOurGame"


def oversized(port, code):
    conn = peer.Connection.to("127.0.0.1", port)
    conn.send_raw(b"\xff\xff" + b"x" * 4000)
    check(conn.closed_by_peer(desk.LIMIT_S), "the host read on past an oversized length")
    conn.close()
    return "Oversized"


# Before admission: what the guest does; the host refuses it and waits for the next guest.
BEFORE = {"wrong_code": wrong_code, "garbage": garbage, "oversized": oversized}


def forfeit_box(host):
    box = host.window("Игра по сети")
    return box if box is not None and host.named(end_text("NoReveal"), box) else None


def down_for_good(host, guest, port):
    """The guest stays away: the limit with a dropped connection runs out, the pause box gives
    way to the end, and a return comes to a closed game."""
    play.network_game_ended(host, end_text("NoReveal"))
    check(play.pause_box(host) is None, "the pause box stayed")
    try:
        guest.come_back("127.0.0.1", port)
    except peer.Refused as refused:
        check(refused.reason == peer.FAULTS["GameClosed"], f"refused with {refused.reason}")
        return
    raise desk.Failure("the guest came back to a game ended by forfeit")


def back_without_reveal(host, guest, port):
    """The guest comes back at once and still keeps its share: the limit of a connected game
    runs out, and the host tells the guest why."""
    guest.come_back("127.0.0.1", port)
    guest.wait(lambda: guest.fault is not None, "the host's fault message")
    check(guest.fault == peer.FAULTS["NoReveal"], f"the host sent fault {guest.fault}")
    play.network_game_ended(host, end_text("NoReveal"))


def drops_again_and_again(host, guest, port):
    """The guest drops and comes back, again and again, and never reveals: the end still comes,
    whether it finds the guest connected or not."""
    returns = 0
    while True:
        try:
            guest.come_back("127.0.0.1", port)
        except peer.Refused as refused:
            check(refused.reason == peer.FAULTS["GameClosed"], f"refused with {refused.reason}")
            break
        returns += 1
        host.desk.wait_for(lambda: play.pause_box(host) is None or guest.fault is not None,
                           "the host's table back from the pause", host)
        if guest.fault is not None:
            check(guest.fault == peer.FAULTS["NoReveal"], f"the host sent fault {guest.fault}")
            break
        guest.drop()
        host.desk.wait_for(lambda: play.pause_box(host) or forfeit_box(host),
                           "the host's pause, or the end", host)
        if forfeit_box(host):
            break
    check(returns >= 2, f"the guest came back only {returns} times")
    play.network_game_ended(host, end_text("NoReveal"))


# The guest sees the faces of its own throw (the host's share is revealed), keeps its share back
# and drops the connection; then what it does.
DROPS = {
    "drop_after_reveal": down_for_good,
    "drop_and_return": back_without_reveal,
    "drop_loop": drops_again_and_again,
}


def play_drop_case(host, case, codes):
    code = play.host_game(host, HOST_NAME.lower(), codes)
    codes.append(code)
    port = play.hosting_port(host)
    guest = peer.Guest(peer.join("127.0.0.1", port, code), GUEST_NAME)
    try:
        decision = host_turn(host, guest)
        sheet = host.sheet(1)
        guest.throw_unrevealed(ALL_DICE)
        since = len(host.notices)
        guest.drop()
        play.network_game_paused(host, since, hosting=True)
        DROPS[case](host, guest, port)
    finally:
        guest.close()
    check(host.sheet(1) == sheet, f"the host's sheet changed: {sheet} -> {host.sheet(1)}")
    play.review_shows(host, decision)


def play_case(host, case, codes):
    """Hosts a network game on the table as it is and lets the guest misbehave as `case` says.
    `codes`: the invitation codes of the earlier cases; this one's is added."""
    code = play.host_game(host, HOST_NAME.lower(), codes)
    codes.append(code)
    port = play.hosting_port(host)
    if case in BEFORE:
        refused = BEFORE[case](port, code)
        host.desk.wait_for(lambda: (w := host.window("Игра по сети")) and host.named(
            f"{TEXTS[refused]} (127.0.0.1). Ждём соперника дальше…", w),
            "the refusal in the host's window", host)
    guest = peer.Guest(peer.join("127.0.0.1", port, code), GUEST_NAME)
    try:
        decision = host_turn(host, guest)
        sheet = host.sheet(1)
        if case in BEFORE:
            guest.send(peer.BYE)
            text = "Соперник вышел из игры"
        else:
            legal_turn, act, fault = AFTER[case]
            if legal_turn:
                guest_turn(host, guest)
            act(host, guest)
            text = end_text(fault)
            guest.wait(lambda: guest.fault is not None, "the host's fault message")
            check(guest.fault == peer.FAULTS[fault], f"the host sent fault {guest.fault}")
        guest.wait_closed()
    finally:
        guest.close()

    play.network_game_ended(host, text)
    check(host.sheet(1) == sheet, f"the host's sheet changed: {sheet} -> {host.sheet(1)}")
    play.review_shows(host, decision)


def main(d):
    """All the cases, or those named, one after another on one program: each must leave it as
    usable as it found it. Then a game at this computer alone, and the exit."""
    binary, cases = sys.argv[1], sys.argv[2:] or list(BEFORE) + list(AFTER) + list(DROPS)
    for case in cases:
        check(case in AFTER or case in BEFORE or case in DROPS, f"no case {case}")
    host = d.program(binary, "host")
    play.start_table(host)
    codes = []
    for case in cases:
        print(f"-- {case}", flush=True)
        (play_drop_case if case in DROPS else play_case)(host, case, codes)
    play.local_game(host)
    play.quit_clean(host)


if __name__ == "__main__":
    desk.run(main)
