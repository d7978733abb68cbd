# A desk for tests of the real program between two computers: an X server with openbox, a session
# bus with the accessibility bus, and real program instances read as a screen reader reads them
# (AT-SPI) and played by keys (xdotool), each key typed into the window that is active.
#
# Tests call desk.run(main) from their entry point: it re-runs the script inside a private network
# namespace (only lo, up, with a multicast route) and a private session bus, and on a failure
# prints each program's accessibility tree, its standard error and the stacks of its threads.
# Needs root (unshare), Debian's python3-pyatspi, at-spi2-core, xdotool, openbox and gdb; run it
# with the system python3 from the project root, where the program finds its sound/ folder.
import os
import re
import subprocess
import sys
import tempfile
import time
import traceback

# The longest a condition may take on a loaded machine; the tests never wait a fixed time.
LIMIT_S = 120

CAPTIONS = ["Зорвик", "Большой стрейт", "Малый стрейт", "Фулл хаус", "4 равных", "Выбор",
            "Шестерки", "Пятерки", "Четверки", "Тройки", "Двойки", "Единицы"]

_STAGE = "ZORVIKI_DESK_STAGE"

# The letters of the program's "&" keys.
MNEMONICS = "авдезиклмнопрсту"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(main):
    """Runs main(desk) inside its own network namespace and session bus; exits with its status."""
    stage = os.environ.get(_STAGE, "")
    if stage == "":
        os.environ[_STAGE] = "netns"
        os.execvp("unshare", ["unshare", "--net", "--", sys.executable] + sys.argv)
    if stage == "netns":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        subprocess.run(["ip", "route", "add", "224.0.0.0/4", "dev", "lo"], check=False)
        # Outgoing connections take their local ports above the game's, as scripts/netns.sh does.
        with open("/proc/sys/net/ipv4/ip_local_port_range", "w") as ports:
            ports.write("49152 60999")
        os.environ[_STAGE] = "bus"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    desk = Desk()
    try:
        desk.start()
        main(desk)
        print("PASS")
        status = 0
    except Exception as e:
        print(f"FAIL: {e}")
        if not isinstance(e, Failure):
            traceback.print_exc(file=sys.stdout)
        desk.report()
        status = 1
    finally:
        desk.stop()
    sys.exit(status)


class Program:
    """One instance of the program: its process, its accessible application, what it said."""

    def __init__(self, desk, binary, label):
        self.desk = desk
        self.label = label
        self.stderr = tempfile.TemporaryFile()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   LSAN_OPTIONS="suppressions=" + os.path.join(os.path.dirname(
                       os.path.abspath(__file__)), "lsan-desk.supp"),
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        self.process = subprocess.Popen([binary], env=env, stderr=self.stderr)
        self.notices = []  # the texts of the notifications it showed, in order
        self.app = desk.wait_for(self._find_app, f"{label} on the accessibility bus", self)

    def _find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def alive(self):
        return self.process.poll() is None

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

    def named(self, name, root=None):
        return next((e for e in self.elements(root) if e.name == name and has(e, "showing")),
                    None)

    def status(self):
        """The status bar's first panel: the network game's state there."""
        labels = [e for e in self.elements(self.table()) if e.getRole() == pyatspi.ROLE_LABEL]
        for label in labels:
            if label.name.startswith("Связь") or "сети" in label.name or "Соперник" in label.name:
                return label.name
        return ""

    def sheet(self, player):
        """The names of `player`'s twelve category boxes, as a reader speaks them."""
        boxes = [e for e in self.elements(self.table()) if e.getRole() == pyatspi.ROLE_CHECK_BOX]
        check(len(boxes) == 24, f"{self.label}: {len(boxes)} category boxes")
        return [b.name for b in boxes[(player - 1) * 12:player * 12]]

    def sums(self):
        names = [e.name for e in self.elements(self.table()) if e.name.startswith("Сумма: ")]
        check(len(names) == 2, f"{self.label}: the sums read {names}")
        return [int(n.split(": ")[1]) for n in names]

    def open_box(self, player):
        boxes = [e for e in self.elements(self.table()) if e.getRole() == pyatspi.ROLE_CHECK_BOX]
        return next((b for b in boxes[(player - 1) * 12:player * 12]
                     if has(b, "enabled") and not has(b, "checked")), None)

    # ---- keys ----

    def x_window(self, title):
        """The X window of this program with this title, shown."""
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                              str(self.process.pid), "--name", f"^{re.escape(title)}$"],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def keys(self, title, *keys):
        """Activates this program's window `title` and types the keys into it."""
        w = self.desk.wait_for(lambda: self.x_window(title), f"{self.label}'s window {title}",
                               self)
        for key in keys:
            # Each key again: a window that opens meanwhile takes the focus.
            self.desk.activate(w, f"{self.label}'s {title}", self,
                               accessible=lambda: self.window(title))
            subprocess.run(["xdotool", "key", key], check=True)

    def type(self, title, text):
        w = self.desk.wait_for(lambda: self.x_window(title), f"{self.label}'s window {title}",
                               self)
        self.desk.activate(w, f"{self.label}'s {title}", self,
                           accessible=lambda: self.window(title))
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)

    def menu(self, letter):
        """Chooses an item of the menu "Игра" by its letter (an X keysym). Alt alone, then the
        letters, each once the menu shows what it opened: Alt with the letter at once sometimes
        lost the letter under load."""
        bar = next(e for e in self.elements(self.table()) if e.getRole() == pyatspi.ROLE_MENU_BAR)
        self.keys("Зорвики", "alt")
        self.desk.wait_for(lambda: has(bar, "focused"), f"{self.label}'s menu bar", self)
        self.keys("Зорвики", "Cyrillic_i")
        self.desk.wait_for(lambda: self.named("Игра по сети…", self.table()),
                           f"{self.label}'s game menu", self)
        self.keys("Зорвики", letter)

    def press(self, title, button):
        """Moves the focus in the window `title` to `button` by Tab, and presses it by the space
        bar."""
        window = self.desk.wait_for(lambda: self.window(title), f"{self.label}'s {title}", self)
        for _ in range(8):
            now = self.desk.wait_for(lambda: focused(self, window), f"{self.label}: a focus",
                                     self)
            if now.name == button:
                self.keys(title, "space")
                return
            self.keys(title, "Tab")
            self.desk.wait_for(lambda: (f := focused(self, window)) and f != now,
                               f"{self.label}: the focus moved on from {now.name}", self)
        raise Failure(f"{self.label}: no button {button} in {title}")

    def report(self):
        print(f"==== {self.label} (pid {self.process.pid})")
        try:
            dump(self.app)
        except Exception as e:
            print(f"(tree unreadable: {e})")
        print(f"---- {self.label}'s notifications ----")
        for text in self.notices:
            print(text)
        if self.alive():
            print(f"---- {self.label}'s threads ----")
            sys.stdout.flush()
            subprocess.run(["gdb", "-batch", "-p", str(self.process.pid), "-iex",
                            "set debuginfod enabled off", "-ex", "thread apply all bt"],
                           stderr=subprocess.STDOUT)
        else:
            print(f"---- {self.label} ended with {self.process.returncode} ----")
        print(f"---- {self.label}'s stderr ----")
        self.stderr.seek(0)
        sys.stdout.flush()
        sys.stdout.buffer.write(self.stderr.read())
        sys.stdout.flush()


