#!/usr/bin/python3
"""The real host (net_test_peer) against a peer that misbehaves, in one of the ways named on the
command line. Each case checks that the host reports the right fault, stays up, and then admits a
well-behaved guest when the rules allow it (a game that stays paused keeps the host busy). Runs
itself in a network namespace of its own (support/netns.py).

    hostile_test.py NET_TEST_PEER CASE
"""

import os
import queue
import select
import signal
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import peer  # noqa: E402
from support import netns  # noqa: E402

CODE = "K7M-4QX-9TR"
# A case whose game stays paused: the host then stays busy.
PAUSED = object()
WRONG = "K7M-4QX-9TS"
F = peer.FAULTS
# Long enough for a loaded machine, short enough for a test.
HANDSHAKE_MS = 2000
SILENCE_MS = 1500


class Host:
    def __init__(self, binary, handshake_ms=HANDSHAKE_MS, first_message_ms=None):
        first = ["--first-message-ms", str(first_message_ms)] if first_message_ms else []
        self.proc = subprocess.Popen(
            [binary, "host", CODE, "--handshake-ms", str(handshake_ms), "--silence-ms",
             str(SILENCE_MS), "--ping-ms", "500"] + first,
            stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()
        self.port = int(self.expect("listening")[1])

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.split())
        self.lines.put(["exited"])

    def expect(self, *words, timeout=30):
        """Waits for the event that starts with these words; returns its words."""
        deadline = time.monotonic() + timeout
        wanted = [str(w) for w in words]
        while True:
            try:
                event = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError("no %s; events: %s" % (wanted, self.seen))
            self.seen.append(event)
            if event[:len(wanted)] == wanted:
                return event
            if event == ["exited"]:
                raise AssertionError("the host exited; events: %s" % self.seen)

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)


def join(host, code=CODE, source=None):
    return peer.join("127.0.0.1", host.port, code, source)


def well_behaved_guest(host, source=None):
    """A guest that joins, trades a message and leaves."""
    session = join(host, source=source)
    host.expect("admitted")
    session.send(peer.NAME, peer.name_payload("Гость"))
    assert session.recv_until(peer.NAME) == (peer.NAME, peer.name_payload("Гость"))
    host.expect("received", peer.NAME)
    session.send(peer.BYE)
    host.expect("ended", F["Left"], "peer")
    session.conn.close()


def expect_fault_message(session, fault):
    """The host tells the guest why it ends the game, then closes."""
    assert session.recv_until(peer.FAULT) == (peer.FAULT, bytes([fault]))
    assert session.conn.closed_by_peer()


def case_wrong_code(host):
    for _ in range(5):
        try:
            join(host, WRONG)
            raise AssertionError("admitted with a wrong code")
        except peer.Refused as refused:
            assert refused.reason == F["WrongCode"], refused.reason
        host.expect("refused", "127.0.0.1", F["WrongCode"])
    # The address is locked out, even with the right code; another is not.
    try:
        join(host)
        raise AssertionError("admitted from a locked-out address")
    except peer.Refused as refused:
        assert refused.reason == F["TooManyAttempts"], refused.reason
    host.expect("refused", "127.0.0.1", F["TooManyAttempts"])
    return "127.0.0.2"


