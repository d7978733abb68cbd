#!/usr/bin/python3
# A turn against the computer played by keys while the test reads the program as a screen reader
# does, through AT-SPI: the names of the names dialog and of the category boxes, the notifications
# after each throw, each of the computer's actions and the hint, and the events of a tick. Then
# turns ticked through a box's Toggle action, as readers, voice control and switch access tick:
# it ticks the mover's own box as Space does, and does nothing on the other side's sheet or in the
# computer's turn.
#
# Usage: reader_test.py <zorviki binary>, from the project root (the program finds sound/ there).
# It runs itself inside a private session bus (dbus-run-session), starts the accessibility bus,
# and an Xvfb unless ZORVIKI_TEST_DISPLAY names an X server. Needs Debian's python3-pyatspi,
# at-spi2-core, xdotool and gdb; run it with the system python3.
import os
import re
import subprocess
import sys
import tempfile
import time
import traceback

SESSION_MARK = "ZORVIKI_A11Y_SESSION"
# The longest a condition may take on a loaded machine; the test never waits a fixed time.
LIMIT_S = 90

CAPTIONS = ["Зорвик", "Большой стрейт", "Малый стрейт", "Фулл хаус", "4 равных", "Выбор",
            "Шестерки", "Пятерки", "Четверки", "Тройки", "Двойки", "Единицы"]