class Desk:
    def __init__(self):
        self.xvfb = None
        self.openbox = None
        self.bus = None
        self.programs = []

    def start(self):
        # The accessibility bus's socket is named after the display, in this folder: desks in
        # other network namespaces on the same display number would share it.
        self.runtime = tempfile.TemporaryDirectory()
        os.environ["XDG_RUNTIME_DIR"] = self.runtime.name
        # An X server of its own, also inside the suite: the desk binds letters in its keymap.
        display = self._start_xvfb()
        os.environ["DISPLAY"] = display
        map_cyrillic()
        self._start_openbox()
        self._start_bus()
        global pyatspi, GLib
        import pyatspi
        from gi.repository import GLib
        pyatspi.setTimeout(LIMIT_S * 1000, LIMIT_S * 1000)
        pyatspi.Registry.registerEventListener(self._event, "object:state-changed:showing")
        GLib.timeout_add(50, lambda: True)

    def program(self, binary, label):
        p = Program(self, binary, label)
        self.programs.append(p)
        return p

    def _event(self, event):
        try:
            if (event.source.getRole() == pyatspi.ROLE_NOTIFICATION and event.detail1):
                pid = event.source.getApplication().get_process_id()
                for p in self.programs:
                    if p.process.pid == pid:
                        p.notices.append(event.source.name)
        except Exception:
            pass  # a source that is gone by now

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        check(number, "Xvfb did not start")
        return ":" + number

    def _start_openbox(self):
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + LIMIT_S
        while b"window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 capture_output=True).stdout:
            check(self.openbox.poll() is None, "openbox ended")
            check(time.monotonic() < deadline, "openbox did not start")
            time.sleep(0.05)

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

    def wait_for(self, condition, what, *watched):
        """Runs the event loop until condition() gives something true, and returns that."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + LIMIT_S
        while True:
            for p in watched or self.programs:
                check(p.alive(), f"{p.label} ended while waiting for {what}")
            try:
                result = condition()
            except Exception:  # an element that went away between two calls
                result = None
            if result:
                return result
            check(time.monotonic() < deadline, f"timed out waiting for {what}")
            context.iteration(True)

    def activate(self, window, what, *watched, accessible=None):
        """Makes an X window the active one, as a click on it would, and waits for the focus. A
        window that has it is left alone: activating it again would close its open menu."""
        def focused():
            out = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True)
            return out.stdout.strip() == window

        if not focused():
            subprocess.run(["xdotool", "windowactivate", "--sync", window],
                           stderr=subprocess.DEVNULL)

            def activated():
                if focused():
                    return True
                subprocess.run(["xdotool", "windowactivate", window], stderr=subprocess.DEVNULL)
                return False

            self.wait_for(activated, f"{what} active", *watched)
        # Qt takes keys only once it has handled the focus itself: before that they are lost.
        if accessible is not None:
            self.wait_for(lambda: has(accessible(), "active"), f"{what} active in the program",
                          *watched)

    def report(self):
        for p in self.programs:
            p.report()

    def stop(self):
        for process in [p.process for p in self.programs] + [self.bus, self.openbox, self.xvfb]:
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def map_cyrillic():
    """Puts the letters of the program's "&" keys into the X server's keymap, on keycodes it leaves
    empty. A keysym missing from the map makes xdotool rebind a spare keycode for each key and bind
    it back, and a program reading the key after the next rebinding sees another letter; under
    load that lost menu keys."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    for name in ("XSync", "XCloseDisplay", "XFree"):
        getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync"
                                                            else [])
    display = x11.XOpenDisplay(None)
    check(display, "no X display for the keymap")
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    per = ctypes.c_int()
    current = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    empty = [low.value + i for i in range(count) if low.value + i > 8
             and all(current[i * per.value + j] == 0 for j in range(per.value))]
    x11.XFree(current)
    # X's Cyrillic keysyms follow the KOI8-R order; a capital is 0x20 above its small letter.
    koi8 = "юабцдефгхийклмнопярстужвьызшэщчъ"
    letters = [0x6c0 + koi8.index(c) for c in MNEMONICS]
    check(len(empty) >= len(letters), "no room in the keymap for the Russian letters")
    for keycode, small in zip(empty, letters):
        x11.XChangeKeyboardMapping(display, keycode, 2, (ctypes.c_ulong * 2)(small, small + 0x20), 1)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def has(acc, state):
    return acc.getState().contains(getattr(pyatspi, "STATE_" + state.upper()))