def case_garbage(host):
    conn = peer.Connection.to("127.0.0.1", host.port)
    conn.send_body(os.urandom(200))
    assert conn.closed_by_peer()
    host.expect("refused", "127.0.0.1", F["NotOurGame"])
    # Text where a frame belongs reads as a huge length.
    conn = peer.Connection.to("127.0.0.1", host.port)
    conn.send_raw(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
    assert conn.closed_by_peer()
    host.expect("refused", "127.0.0.1", F["Oversized"])


def case_oversized(host):
    conn = peer.Connection.to("127.0.0.1", host.port)
    conn.send_raw(b"\xff\xff" + b"x" * 4000)
    assert conn.closed_by_peer()
    host.expect("refused", "127.0.0.1", F["Oversized"])
    session = join(host)
    host.expect("admitted")
    session.conn.send_raw(b"\x04\x01")
    host.expect("ended", F["Oversized"], "here")
    expect_fault_message(session, F["Oversized"])


def case_replayed(host):
    session = join(host)
    host.expect("admitted")
    session.send(peer.TICK, bytes([3]))
    host.expect("received", peer.TICK, 3)
    session.conn.send_body(session.history[-1])
    host.expect("ended", F["Replayed"], "here")
    expect_fault_message(session, F["Replayed"])


def case_altered(host):
    session = join(host)
    host.expect("admitted")
    sealed = bytearray(session.sealed(peer.TICK, bytes([3])))
    sealed[10] ^= 0x04
    session.conn.send_body(bytes(sealed))
    host.expect("ended", F["Altered"], "here")
    expect_fault_message(session, F["Altered"])


def case_flood(host):
    session = join(host)
    host.expect("admitted")
    session.conn.send_raw(b"".join(peer.frame(session.sealed(peer.PING)) for _ in range(300)))
    host.expect("ended", F["Flood"], "here")
    expect_fault_message(session, F["Flood"])


def still_open(conn):
    conn.sock.setblocking(False)
    try:
        conn.sock.recv(1)
        return False
    except BlockingIOError:
        return True
    finally:
        conn.sock.setblocking(True)


def case_connection_flood(host):
    """Run with first-message and handshake times far longer than the test: every connection is
    silent and pushed out only by newer ones. Five each from eight addresses: at most one per
    address and four in all wait; a guest from yet another address still gets in."""
    sources = ["127.0.0.%d" % n for n in range(2, 10)]
    conns = [peer.Connection.to("127.0.0.1", host.port, source)
             for _ in range(5) for source in sources]
    open_ = {conn.sock: conn for conn in conns}
    deadline = time.monotonic() + 20
    while len(open_) > 4 and time.monotonic() < deadline:
        readable, _, _ = select.select(list(open_), [], [], 1)
        for sock in readable:
            if open_[sock].closed_by_peer(timeout=0):
                del open_[sock]
    waiting = [conn for conn in open_.values() if still_open(conn)]
    assert len(waiting) <= 4, len(waiting)
    addresses = [conn.sock.getsockname()[0] for conn in waiting]
    assert len(set(addresses)) == len(addresses), addresses
    session = returning(lambda: join(host, source="127.0.0.10"))
    host.expect("admitted", "127.0.0.10")
    session.send(peer.BYE)
    host.expect("ended", F["Left"], "peer")
    for conn in conns:
        conn.close()


class SilentFlood:
    """Silent connections from eight addresses, each opened again as soon as the host closes it,
    until the end of the `with` block."""

    def __init__(self, host):
        self.host = host
        self.stop = threading.Event()
        self.opened = 0
        self.thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self.thread.start()
        deadline = time.monotonic() + 30
        while self.opened < 40 and time.monotonic() < deadline:
            time.sleep(0.05)
        assert self.opened >= 40, "the flood did not get going: %d" % self.opened
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join(timeout=30)

    def _open(self, source):
        self.opened += 1
        return peer.Connection.to("127.0.0.1", self.host.port, source)

    def _run(self):
        conns = {}
        for n in range(2, 10):
            conn = self._open("127.0.0.%d" % n)
            conns[conn.sock] = conn
        while not self.stop.is_set():
            readable, _, _ = select.select(list(conns), [], [], 0.1)
            for sock in readable:
                conn = conns.pop(sock)
                source = sock.getsockname()[0]
                conn.close()
                conns_new = self._open(source)
                conns[conns_new.sock] = conns_new
        for conn in conns.values():
            conn.close()


def returning(attempt, within=5.0):
    """attempt() tried as the program's guest does after a drop, every half second, until it
    succeeds; it must within `within` seconds."""
    start = time.monotonic()
    while True:
        try:
            result = attempt()
            break
        except (peer.Closed, ConnectionError, socket.timeout):
            assert time.monotonic() - start < within, "not in after %.1f s" % within
            time.sleep(0.5)
    took = time.monotonic() - start
    assert took < within, "in only after %.1f s" % took
    return result


def case_silent_flood(host):
    """While the host waits for a guest, silent connections come from eight addresses as fast as
    they are closed: a guest still gets in within five seconds."""
    with SilentFlood(host):
        session = returning(lambda: join(host))
        host.expect("admitted", "127.0.0.1")
    session.send(peer.BYE)
    host.expect("ended", F["Left"], "peer")


def case_silent_flood_pause(host):
    """The same flood while a game is paused: the guest returns within five seconds."""
    session = join(host)
    host.expect("admitted")
    session.send(peer.TICK, bytes([3]))
    host.expect("received", peer.TICK, 3)
    session.conn.close()
    host.expect("paused", F["Lost"])
    with SilentFlood(host):
        returning(lambda: peer.resume(session, "127.0.0.1", host.port))
        host.expect("resumed", "127.0.0.1")
    session.send(peer.TICK, bytes([4]))
    host.expect("received", peer.TICK, 4)
    session.send(peer.BYE)
    host.expect("ended", F["Left"], "peer")


def case_silent(host):
    conn = peer.Connection.to("127.0.0.1", host.port)
    host.expect("refused", "127.0.0.1", F["HandshakeTimeout"])
    assert conn.closed_by_peer()
    session = join(host)
    host.expect("admitted")
    # The host pings while it waits; a peer that never answers is taken for a dropped connection:
    # the host closes it and waits for the guest's return, which then goes on where it was.
    assert session.recv() == (peer.PING, b"")
    host.expect("paused", F["Lost"])
    # Its pings, then the close; no fault message.
    try:
        while session.recv()[0] == peer.PING:
            pass
        raise AssertionError("a message other than a ping")
    except (peer.Closed, ConnectionError):
        pass
    peer.resume(session, "127.0.0.1", host.port)
    host.expect("resumed", "127.0.0.1")
    session.send(peer.TICK, bytes([9]))
    host.expect("received", peer.TICK, 9)
    session.send(peer.BYE)
    host.expect("ended", F["Left"], "peer")


def case_killed(host):
    here = os.path.dirname(os.path.abspath(__file__))
    child = subprocess.Popen(
        [sys.executable, "-c",
         "import sys, time; sys.path.insert(0, %r); import peer\n"
         "s = peer.join('127.0.0.1', %d, %r)\nprint('in', flush=True)\ntime.sleep(600)"
         % (here, host.port, CODE)],
        stdout=subprocess.PIPE, text=True)
    assert child.stdout.readline().strip() == "in"
    host.expect("admitted")
    child.send_signal(signal.SIGKILL)
    child.wait()
    host.expect("paused", F["Lost"])
    # Nobody can come back in its place: the game stays paused, and busy.
    assert expect_refused(join, host) == F["Busy"]
    host.expect("refused", "127.0.0.1", F["Busy"])
    return PAUSED


def expect_refused(attempt, *args):
    """The host's reason for refusing attempt(*args)."""
    try:
        attempt(*args)
    except peer.Refused as refused:
        return refused.reason
    raise AssertionError("let in")


def case_resume_stranger(host):
    """While the connection is down, someone with the code but not the session: a new admission
    and a return with a key made from the code are refused; the real guest then returns, and what
    it sent while down arrives once."""
    session = join(host)
    host.expect("admitted")
    session.send(peer.TICK, bytes([1]))
    host.expect("received", peer.TICK, 1)
    assert session.recv_until(peer.TICK) == (peer.TICK, bytes([1]))
    session.conn.close()
    host.expect("paused", F["Lost"])
    assert expect_refused(join, host) == F["Busy"]
    host.expect("refused", "127.0.0.1", F["Busy"])
    key = peer.derive_key(CODE, session.game_id)
    stranger = peer.Session(None, b"", b"", session.game_id,
                            peer.resume_key(key, session.game_id, os.urandom(32), os.urandom(32)))
    for _ in range(2):
        assert expect_refused(peer.resume, stranger, "127.0.0.1", host.port) == F["ResumeUnproven"]
        host.expect("refused", "127.0.0.1", F["ResumeUnproven"])
    # Another game's id is a closed game.
    other = peer.Session(None, b"", b"", os.urandom(16), session.resume_key)
    assert expect_refused(peer.resume, other, "127.0.0.1", host.port) == F["GameClosed"]
    host.expect("refused", "127.0.0.1", F["GameClosed"])
    # Sent while the connection was down: it goes with the return.
    session.sealed(peer.TICK, bytes([2]))
    assert peer.resume(session, "127.0.0.1", host.port) == 1
    host.expect("resumed", "127.0.0.1")
    host.expect("received", peer.TICK, 2)
    assert session.recv_until(peer.TICK) == (peer.TICK, bytes([2]))
    session.send(peer.BYE)
    host.expect("ended", F["Left"], "peer")


def case_python_host(binary):
    """The real guest against a Python host: a host that cannot prove the code, then a good one."""
    server = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
    server.bind(("::1", 0))
    server.listen()
    port = server.getsockname()[1]
    for forged in (True, False):
        guest = subprocess.Popen([binary, "guest", "[::1]:%d" % port, CODE],
                                 stdout=subprocess.PIPE, text=True)
        session = peer.serve(server, CODE, forged_welcome=forged)
        if forged:
            assert guest.stdout.readline().split() == ["ended", str(F["HostUnproven"]), "here"]
        else:
            assert guest.stdout.readline().split()[0] == "admitted"
            assert session.recv_until(peer.NAME) == (peer.NAME, peer.name_payload("Гость"))
            session.send(peer.TICK, bytes([7]))
            assert guest.stdout.readline().split() == ["received", str(peer.TICK), "7"]
            session.send(peer.BYE)
            assert guest.stdout.readline().split() == ["ended", str(F["Left"]), "peer"]
        assert guest.wait(timeout=30) == 0


def main():
    netns.enter()
    binary, case = sys.argv[1], sys.argv[2]
    if case == "python_host":
        case_python_host(binary)
        print("ok", case)
        return
    host = Host(binary, 600000 if case == "connection_flood" else HANDSHAKE_MS,
                600000 if case == "connection_flood" else None)
    try:
        source = globals()["case_" + case](host)
        assert host.alive(), "the host died"
        if source is not PAUSED:
            well_behaved_guest(host, source)
        assert host.alive(), "the host died"
    finally:
        host.stop()
    print("ok", case)


if __name__ == "__main__":
    main()
