# The steps that tests and benchmarks take on the real program (support/desk.py): the start, a
# network game hosted, joined, paused and ended, the review, a local game, the exit, and a turn
# by keys seen on both sides of a network game.
import re
import subprocess

import pyatspi

from support.desk import Failure, check, has

# The twelve categories, top to bottom, as the sheet names them.
CAPTIONS = ["Зорвик", "Большой стрейт", "Малый стрейт", "Фулл хаус", "4 равных", "Выбор",
            "Шестерки", "Пятерки", "Четверки", "Тройки", "Двойки", "Единицы"]
# What a table says of a dropped connection.
LOST = "Связь с соперником потеряна"


def start_tables(*programs):
    """start_table for programs started together, once each shows its names dialog: a dialog that
    comes up later would take the keys typed into another."""
    for p in programs:
        p.desk.wait_for(lambda: p.window("Ввод имен игроков"), f"{p.label}'s names dialog")
    for p in programs:
        start_table(p)


def start_table(p):
    """The names dialog at start-up, and the fastest animation, so that a whole game takes
    seconds."""
    confirm_names(p)
    # The speed is set-up, not under test: the item's own action, since keys typed into a menu
    # that is still opening can go to the menu bar instead.
    item = p.desk.wait_for(lambda: next((e for e in p.elements(p.table())
                                         if e.name == "Сверхбыстрая"), None),
                           f"{p.label}'s speed item")
    item.queryAction().doAction(0)
    p.desk.wait_for(lambda: has(item, "checked"), f"{p.label}: no animation delays")


def confirm_names(p):
    """The names dialog by keys ("Играть !" with the fields as they are) and the announcer's OK:
    the table waits for player 1's throw."""
    dialog = p.desk.wait_for(lambda: p.window("Ввод имен игроков"), f"{p.label}'s names dialog",
                             p)
    p.keys("Ввод имен игроков", "Tab", "Tab", "Tab")
    p.desk.wait_for(lambda: (f := p.focused(dialog)) and f.name == "Играть !",
                    f"{p.label}: focus on Играть !", p)
    p.keys("Ввод имен игроков", "space")
    p.desk.wait_for(lambda: p.window("Передача хода"), f"{p.label}'s announcer", p)
    p.keys("Передача хода", "Return")
    p.desk.wait_for(p.takes_keys, f"{p.label}'s table", p)


def open_network_window(p):
    p.menu("Cyrillic_es")
    window = p.desk.wait_for(lambda: p.window("Игра по сети"), f"{p.label}'s network window")
    p.desk.wait_for(lambda: (f := p.focused(window)) and f.name == "Ваше имя",
                    f"{p.label}: focus on the name")
    return window


def host_game(p, name, earlier=()):
    """Creates a game; returns the invitation code the window shows. `earlier`: the codes of
    this program's earlier games. The reader's library keeps a label's name until the event of its
    change comes, while it asks for the showing state each time, so a label that shows again can
    read its earlier code for a while."""
    window = open_network_window(p)
    p.type("Игра по сети", name)
    p.keys("Игра по сети", "alt+Cyrillic_es")

    def code():
        for e in p.elements(window):
            m = re.fullmatch(r"Код приглашения: ([2-9A-Z]{3}-[2-9A-Z]{3}-[2-9A-Z]{3})", e.name)
            if (m and e.getRole() == pyatspi.ROLE_LABEL and has(e, "showing") and
                    m.group(1) not in earlier):
                return m.group(1)
        return None

    return p.desk.wait_for(code, f"{p.label}'s invitation code")


def join_game(p, name, address, code):
    window = open_network_window(p)
    p.type("Игра по сети", name)
    p.keys("Игра по сети", "alt+Cyrillic_pe")
    p.desk.wait_for(lambda: (f := p.focused(window)) and f.name == "Адрес компьютера друга",
                    f"{p.label}: focus on the address")
    p.type("Игра по сети", address)
    p.keys("Игра по сети", "Return")
    p.desk.wait_for(lambda: (f := p.focused(window)) and f.name == "Код приглашения",
                    f"{p.label}: focus on the code")
    p.type("Игра по сети", code)
    p.keys("Игра по сети", "Return")


def hosting_port(p):
    """The port the network window shows with this computer's addresses."""
    window = p.desk.wait_for(lambda: p.window("Игра по сети"), f"{p.label}'s network window", p)

    def port():
        for e in p.elements(window):
            m = re.search(r"\d+\.\d+\.\d+\.\d+:(\d+)", e.name)
            if m and e.getRole() == pyatspi.ROLE_LABEL and has(e, "showing"):
                return int(m.group(1))
        return None

    return p.desk.wait_for(port, f"{p.label}'s address and port", p)


def notice_after(p, start, pattern, what):
    """The first notification after the first `start` that matches `pattern`."""
    def found():
        return next((n for n in p.notices[start:] if re.fullmatch(pattern, n)), None)
    return p.desk.wait_for(found, f"{p.label}: {what}", p)


