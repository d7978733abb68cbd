"""A TCP proxy between a guest and the host's port, for tests of a connection that drops and comes
back: it passes whole frames both ways until it is told to go down, then cuts every connection
through it and closes new ones at once until it is told to come back. A cut can be armed to fall
just before the first frame of a given message type in one direction, so that it comes at an
exact point of the protocol (byte [1] of a body is its type, also after admission: only the MAC
follows the payload).

    proxy = Proxy(host_port); proxy.start()
    ... the guest connects to 127.0.0.1:proxy.port ...
    proxy.cut_at(peer.REVEAL, from_guest=True); proxy.wait_down()
    proxy.up()

One thread owns every socket; the calls from other threads are carried out on it, and return once
they have taken effect."""

import queue
import selectors
import socket
import struct
import sys
import threading
import time
import traceback


class Proxy:
    def __init__(self, target_port, target_host="127.0.0.1", listen_host="127.0.0.1"):
        self.target = (target_host, target_port)
        self.server = socket.create_server((listen_host, 0))
        self.server.setblocking(False)
        self.port = self.server.getsockname()[1]
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.server, selectors.EVENT_READ, self._accept)
        self._wake_read, self._wake_write = socket.socketpair()
        self.selector.register(self._wake_read, selectors.EVENT_READ, self._commands)
        self._calls = queue.Queue()
        self._pipes = []
        self._down = False
        self._trigger = None  # (type, from_guest)
        self._changed = threading.Condition()
        self.connections = 0  # passed to the host
        self.closed_at_once = 0  # refused while down
        self.cuts = 0
        self.went_down = None  # time.monotonic() of the latest cut
        self.came_up = None  # and of the latest return
        self.seen = []  # (from_guest, type) of every frame passed, in order
        self.game_id = None  # from the host's challenge, as anyone on the path sees it
        self.events = []  # (time.monotonic(), what), for a failing test's report
        self._stopped = False
        self._thread = threading.Thread(target=self._loop, daemon=True, name="proxy")

    def start(self):
        self._thread.start()
        return self

    # ---- from other threads ----

    def down(self):
        """Cuts every connection now; new ones are closed at once until up()."""
        self._call(self._go_down)

    def up(self):
        self._call(self._go_up)

    def cut_at(self, kind, from_guest=True):
        """Goes down just before the first frame of type `kind` that would pass in that
        direction; that frame is lost with its connection, as in a network that fails."""
        self._call(lambda: setattr(self, "_trigger", (kind, from_guest)))

    def is_down(self):
        with self._changed:
            return self._down

    def wait_down(self, limit_s):
        """Waits for an armed cut; False if it has not come within limit_s."""
        with self._changed:
            return self._changed.wait_for(lambda: self._down, limit_s)

    def stop(self):
        if not self._thread.is_alive():
            return
        self._call(self._stop)
        self._thread.join()

    def _call(self, action):
        done = threading.Event()
        self._calls.put((action, done))
        self._wake_write.send(b"x")
        if not done.wait(30):
            raise RuntimeError("the proxy's thread did not answer")

    # ---- on the proxy's thread ----

    def _loop(self):
        while not self._stopped:
            for key, _ in self.selector.select():
                key.data(key.fileobj)
        for s in [self.server, self._wake_read, self._wake_write]:
            s.close()
        self.selector.close()

    def _commands(self, wake):
        wake.recv(4096)
        while True:
            try:
                action, done = self._calls.get_nowait()
            except queue.Empty:
                return
            action()
            done.set()

    def _stop(self):
        self._go_down()
        self._stopped = True

    def _note(self, what):
        self.events.append((time.monotonic(), what))

    def report(self):
        start = self.events[0][0] if self.events else 0
        lines = [f"{t - start:9.3f} {what}" for t, what in self.events]
        frame = sys._current_frames().get(self._thread.ident)
        if frame is not None:
            lines += ["its thread, at the end:"] + traceback.format_stack(frame)
        return "\n".join(lines)

    def _go_down(self):
        with self._changed:
            if not self._down:
                self.cuts += 1
                self.went_down = time.monotonic()
                self._note(f"down, cutting {len(self._pipes)} connections")
            self._down = True
            self._trigger = None
            self._changed.notify_all()
        for pipe in self._pipes:
            pipe.close()
        self._pipes = []

    def _go_up(self):
        self._note("up")
        self.came_up = time.monotonic()
        with self._changed:
            self._down = False
            self._changed.notify_all()

    def _accept(self, server):
        try:
            guest, _ = server.accept()
        except BlockingIOError:
            return
        if self._down:
            # Closed, not reset: a reset just after the handshake makes Qt's connect() start
            # over on the same socket, and one try of the guest would show as many.
            guest.close()
            self.closed_at_once += 1
            self._note("a connection closed at once")
            return
        try:
            host = socket.create_connection(self.target, timeout=10)
        except OSError:
            guest.close()
            return
        self.connections += 1
        self._note(f"connection {self.connections} passed")
        pipe = Pipe(self, guest, host)
        self._pipes.append(pipe)
        self.selector.register(guest, selectors.EVENT_READ, lambda s: self._read(pipe, True))
        self.selector.register(host, selectors.EVENT_READ, lambda s: self._read(pipe, False))

    def _read(self, pipe, from_guest):
        source, sink = (pipe.guest, pipe.host) if from_guest else (pipe.host, pipe.guest)
        try:
            data = source.recv(65536)
        except OSError:
            data = b""
        if not data:
            # One side closed: the other is told by a close too, as a network path would.
            self._note(f"closed by the {'guest' if from_guest else 'host'}")
            self._drop(pipe)
            return
        buffer = pipe.buffers[from_guest]
        buffer += data
        # Whole frames only, so that a cut can come just before one.
        while len(buffer) >= 2:
            (length,) = struct.unpack(">H", buffer[:2])
            if len(buffer) < 2 + length:
                return
            kind = buffer[3] if length >= 2 else None
            if self._trigger == (kind, from_guest):
                self._note(f"the cut falls before type {kind} {direction(from_guest)}")
                self._go_down()
                return
            if kind == 2 and not from_guest and length >= 18:
                self.game_id = bytes(buffer[4:20])
            try:
                sink.sendall(buffer[:2 + length])
            except OSError:
                self._drop(pipe)
                return
            self.seen.append((from_guest, kind))
            self._note(f"type {kind} {direction(from_guest)}")
            del buffer[:2 + length]

    def _drop(self, pipe):
        if pipe in self._pipes:
            self._pipes.remove(pipe)
            pipe.close()


class Pipe:
    def __init__(self, proxy, guest, host):
        self.proxy = proxy
        self.guest = guest
        self.host = host
        # A send to a program that does not read fails rather than stalling every connection.
        for s in (guest, host):
            s.settimeout(10)
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buffers = {True: bytearray(), False: bytearray()}

    def close(self):
        for s in (self.guest, self.host):
            try:
                self.proxy.selector.unregister(s)
            except (KeyError, ValueError):
                pass
            reset(s)


def direction(from_guest):
    return "from the guest" if from_guest else "to the guest"


def reset(sock):
    """Closes with a reset: the other end learns at once that the connection is gone."""
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    sock.close()