def dump(acc, depth=0):
    states = [pyatspi.stateToString(s) for s in acc.getState().getStates()]
    shown = ",".join(s for s in states if s in ("focused", "checked", "enabled", "showing"))
    print("  " * depth + f"[{acc.getRoleName()}] {acc.name!r} {shown}")
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1)


# ---- steps that several tests take ----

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
    p.desk.wait_for(lambda: (f := focused(p, dialog)) and f.name == "Играть !",
                    f"{p.label}: focus on Играть !", p)
    p.keys("Ввод имен игроков", "space")
    p.desk.wait_for(lambda: p.window("Передача хода"), f"{p.label}'s announcer", p)
    p.keys("Передача хода", "Return")
    p.desk.wait_for(lambda: takes_keys(p), f"{p.label}'s table", p)


def focused(p, root):
    return next((e for e in p.elements(root) if has(e, "focused")), None)


def takes_keys(p):
    """The table is active and a person there is to act: the hint's item is enabled."""
    table = p.table()
    item = next((e for e in p.elements(table) if e.name == "Подсказка"), None)
    return has(table, "active") and item is not None and has(item, "enabled")


def open_network_window(p):
    p.menu("Cyrillic_es")
    window = p.desk.wait_for(lambda: p.window("Игра по сети"), f"{p.label}'s network window")
    p.desk.wait_for(lambda: (f := focused(p, window)) and f.name == "Ваше имя",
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
    p.desk.wait_for(lambda: (f := focused(p, window)) and f.name == "Адрес компьютера друга",
                    f"{p.label}: focus on the address")
    p.type("Игра по сети", address)
    p.keys("Игра по сети", "Return")
    p.desk.wait_for(lambda: (f := focused(p, window)) and f.name == "Код приглашения",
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


LOST = "Связь с соперником потеряна"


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
    p.desk.wait_for(lambda: takes_keys(p), f"{p.label}'s local game at rest", p)


def quit_clean(p):
    """Leaves by "&Выход" and "&Да"; checks that the program ended well and that its standard
    error holds no sanitizer report (the test build checks memory, leaks and undefined
    behaviour)."""
    p.menu("Cyrillic_ve")
    p.desk.wait_for(lambda: p.window("Выход из программы"), f"{p.label}'s exit question", p)
    p.press("Выход из программы", "Да")
    try:
        status = p.process.wait(LIMIT_S)
    except subprocess.TimeoutExpired:
        raise Failure(f"{p.label} did not end after its exit question")
    p.stderr.seek(0)
    report = re.search(rb"^.*(Sanitizer|runtime error).*$", p.stderr.read(), re.M)
    check(report is None, f"{p.label}: {report and report.group(0).decode(errors='replace')}")
    check(status == 0, f"{p.label} ended with {status}")