def network_game_ended(p, text):
    """The end of a network game as `p` tells it: the message box "Игра по сети", the status
    bar's first panel and the screen reader's notification, each with `text`. Closes the box."""
    p.desk.wait_for(lambda: (w := p.window("Игра по сети")) and p.named(text, w),
                    f"{p.label}: the message box {text!r}", p)
    p.desk.wait_for(lambda: p.status() == text, f"{p.label}: the status bar reads {text!r}", p)
    p.desk.wait_for(lambda: text in p.notices, f"{p.label}: the notification {text!r}", p)
    p.keys("Игра по сети", "Return")
    p.desk.wait_for(lambda: p.window("Игра по сети") is None, f"{p.label}: the box closed", p)


def pause_box(p):
    """The message box of a dropped connection, while it shows."""
    box = p.window("Игра по сети")
    return box if box is not None and p.named(LOST, box) else None


def network_game_paused(p, since, hosting):
    """A dropped connection as `p` tells it: the box LOST with "Ждать" and "Закончить", the
    status bar's first panel (the host waits, the guest connects again), the notification after
    the first `since`, and no move taken at the table (the hint's item is disabled)."""
    box = p.desk.wait_for(lambda: pause_box(p), f"{p.label}: the box {LOST!r}", p)
    buttons = sorted(e.name for e in p.elements(box) if e.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    check(buttons == ["Ждать", "Закончить"], f"{p.label}'s pause box has {buttons}")
    status = LOST + (" — ждём его" if hosting else " — подключаемся снова…")
    p.desk.wait_for(lambda: p.status() == status, f"{p.label}: the status bar reads {status!r}",
                    p)
    notice_after(p, since, re.escape(LOST), "the notification of the drop")
    hint = next(e for e in p.elements(p.table()) if e.name == "Подсказка")
    check(not has(hint, "enabled"), f"{p.label} offers a hint while paused")


def review_shows(p, row):
    """Opens "Разбор партии" by the menu and waits until its list of decisions has a row that
    starts with the cells of `row` (None matches any cell); then closes it."""
    p.menu("Cyrillic_er")
    window = p.desk.wait_for(lambda: p.window("Разбор партии"), f"{p.label}'s review", p)

    def found():
        cells = [e.name for e in p.elements(window) if e.getRole() == pyatspi.ROLE_TABLE_CELL]
        return any(all(want is None or want == cells[i + k] for k, want in enumerate(row))
                   for i in range(len(cells) - len(row) + 1))

    p.desk.wait_for(found, f"{p.label}'s review: a row {row}", p)
    p.keys("Разбор партии", "Escape")
    p.desk.wait_for(lambda: p.window("Разбор партии") is None, f"{p.label}'s review closed", p)


def local_game(p):
    """"&Новая" and its question, the names dialog, and the first throw of a game at this
    computer alone."""
    p.menu("Cyrillic_en")
    p.desk.wait_for(lambda: p.window("Рестарт"), f"{p.label}: the new game's question", p)
    p.press("Рестарт", "Да")
    confirm_names(p)
    start = len(p.notices)
    p.keys("Зорвики", "Return")
    notice_after(p, start, r"Выпало: .*", "the local game's throw")
    p.desk.wait_for(p.takes_keys, f"{p.label}'s local game at rest", p)


def quit_clean(p):
    """Leaves by "&Выход" and "&Да"; checks that the program ended well and that its standard
    error holds no sanitizer report (the test build checks memory, leaks and undefined
    behaviour)."""
    p.menu("Cyrillic_ve")
    p.desk.wait_for(lambda: p.window("Выход из программы"), f"{p.label}'s exit question", p)
    p.press("Выход из программы", "Да")
    try:
        status = p.process.wait(p.desk.limit_s)
    except subprocess.TimeoutExpired:
        raise Failure(f"{p.label} did not end after its exit question")
    p.stderr.seek(0)
    report = re.search(rb"^.*(Sanitizer|runtime error).*$", p.stderr.read(), re.M)
    check(report is None, f"{p.label}: {report and report.group(0).decode(errors='replace')}")
    check(status == 0, f"{p.label} ended with {status}")


def turn(mover, other, number):
    """One turn by keys: a throw, on even turns die 1 back and a second throw, then a tick of the
    first open box. The other side hears each action and shows the same sheet."""
    seen = len(other.notices)
    start = len(mover.notices)
    mover.desk.wait_for(mover.takes_keys, f"{mover.label}'s turn {number}")
    mover.keys("Зорвики", "Return")
    first = notice_after(mover, start, r"Выпало: .*", "the throw")
    notice_after(other, seen, r"Соперник бросил кости", "the other side's throw")
    if number % 2 == 0:
        mover.desk.wait_for(mover.takes_keys, f"{mover.label} at rest")
        start = len(mover.notices)
        mover.keys("Зорвики", "1")
        mover.desk.wait_for(lambda: any(e.name == "Кость 1: в стакане"
                                        for e in mover.elements(mover.table())) and
                            mover.takes_keys(), f"{mover.label}: die 1 back in the cup")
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
    mover.desk.wait_for(mover.takes_keys, f"{mover.label} at rest")
    player = 1 if mover.label == "host" else 2
    box = mover.open_box(player)
    mover.keys("Зорвики", "Tab")
    mover.desk.wait_for(lambda: has(box, "focused"), f"{mover.label}: focus on {box.name}")
    mover.keys("Зорвики", "space")
    ticked = notice_after(other, seen, r"Соперник отметил «.*»: \d+", "the other side's tick")
    mover.desk.wait_for(lambda: mover.sheet(player) == other.sheet(player),
                        f"the same sheet of player {player} on both after {ticked!r}")
