# The desk of the tests of the real program: an X server (with openbox), a session bus with the
# accessibility bus, and real program instances read as a screen reader reads them (AT-SPI) and
# played by keys (xdotool), each key typed into the window that is active.
#
# Tests call desk.run(main) from their entry point: it re-runs the script inside a network
# namespace of its own (support/netns.py) and a private session bus, and on a failure prints each
# program's accessibility tree, its notifications, its standard error and the stacks of its
# threads. Needs root (for the namespace), Debian's python3-pyatspi, at-spi2-core, xdotool,
# openbox and gdb; run it with the system python3 from the project root, where the program finds
# its sound/ folder. The steps of a game that several tests take are in support/play.py.
import os
import re
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi
from gi.repository import Gio, GLib

from support import netns

# The longest a condition may take on a loaded machine; the tests never wait a fixed time.
LIMIT_S = 120

_BUS = "ZORVIKI_DESK_BUS"

# The letters of the program's "&" keys.
MNEMONICS = "авдезиклмнопрсту"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(main, network=True, display=None, window_manager=True, limit_s=LIMIT_S):
    """Runs main(desk) inside a private session bus, and unless `network` is false inside a
    network namespace of its own; exits with its status. A text main returns follows the PASS.
    `display`: an X server to use, its keymap left alone; without it, an Xvfb of the desk's own,
    with the letters of the program's "&" keys in its keymap. `window_manager`: openbox on it.
    `limit_s`: the longest one condition may take."""
    if network:
        netns.enter()
    if os.environ.get(_BUS) != "1":
        os.environ[_BUS] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    desk = Desk(limit_s)
    try:
        desk.start(display, window_manager)
        said = main(desk)
        print(f"PASS: {said}" if said else "PASS")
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
        """The first element of this name that shows."""
        return next((e for e in self.elements(root) if e.name == name and has(e, "showing")),
                    None)

    def element(self, name, root=None):
        """The first element of this name, shown or not."""
        return next((e for e in self.elements(root) if e.name == name), None)

    def focused(self, root):
        return next((e for e in self.elements(root) if has(e, "focused")), None)

    def takes_keys(self):
        """The table is active and a person there is to act: the hint's item is enabled."""
        table = self.table()
        item = self.element("Подсказка", table)
        return has(table, "active") and item is not None and has(item, "enabled")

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
            now = self.desk.wait_for(lambda: self.focused(window), f"{self.label}: a focus",
                                     self)
            if now.name == button:
                self.keys(title, "space")
                return
            self.keys(title, "Tab")
            self.desk.wait_for(lambda: (f := self.focused(window)) and f != now,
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
    def __init__(self, limit_s=LIMIT_S):
        self.limit_s = limit_s
        self.xvfb = None
        self.openbox = None
        self.bus = None
        self.programs = []

    def start(self, display=None, window_manager=True):
        # The accessibility bus's socket is named after the display, in this folder: desks in
        # other network namespaces on the same display number would share it.
        self.runtime = tempfile.TemporaryDirectory()
        os.environ["XDG_RUNTIME_DIR"] = self.runtime.name
        if not display:
            # An X server of its own, also inside the suite: the desk binds letters in its keymap.
            display = self._start_xvfb()
            map_cyrillic(display)
        os.environ["DISPLAY"] = display
        if window_manager:
            self._start_openbox()
        # Before the first call into AT-SPI: that asks the session bus for the accessibility bus,
        # and would start one of its own if this one were not there yet.
        self._start_bus()
        # The table blocks while the dice land one by one, longer than AT-SPI's usual 0.8 s.
        pyatspi.setTimeout(self.limit_s * 1000, self.limit_s * 1000)
        self.listen(self._event, "object:state-changed:showing")
        # Wakes the waits below to look at the tree again.
        GLib.timeout_add(50, lambda: True)

    def program(self, binary, label, kind=Program):
        """Starts the program, as `kind` (Program or a test's own kind of it), once it is on the
        accessibility bus."""
        p = kind(self, binary, label)
        self.programs.append(p)
        return p

    def listen(self, handler, *events):
        """Calls handler(event) for each AT-SPI event of these types, while a wait runs."""
        pyatspi.Registry.registerEventListener(handler, *events)

    def _event(self, event):
        """Keeps each notification that shows with the program that showed it."""
        try:
            if (event.source.getRole() == pyatspi.ROLE_NOTIFICATION and event.detail1):
                pid = event.source.getApplication().get_process_id()
                for p in self.programs:
                    if p.process.pid == pid:
                        p.notices.append(event.source.name)
        except Exception as e:  # a source that is gone by now
            self.unreadable(event, e)

    def unreadable(self, event, error):
        """Notes an event whose source went before it was read, among every program's
        notifications: whose it was is unknown, and a test that counts them sees it."""
        for p in self.programs:
            p.notices.append(f"(unreadable event {event.type}: {error})")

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

    def _start_openbox(self):
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + self.limit_s
        while b"window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 capture_output=True).stdout:
            check(self.openbox.poll() is None, "openbox ended")
            check(time.monotonic() < deadline, "openbox did not start")
            time.sleep(0.05)

    def _start_bus(self):
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        deadline = time.monotonic() + self.limit_s
        while not session.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                Gio.DBusCallFlags.NONE, -1, None).unpack()[0]:
            check(self.bus.poll() is None, "the accessibility bus launcher ended")
            check(time.monotonic() < deadline, "the accessibility bus did not come up")
            time.sleep(0.05)

    def wait_for(self, condition, what, *watched):
        """Runs the event loop until condition() gives something true, and returns that. Fails
        at once when one of the `watched` programs (all of them, when none is named) ends."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + self.limit_s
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


def map_cyrillic(display_name):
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
    display = x11.XOpenDisplay(display_name.encode())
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
        x11.XChangeKeyboardMapping(display, keycode, 2,
                                   (ctypes.c_ulong * 2)(small, small + 0x20), 1)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def has(acc, state):
    return acc.getState().contains(getattr(pyatspi, "STATE_" + state.upper()))


def dump(acc, depth=0):
    states = [pyatspi.stateToString(s) for s in acc.getState().getStates()]
    shown = ",".join(s for s in states if s in ("focused", "checked", "enabled", "showing"))
    print("  " * depth + f"[{acc.getRoleName()}] {acc.name!r} {acc.description!r} {shown}")
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1)
