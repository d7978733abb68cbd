#!/usr/bin/python3
# A turn against the computer played by keys while the test reads the program as a screen reader
# does, through AT-SPI: the names of the names dialog and of the category boxes, the notifications
# after each throw, each of the computer's actions and the hint, and the events of a tick. Then
# turns ticked through a box's Toggle action, as readers, voice control and switch access tick:
# it ticks the mover's own box as Space does, and does nothing on the other side's sheet or in the
# computer's turn.
#
# Usage: reader_test.py <zorviki binary>, from the project root (the program finds sound/ there).
# The desk (tests/support/desk.py) runs it inside a private session bus, starts the accessibility
# bus, and an Xvfb unless ZORVIKI_TEST_DISPLAY names an X server; no window manager, and no network
# namespace. Needs Debian's python3-pyatspi, at-spi2-core, xdotool and gdb; run it with the system
# python3.
import os
import re
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support import desk  # noqa: E402
from support.desk import check, has  # noqa: E402
from support.play import CAPTIONS  # noqa: E402

# The longest a condition may take on a loaded machine; the test never waits a fixed time.
LIMIT_S = 90

FACE_WORDS = {"один": 1, "два": 2, "три": 3, "четыре": 4, "пять": 5, "шесть": 6}
# The turns ticked through the Toggle action: which of player 1's open boxes each one ticks.
TOGGLED = {"the last": lambda boxes: boxes[-1],
           "the middle": lambda boxes: boxes[len(boxes) // 2]}


class Reader(desk.Program):
    """The program, and what the test reads of it besides what the desk reads: the changes of its
    check boxes' checked state, the points beside each box, the faces of the dice."""

    def __init__(self, d, binary, label):
        super().__init__(d, binary, label)
        self.checked = []  # (name, detail) of each checked-state change of a check box
        d.listen(self._event, "object:state-changed:checked")

    def _event(self, event):
        try:
            if event.source.getRole() == pyatspi.ROLE_CHECK_BOX:
                self.checked.append((event.source.name, event.detail1))
        except Exception as e:  # a source that is gone by now
            self.desk.unreadable(event, e)

    def wait_for(self, condition, what):
        return self.desk.wait_for(condition, what, self)

    def key(self, key):
        """Types a key into the window that has the focus."""
        subprocess.run(["xdotool", "key", key], check=True)

    def notices_after(self, start, count, what):
        """Waits for `count` notifications after the first `start` ones, and returns them."""
        self.wait_for(lambda: len(self.notices) >= start + count, what)
        return self.notices[start:start + count]

    def boxes(self):
        """Player 1's and player 2's category boxes, each with its points label's text."""
        boxes = []
        elements = self.elements(self.table())
        for i, e in enumerate(elements):
            if e.getRole() == pyatspi.ROLE_CHECK_BOX:
                boxes.append((e, elements[i + 1].name))
        check(len(boxes) == 24, f"{len(boxes)} category boxes on the table")
        return boxes[:12], boxes[12:]

    def dice(self):
        """The faces of dice 1 to 5 as their names say; 0 for a die in the cup."""
        faces = {}
        for e in self.elements(self.table()):
            m = re.fullmatch(r"Кость (\d): (.*)", e.name)
            if m:
                faces[int(m.group(1))] = FACE_WORDS.get(m.group(2), 0)
        return [faces[d] for d in range(1, 6)]


def act(acc, name):
    """Does the element's action `name` as a reader does; False when it offers none such."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        return False
    action.doAction(names.index(name))
    return True


def points_of(label_text):
    return int(label_text) if label_text.lstrip("-").isdigit() else 0


def box_name_ok(name, caption, label_text, ticked):
    prefix = f"{caption}, {'отмечено, ' if ticked else ''}{points_of(label_text)} "
    return name.startswith(prefix) and name[len(prefix):] in ("очко", "очка", "очков")


def thrown(text):
    m = re.fullmatch(r"Выпало: ([1-6]), ([1-6]), ([1-6]), ([1-6]), ([1-6])", text)
    check(m, f"not the dice of a throw: {text!r}")
    return [int(g) for g in m.groups()]


def returned(text):
    m = re.fullmatch(r"Компьютер вернул (?:кость (\d)|кости ((?:\d, )*\d и \d))", text)
    check(m, f"not the computer's returned dice: {text!r}")
    numbers = m.group(1) or m.group(2)
    return [int(n) for n in re.findall(r"\d", numbers)]


def names_dialog(s):
    """The names dialog by keys: its fields are named, the computer plays player 2."""
    dialog = s.wait_for(lambda: s.window("Ввод имен игроков"), "the names dialog")
    s.wait_for(lambda: has(dialog, "active") and s.focused(dialog), "the names dialog's focus")
    fields = [e for e in s.elements(dialog) if e.getRole() == pyatspi.ROLE_TEXT]
    check([f.name for f in fields] == ["Игрок 1, введите ваше имя", "Игрок 2, введите ваше имя"],
          f"the name fields read {[f.name for f in fields]}")
    buttons = [e.name for e in s.elements(dialog) if e.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(buttons == ["Выход", "Играть !"], f"the dialog's buttons are {buttons}")
    # Nothing in any window that nobody can use: no unnamed default button, no switch, no player.
    for e in s.elements():
        check(not re.fullmatch(r"Button\d*|MoveBar|.*[Pp]layer.*", e.name or ""),
              f"an element nobody uses is in the tree: {e.name!r}")
        check(e.getRole() not in (pyatspi.ROLE_SLIDER, pyatspi.ROLE_SCROLL_BAR),
              f"a {e.getRoleName()} is in the tree: {e.name!r}")

    for key, target in (("Tab", "Игрок 2, введите ваше имя"), ("Tab", "Компьютер")):
        s.key(key)
        s.wait_for(lambda: (f := s.focused(dialog)) and f.name == target, f"focus on {target}")
    s.key("space")
    computer = s.element("Компьютер", dialog)
    s.wait_for(lambda: has(computer, "checked"), "the computer box ticked")
    s.key("Tab")
    s.wait_for(lambda: (f := s.focused(dialog)) and f.name == "Играть !", "focus on Играть !")
    s.key("space")
    close_announcer(s)


def close_announcer(s):
    announcer = s.wait_for(lambda: s.window("Передача хода"), "the turn announcer")
    s.wait_for(lambda: has(announcer, "active") and s.focused(announcer), "the announcer's focus")
    s.key("Return")
    s.wait_for(s.takes_keys, "the table ready for player 1")


def throw(s, kept_from=None):
    """A throw by Enter: one notification, with the faces the dice show."""
    start = len(s.notices)
    s.key("Return")
    [text] = s.notices_after(start, 1, "the throw's notification")
    faces = thrown(text)
    s.wait_for(s.takes_keys, "the cup at rest after the throw")
    check(s.notices[start:] == [text], f"one throw, notifications {s.notices[start:]}")
    check(faces == s.dice(), f"{text!r} but the dice read {s.dice()}")
    if kept_from is not None:
        for d in range(5):
            check(kept_from[d] in (0, faces[d]), f"a kept die changed: {kept_from} -> {faces}")
    ones, twos = s.boxes()
    for caption, (box, label) in zip(CAPTIONS, ones):
        check(box_name_ok(box.name, caption, label, has(box, "checked")),
              f"player 1's box reads {box.name!r} beside {label!r}")
    return faces


def hint(s):
    start = len(s.notices)
    s.key("F3")
    [text] = s.notices_after(start, 1, "the hint's notification")
    check(text.startswith("Совет: "), f"the hint said {text!r}")
    check(s.element(text, s.table()) is not None, f"the status bar does not show {text!r}")


def tick(s, pick=None):
    """Tab to the first open box of player 1, Space ticks it; or the Toggle action ticks the one
    that `pick` takes of his open boxes: its checked state and its name, and the total. Returns the
    count of notifications before the tick, where the computer's turn begins."""
    ones, _ = s.boxes()
    open_boxes = [(b, l) for b, l in ones if not has(b, "checked")]
    box, label = pick(open_boxes) if pick else open_boxes[0]
    caption = CAPTIONS[[b for b, _ in ones].index(box)]
    total = sum(points_of(l) for b, l in ones if has(b, "checked")) + points_of(label)
    if pick is None:
        s.key("Tab")
        s.wait_for(lambda: has(box, "focused"), f"focus on {caption}")
    checked, notices = len(s.checked), len(s.notices)
    if pick is None:
        s.key("space")
    else:
        check(act(box, "Toggle"), f"{caption} offers no Toggle in player 1's turn")
    s.wait_for(lambda: len(s.checked) > checked, "the tick's checked event")
    name, detail = s.checked[checked]
    check(detail == 1 and box_name_ok(name, caption, label, True),
          f"the tick's event: {name!r} checked={detail}")
    check(s.element(f"Сумма: {total}", s.table()) is not None,
          f"player 1's total does not read {total}")
    return notices


def computer_turn(s, start):
    """The computer's notifications from its first throw to its tick."""
    s.wait_for(lambda: any(n.startswith("Компьютер отметил") for n in s.notices[start:]),
               "the computer's tick")
    said = s.notices[start:]
    check(said[0] == "Компьютер бросил кости", f"the computer's turn began with {said[0]!r}")
    faces = thrown(said[1])
    throws, i = 1, 2
    while said[i].startswith("Компьютер вернул"):
        back = returned(said[i])
        check(back == sorted(set(back)), f"returned dice out of order: {said[i]!r}")
        again = thrown(said[i + 1])
        for d in range(1, 6):
            check(d in back or again[d - 1] == faces[d - 1], f"{faces} -> {again} after {back}")
        faces, throws, i = again, throws + 1, i + 2
    check(throws <= 3, f"{throws} throws in one turn")
    m = re.fullmatch(r"Компьютер отметил «(.+)»: (\d+)", said[i])
    check(m and i == len(said) - 1, f"the computer's turn ended with {said[i:]!r}")
    # The turn comes back to player 1; the computer's box reads what it scored.
    s.wait_for(lambda: s.window("Передача хода"), "the turn announcer for player 1")
    _, twos = s.boxes()
    box, label = twos[CAPTIONS.index(m.group(1))]
    check(has(box, "checked") and points_of(label) == int(m.group(2)) and
          box_name_ok(box.name, m.group(1), label, True),
          f"{said[i]!r} but the box reads {box.name!r} beside {label!r}")
    return box.name


def toggled_turn(s, which, pick):
    """A turn of player 1 ticked by the Toggle action of `pick`'s box. The computer's open box
    offers no Toggle in his turn, and its Toggle does nothing in the computer's own: the only boxes
    checked are the two ticks."""
    close_announcer(s)
    throw(s)
    checked = len(s.checked)
    _, twos = s.boxes()
    theirs = next(b for b, _ in twos if not has(b, "checked"))
    check(not act(theirs, "Toggle"), "the computer's box offers Toggle in player 1's turn")
    start = tick(s, pick)
    # The computer has the turn from the tick on, for some seconds yet: its first throw waits.
    _, twos = s.boxes()
    theirs = next(b for b, _ in twos if not has(b, "checked"))
    check(act(theirs, "Toggle"), "the computer's open box offers no Toggle in its turn")
    ticked = computer_turn(s, start)
    s.wait_for(lambda: (ticked, 1) in s.checked[checked:], "the computer's tick's checked event")
    events = s.checked[checked:]
    check(len(events) == 2 and all(detail == 1 and ", отмечено, " in name
                                   for name, detail in events),
          f"{which} open box toggled, yet the checked events are {events}")


def main(d):
    s = d.program(sys.argv[1], "the program", Reader)
    names_dialog(s)
    first = throw(s)
    hint(s)
    for key in ("1", "3"):
        s.key(key)
    s.wait_for(lambda: s.dice()[0] == 0 and s.dice()[2] == 0, "dice 1 and 3 in the cup")
    throw(s, kept_from=[0, first[1], 0, first[3], first[4]])
    hint(s)
    computer_turn(s, tick(s))
    for which, pick in TOGGLED.items():
        toggled_turn(s, which, pick)
    return ("names, throws, hint, ticks by key and by action, and the computer's turns read as "
            "expected")


if __name__ == "__main__":
    # No network, and no window manager: each key goes to the window that has the focus.
    desk.run(main, network=False, display=os.environ.get("ZORVIKI_TEST_DISPLAY"),
             window_manager=False, limit_s=LIMIT_S)