FACE_WORDS = {"один": 1, "два": 2, "три": 3, "четыре": 4, "пять": 5, "шесть": 6}
# The turns ticked through the Toggle action: which of player 1's open boxes each one ticks.
TOGGLED = {"the last": lambda boxes: boxes[-1],
           "the middle": lambda boxes: boxes[len(boxes) // 2]}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Session:
    """The X server, the accessibility bus and the program, and what the test reads of them."""

    def __init__(self, binary):
        self.binary = binary
        self.xvfb = None
        self.bus = None
        self.program = None
        self.stderr = tempfile.TemporaryFile()
        self.app = None
        self.notices = []  # the texts of the notifications shown, in order
        self.checked = []  # (name, detail) of each checked-state change of a check box

    # ---- start and stop ----

    def start(self):
        display = os.environ.get("ZORVIKI_TEST_DISPLAY", "")
        if not display:
            display = self._start_xvfb()
        os.environ["DISPLAY"] = display
        self._start_bus()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        self.program = subprocess.Popen([self.binary], env=env, stderr=self.stderr)
        # Only now: the first use of AT-SPI asks the session bus for the accessibility bus, and
        # would start one of its own if ours were not there yet.
        global pyatspi, GLib
        import pyatspi
        from gi.repository import GLib
        # The table blocks while the dice land one by one, longer than AT-SPI's usual 0.8 s.
        pyatspi.setTimeout(LIMIT_S * 1000, LIMIT_S * 1000)
        pyatspi.Registry.registerEventListener(self._event, "object:state-changed:showing",
                                               "object:state-changed:checked")
        # Wakes the waits below to look at the tree again.
        GLib.timeout_add(50, lambda: True)
        self.app = self.wait_for(self._find_app, "the program on the accessibility bus")

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()  # written once the server takes connections
        check(number, "Xvfb did not start")
        return ":" + number

    def _start_bus(self):
        from gi.repository import Gio, GLib
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        deadline = time.monotonic() + LIMIT_S
        while not session.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                Gio.DBusCallFlags.NONE, -1, None).unpack()[0]:
            check(self.bus.poll() is None, "the accessibility bus launcher ended")
            check(time.monotonic() < deadline, "the accessibility bus did not come up")
            time.sleep(0.05)

    def stop(self):
        for process in (self.program, self.bus, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def report(self):
        """What a failure shows: the tree, the program's stderr and its threads' stacks."""
        print("---- accessibility tree ----")
        try:
            if self.app is not None:
                dump(self.app)
        except Exception as e:
            print(f"(tree unreadable: {e})")
        print("---- notifications ----")
        for text in self.notices:
            print(text)
        if self.program is not None and self.program.poll() is None:
            print("---- threads ----")
            sys.stdout.flush()
            subprocess.run(["gdb", "-batch", "-p", str(self.program.pid),
                            "-ex", "thread apply all bt"], stderr=subprocess.STDOUT)
        elif self.program is not None:
            print(f"---- the program ended with {self.program.returncode} ----")
        print("---- program stderr ----")
        self.stderr.seek(0)
        sys.stdout.flush()
        sys.stdout.buffer.write(self.stderr.read())
        sys.stdout.flush()

    # ---- reading ----

    def _event(self, event):
        try:
            role = event.source.getRole()
            if event.type.startswith("object:state-changed:showing"):
                if role == pyatspi.ROLE_NOTIFICATION and event.detail1:
                    self.notices.append(event.source.name)
            elif role == pyatspi.ROLE_CHECK_BOX:
                self.checked.append((event.source.name, event.detail1))
        except Exception as e:  # a source that is gone by now
            self.notices.append(f"(unreadable event {event.type}: {e})")

    def _find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None

    def wait_for(self, condition, what):
        """Runs the event loop until condition() gives something true, and returns that."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + LIMIT_S
        while True:
            check(self.program.poll() is None, f"the program ended while waiting for {what}")
            try:
                result = condition()
            except Exception:  # an element that went away between two calls
                result = None
            if result:
                return result
            check(time.monotonic() < deadline, f"timed out waiting for {what}")
            context.iteration(True)

    def press(self, key):
        subprocess.run(["xdotool", "key", key], check=True)

    def notices_after(self, start, count, what):
        """Waits for `count` notifications after the first `start` ones, and returns them."""
        self.wait_for(lambda: len(self.notices) >= start + count, what)
        return self.notices[start:start + count]

    # ---- the tree ----

    def elements(self, root=None):
        out = []

        def walk(acc):
            out.append(acc)
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is not None:
                    walk(child)

        walk(root or self.app)
        return out

    def window(self, title):
        for w in self.app:
            if w is not None and w.name == title and has(w, "showing"):
                return w
        return None

    def table(self):
        return next(w for w in self.app if w.getRole() == pyatspi.ROLE_FRAME)

    def sheet(self):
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

    def named(self, name, root=None):
        return next((e for e in self.elements(root) if e.name == name), None)

    def focused(self, root):
        return next((e for e in self.elements(root) if has(e, "focused")), None)

    def hint_enabled(self):
        """The table takes keys, and a person is to act: the hint's menu item is enabled."""
        table = self.table()
        item = self.named("Подсказка", table)
        return has(table, "active") and item is not None and has(item, "enabled")


def has(acc, state):
    return acc.getState().contains(getattr(pyatspi, "STATE_" + state.upper()))


def act(acc, name):
    """Does the element's action `name` as a reader does; False when it offers none such."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        return False
    action.doAction(names.index(name))
    return True


def dump(acc, depth=0):
    states = [pyatspi.stateToString(s) for s in acc.getState().getStates()]
    shown = ",".join(s for s in states if s in ("focused", "checked", "enabled", "showing"))
    print("  " * depth + f"[{acc.getRoleName()}] {acc.name!r} {acc.description!r} {shown}")
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1)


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
        s.press(key)
        s.wait_for(lambda: (f := s.focused(dialog)) and f.name == target, f"focus on {target}")
    s.press("space")
    computer = s.named("Компьютер", dialog)
    s.wait_for(lambda: has(computer, "checked"), "the computer box ticked")
    s.press("Tab")
    s.wait_for(lambda: (f := s.focused(dialog)) and f.name == "Играть !", "focus on Играть !")
    s.press("space")
    close_announcer(s)


def close_announcer(s):
    announcer = s.wait_for(lambda: s.window("Передача хода"), "the turn announcer")
    s.wait_for(lambda: has(announcer, "active") and s.focused(announcer), "the announcer's focus")
    s.press("Return")
    s.wait_for(s.hint_enabled, "the table ready for player 1")


def throw(s, kept_from=None):
    """A throw by Enter: one notification, with the faces the dice show."""
    start = len(s.notices)
    s.press("Return")
    [text] = s.notices_after(start, 1, "the throw's notification")
    faces = thrown(text)
    s.wait_for(s.hint_enabled, "the cup at rest after the throw")
    check(s.notices[start:] == [text], f"one throw, notifications {s.notices[start:]}")
    check(faces == s.dice(), f"{text!r} but the dice read {s.dice()}")
    if kept_from is not None:
        for d in range(5):
            check(kept_from[d] in (0, faces[d]), f"a kept die changed: {kept_from} -> {faces}")
    ones, twos = s.sheet()
    for caption, (box, label) in zip(CAPTIONS, ones):
        check(box_name_ok(box.name, caption, label, has(box, "checked")),
              f"player 1's box reads {box.name!r} beside {label!r}")
    return faces


def hint(s):
    start = len(s.notices)
    s.press("F3")
    [text] = s.notices_after(start, 1, "the hint's notification")
    check(text.startswith("Совет: "), f"the hint said {text!r}")
    check(s.named(text, s.table()) is not None, f"the status bar does not show {text!r}")


def tick(s, pick=None):
    """Tab to the first open box of player 1, Space ticks it; or the Toggle action ticks the one
    that `pick` takes of his open boxes: its checked state and its name, and the total. Returns the
    count of notifications before the tick, where the computer's turn begins."""
    ones, _ = s.sheet()
    open_boxes = [(b, l) for b, l in ones if not has(b, "checked")]
    box, label = pick(open_boxes) if pick else open_boxes[0]
    caption = CAPTIONS[[b for b, _ in ones].index(box)]
    total = sum(points_of(l) for b, l in ones if has(b, "checked")) + points_of(label)
    if pick is None:
        s.press("Tab")
        s.wait_for(lambda: has(box, "focused"), f"focus on {caption}")
    checked, notices = len(s.checked), len(s.notices)
    if pick is None:
        s.press("space")
    else:
        check(act(box, "Toggle"), f"{caption} offers no Toggle in player 1's turn")
    s.wait_for(lambda: len(s.checked) > checked, "the tick's checked event")
    name, detail = s.checked[checked]
    check(detail == 1 and box_name_ok(name, caption, label, True),
          f"the tick's event: {name!r} checked={detail}")
    check(s.named(f"Сумма: {total}", s.table()) is not None,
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
    _, twos = s.sheet()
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
    _, twos = s.sheet()
    theirs = next(b for b, _ in twos if not has(b, "checked"))
    check(not act(theirs, "Toggle"), "the computer's box offers Toggle in player 1's turn")
    start = tick(s, pick)
    # The computer has the turn from the tick on, for some seconds yet: its first throw waits.
    _, twos = s.sheet()
    theirs = next(b for b, _ in twos if not has(b, "checked"))
    check(act(theirs, "Toggle"), "the computer's open box offers no Toggle in its turn")
    ticked = computer_turn(s, start)
    s.wait_for(lambda: (ticked, 1) in s.checked[checked:], "the computer's tick's checked event")
    events = s.checked[checked:]
    check(len(events) == 2 and all(detail == 1 and ", отмечено, " in name
                                   for name, detail in events),
          f"{which} open box toggled, yet the checked events are {events}")


def main():
    if os.environ.get(SESSION_MARK) is None:
        os.environ[SESSION_MARK] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    s = Session(sys.argv[1])
    try:
        s.start()
        names_dialog(s)
        first = throw(s)
        hint(s)
        for key in ("1", "3"):
            s.press(key)
        s.wait_for(lambda: s.dice()[0] == 0 and s.dice()[2] == 0, "dice 1 and 3 in the cup")
        throw(s, kept_from=[0, first[1], 0, first[3], first[4]])
        hint(s)
        computer_turn(s, tick(s))
        for which, pick in TOGGLED.items():
            toggled_turn(s, which, pick)
        print("PASS: names, throws, hint, ticks by key and by action, and the computer's turns "
              "read as expected")
        return 0
    except Exception as e:
        print(f"FAIL: {e}")
        if not isinstance(e, Failure):
            traceback.print_exc(file=sys.stdout)
        s.report()
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
