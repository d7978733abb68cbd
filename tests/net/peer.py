#!/usr/bin/python3
"""The wire protocol, version 1, written again from its description in Python's standard
library, for both ends: the hostile tests drive it against the real host, and its answers are the
known answers of the C++ tests (the two implementations check each other).

    python3 peer.py answers      prints the known answers the C++ tests hold
    python3 peer.py corpus DIR   writes one frame of each message type into DIR
"""

import hashlib
import hmac
import os
import socket
import struct
import sys
import threading
import time

VERSION = 1
MAX_BODY = 1024
KEY_ITERATIONS = 30000
ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ"

HELLO, CHALLENGE, PROOF, WELCOME, REFUSED = 1, 2, 3, 4, 5
RESUME_HELLO, RESUME_CHALLENGE, RESUME_PROOF, RESUME_WELCOME = 6, 7, 8, 9
NAME, THROW, COMMIT, REVEAL, RETURN, TICK, DIGEST, ASK, ANSWER, BYE, PING, FAULT = range(16, 28)

# The fault numbers the tests look for (net/Fault.h).
FAULTS = {
    "WrongCode": 1, "Busy": 2, "TooManyAttempts": 3, "OtherVersion": 4, "NotOurGame": 5,
    "HostUnproven": 6, "HandshakeTimeout": 7, "Closed": 8, "Oversized": 14, "Altered": 15,
    "Replayed": 16, "BadAck": 17, "Malformed": 18, "UnknownType": 19, "Lost": 20, "Flood": 21,
    "Left": 23, "RevealMismatch": 26, "NoReveal": 27, "OutOfTurn": 64, "FourthThrow": 67,
    "OtherDice": 69, "TickBeforeThrow": 70, "DieNotOnTable": 72, "ResumeUnproven": 28,
    "GameClosed": 29, "QuestionPending": 76, "DigestMissing": 77,
}


def code_symbols(typed):
    symbols = typed.replace("-", "").replace(" ", "").upper()
    assert len(symbols) == 9 and all(c in ALPHABET for c in symbols), typed
    return symbols.encode()


def derive_key(code, game_id):
    return hashlib.pbkdf2_hmac("sha256", code_symbols(code), b"zorviki/1" + game_id,
                               KEY_ITERATIONS, 32)


def mac(key, *parts):
    return hmac.new(key, b"".join(parts), hashlib.sha256).digest()


def guest_proof(key, game_id, host_nonce, guest_nonce):
    return mac(key, b"zorviki/1 guest", game_id, host_nonce, guest_nonce)


def host_proof(key, game_id, host_nonce, guest_nonce):
    return mac(key, b"zorviki/1 host", game_id, guest_nonce, host_nonce)


def session_keys(key, game_id, host_nonce, guest_nonce):
    """(host to guest, guest to host)"""
    shared = mac(key, b"zorviki/1 session", game_id, host_nonce, guest_nonce)
    return mac(shared, b"host to guest"), mac(shared, b"guest to host")


def resume_key(key, game_id, host_nonce, guest_nonce):
    shared = mac(key, b"zorviki/1 session", game_id, host_nonce, guest_nonce)
    return mac(shared, b"resume")


def resume_proof(rkey, prover, game_id, host_nonce, guest_nonce, received):
    """A returning side's proof of the session: prover "host" or "guest", fresh nonces of this
    return, and what the prover has received so far."""
    count = struct.pack(">I", received)
    if prover == "host":
        return mac(rkey, b"zorviki/1 resume host", game_id, guest_nonce, host_nonce, count)
    return mac(rkey, b"zorviki/1 resume guest", game_id, host_nonce, guest_nonce, count)


def frame(body):
    return struct.pack(">H", len(body)) + body


# Admission bodies.
def hello(guest_nonce, version=VERSION):
    return bytes([version, HELLO]) + b"ZRVK" + guest_nonce


def challenge(game_id, host_nonce):
    return bytes([VERSION, CHALLENGE]) + game_id + host_nonce


def proof(value):
    return bytes([VERSION, PROOF]) + value


def welcome(value):
    return bytes([VERSION, WELCOME]) + value


def refused(reason):
    return bytes([VERSION, REFUSED, reason])


def resume_hello(game_id, guest_nonce):
    return bytes([VERSION, RESUME_HELLO]) + b"ZRVK" + game_id + guest_nonce


def resume_challenge(host_nonce):
    return bytes([VERSION, RESUME_CHALLENGE]) + host_nonce


def resume_answer(kind, received, value):
    """A resume proof or welcome: what the sender has received so far, and its MAC."""
    return bytes([VERSION, kind]) + struct.pack(">I", received) + value


# Bodies after admission, without the MAC.
def body(kind, seq, ack, payload=b"", version=VERSION):
    return bytes([version, kind]) + struct.pack(">II", seq, ack) + payload


def seal(key, unsigned):
    return unsigned + mac(key, unsigned)


def name_payload(text):
    return text.encode("utf-8")


# The fair dice.
def context(game_id, game, turn, throw, mask):
    return game_id + struct.pack(">HBBB", game, turn, throw, mask)


def commitment(ctx, side, nonce):
    return hashlib.sha256(b"zorviki/1 commit" + ctx + side + nonce).digest()


def draw_faces(key, ctx, count):
    faces = []
    block = 0
    while len(faces) < count:
        for byte in mac(key, b"zorviki/1 dice", ctx, bytes([block])):
            if byte < 252 and len(faces) < count:
                faces.append(byte % 6 + 1)
        block += 1
    return faces


def faces(ctx, host_nonce, guest_nonce):
    mask = ctx[-1]
    drawn = iter(draw_faces(host_nonce + guest_nonce, ctx, bin(mask).count("1")))
    return [next(drawn) if mask >> die & 1 else 0 for die in range(5)]


class Closed(Exception):
    pass


class Connection:
    """One TCP connection that speaks frames."""

    def __init__(self, sock):
        self.sock = sock

    @classmethod
    def to(cls, host, port, source=None, timeout=10):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        sock = socket.socket(family, socket.SOCK_STREAM)
        sock.settimeout(timeout)
        if source:
            sock.bind((source, 0))
        sock.connect((host, port))
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        return cls(sock)

    def send_raw(self, data):
        self.sock.sendall(data)

    def send_body(self, data):
        self.send_raw(frame(data))

    def _exactly(self, size):
        data = b""
        while len(data) < size:
            chunk = self.sock.recv(size - len(data))
            if not chunk:
                raise Closed()
            data += chunk
        return data

    def recv_body(self):
        (length,) = struct.unpack(">H", self._exactly(2))
        return self._exactly(length)

    def closed_by_peer(self, timeout=10):
        """True once the other side closes; False if it sends something first."""
        self.sock.settimeout(timeout)
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def close(self):
        self.sock.close()


class Session:
    """The numbered, authenticated messages after admission."""

    def __init__(self, conn, send_key, receive_key, game_id=None, resume_key=None):
        self.conn = conn
        self.send_key = send_key
        self.receive_key = receive_key
        self.game_id = game_id
        self.resume_key = resume_key
        self.sent = 0
        self.received = 0
        self.history = []

    def sealed(self, kind, payload=b""):
        self.sent += 1
        data = seal(self.send_key, body(kind, self.sent, self.received, payload))
        self.history.append(data)
        return data

    def send(self, kind, payload=b""):
        self.conn.send_body(self.sealed(kind, payload))

    def recv(self):
        """(type, payload) of the next message, checked as the protocol asks."""
        data = self.conn.recv_body()
        unsigned, tag = data[:-32], data[-32:]
        assert hmac.compare_digest(mac(self.receive_key, unsigned), tag), "bad MAC"
        version, kind, seq, ack = struct.unpack(">BBII", unsigned[:10])
        assert version == VERSION and seq == self.received + 1 and ack <= self.sent
        self.received = seq
        return kind, unsigned[10:]

    def recv_until(self, wanted):
        """(type, payload) of the first message of the wanted type; the others are skipped."""
        while True:
            kind, payload = self.recv()
            if kind == wanted:
                return kind, payload


class Refused(Exception):
    def __init__(self, reason):
        super().__init__(reason)
        self.reason = reason


def join(host, port, code, source=None):
    """Connects as a guest and proves the code: the session, or Refused with the host's reason."""
    conn = Connection.to(host, port, source)
    guest_nonce = os.urandom(32)
    conn.send_body(hello(guest_nonce))
    reply = conn.recv_body()
    if reply[1] == REFUSED:
        raise Refused(reply[2])
    assert reply[:2] == bytes([VERSION, CHALLENGE]) and len(reply) == 50, reply
    game_id, host_nonce = reply[2:18], reply[18:]
    key = derive_key(code, game_id)
    conn.send_body(proof(guest_proof(key, game_id, host_nonce, guest_nonce)))
    reply = conn.recv_body()
    if reply[1] == REFUSED:
        raise Refused(reply[2])
    assert hmac.compare_digest(reply[2:], host_proof(key, game_id, host_nonce, guest_nonce))
    to_guest, to_host = session_keys(key, game_id, host_nonce, guest_nonce)
    return Session(conn, to_host, to_guest, game_id,
                   resume_key(key, game_id, host_nonce, guest_nonce))


def resume(session, host, port, source=None):
    """Returns to the session on a new connection as its guest, with the session's resume key
    (which a stranger may forge): sends again what the host has not received, and gives the host's
    count of received messages; Refused with the host's reason."""
    conn = Connection.to(host, port, source)
    guest_nonce = os.urandom(32)
    conn.send_body(resume_hello(session.game_id, guest_nonce))
    reply = conn.recv_body()
    if reply[1] == REFUSED:
        raise Refused(reply[2])
    assert reply[:2] == bytes([VERSION, RESUME_CHALLENGE]) and len(reply) == 34, reply
    host_nonce = reply[2:]
    conn.send_body(resume_answer(RESUME_PROOF, session.received, resume_proof(
        session.resume_key, "guest", session.game_id, host_nonce, guest_nonce, session.received)))
    reply = conn.recv_body()
    if reply[1] == REFUSED:
        raise Refused(reply[2])
    assert reply[:2] == bytes([VERSION, RESUME_WELCOME]) and len(reply) == 38, reply
    (theirs,) = struct.unpack(">I", reply[2:6])
    assert hmac.compare_digest(reply[6:], resume_proof(session.resume_key, "host", session.game_id,
                                                       host_nonce, guest_nonce, theirs))
    session.conn = conn
    for data in session.history[theirs:]:
        conn.send_body(data)
    return theirs


def serve(server_socket, code, game_id=None, forged_welcome=False):
    """Accepts one guest as the host: the session, or None for a wrong code (refused)."""
    sock, _ = server_socket.accept()
    sock.settimeout(10)
    conn = Connection(sock)
    game_id = game_id or os.urandom(16)
    key = derive_key(code, game_id)
    request = conn.recv_body()
    assert request[:6] == bytes([VERSION, HELLO]) + b"ZRVK" and len(request) == 38
    guest_nonce = request[6:]
    host_nonce = os.urandom(32)
    conn.send_body(challenge(game_id, host_nonce))
    request = conn.recv_body()
    if not hmac.compare_digest(request[2:], guest_proof(key, game_id, host_nonce, guest_nonce)):
        conn.send_body(refused(FAULTS["WrongCode"]))
        conn.close()
        return None
    value = host_proof(key, game_id, host_nonce, guest_nonce)
    if forged_welcome:
        value = bytes([value[0] ^ 1]) + value[1:]
    conn.send_body(welcome(value))
    to_guest, to_host = session_keys(key, game_id, host_nonce, guest_nonce)
    return Session(conn, to_guest, to_host, game_id)


# ---- the game over a session ----

NO_POINTS = "--"
CATEGORIES = 12


def points_text(category, dice):
    """What a category offers for five dice, as its label shows it (game::pointsText); the
    categories numbered as on the sheet, from 0 (Зорвик) to 11 (Единицы)."""
    counts = [dice.count(face) for face in range(1, 7)]

    def run(first, last):
        return all(counts[face - 1] for face in range(first, last + 1))

    def label(points):
        return str(points) if points else NO_POINTS

    if category == 0:
        return "50" if 5 in counts else NO_POINTS
    if category == 1:
        return "30" if run(1, 5) or run(2, 6) else NO_POINTS
    if category == 2:
        return "25" if run(1, 4) or run(2, 5) or run(3, 6) else NO_POINTS
    if category == 3:
        return label(sum(dice)) if 3 in counts and 2 in counts else NO_POINTS
    if category == 4:
        return label(sum(dice)) if 4 in counts else NO_POINTS
    if category == 5:
        return label(sum(dice))
    face = CATEGORIES - category
    return label(face * counts[face - 1])


class Table:
    """The state both computers compare after each tick (game::stateImage), followed through the
    actions of both sides."""

    def __init__(self, names):
        self.names = names
        self.points = [[NO_POINTS] * CATEGORIES for _ in range(2)]
        self.ticked = [[False] * CATEGORIES for _ in range(2)]
        self.totals = [0, 0]
        self.player = 1
        self.throws_left = 3
        self.dice = [0] * 5

    def landed(self, faces):
        """A throw of the player to move: `faces` has 0 for the dice that stayed."""
        self.dice = [new or old for new, old in zip(faces, self.dice)]
        self.throws_left -= 1
        sheet = self.player - 1
        for c in range(CATEGORIES):
            if not self.ticked[sheet][c]:
                self.points[sheet][c] = points_text(c, self.dice)

    def returned(self, die):
        self.dice[die - 1] = 0

    def tick(self, category):
        """Ticks `category` for the player to move and passes the turn; returns the state as the
        tick's digest takes it: ticked, before its points are added."""
        sheet = self.player - 1
        self.ticked[sheet][category] = True
        image = self.image()
        points = self.points[sheet][category]
        self.totals[sheet] += 0 if points == NO_POINTS else int(points)
        for p in range(2):
            for c in range(CATEGORIES):
                if not self.ticked[p][c]:
                    self.points[p][c] = NO_POINTS
        self.dice = [0] * 5
        self.throws_left = 3
        self.player = 3 - self.player
        return image

    def image(self):
        lines = []
        for p in range(2):
            lines.append(f"player {p + 1} {self.names[p]}")
            for c in range(CATEGORIES):
                lines.append(f"{c} {'x' if self.ticked[p][c] else '-'} {self.points[p][c]}")
            lines.append(f"total {self.totals[p]}")
        lines.append(f"turn {self.player} throws {self.throws_left} over 0")
        lines.append("".join(map(str, self.dice)))
        return "\n".join(lines) + "\n"


def state_digest(image, game, player, category):
    text = f"{image}game {game} tick {player} {category}"
    return hashlib.sha256(b"zorviki/1 state" + text.encode()).digest()


class Guest:
    """The guest's side of a game over an admitted session, against the real host: it plays its
    share of each of the host's throws, follows the game and checks the host's digests against
    its own, and sends what a test tells it to, within the rules or not. A thread reads the
    host's messages as they come; another sends a ping whenever nothing else went out for a
    while, so that the link stays up while a test drives the host's window."""

    PING_S = 2
    LIMIT_S = 120

    def __init__(self, session, name):
        self.session = session
        self.name = name
        self.lock = threading.Condition()
        self.received = []  # (type, payload) of every message, in order
        self.problems = []  # what the host did against the protocol
        self.fault = None  # the reason of the host's `fault` message
        self.closed = False
        self.table = None  # once the host's name is in
        self.reveal = True  # whether our share of the host's throws is revealed
        self.game = 1
        self.ticks = 0
        self.throws = 0
        self.exchange = None  # the latest throw's
        self.digests = {}  # ours, by the ticks so far, for the host's own ticks
        self.last_sent = 0.0
        self.stopped = threading.Event()
        session.conn.sock.settimeout(None)
        self.send(NAME, name_payload(name))
        self._start()

    def _start(self):
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._keep_alive, daemon=True).start()

    # ---- sending ----

    def send(self, kind, payload=b""):
        with self.lock:
            self.send_raw(frame(self.session.sealed(kind, payload)))

    def send_raw(self, data):
        """Bytes as they are, framed or not. Once the host has closed the connection they go
        nowhere: what it said before is in `received`."""
        with self.lock:
            try:
                self.session.conn.send_raw(data)
            except OSError:
                pass
            self.last_sent = time.monotonic()

    def _keep_alive(self):
        while not self.stopped.wait(self.PING_S / 4):
            with self.lock:
                if self.closed:
                    return
                if time.monotonic() - self.last_sent >= self.PING_S:
                    self.send(PING)

    def close(self):
        self.stopped.set()
        self._shut()

    def _shut(self):
        try:
            self.session.conn.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.session.conn.close()

    def drop(self):
        """The connection goes as a dropped network's would; the session stays, to return to."""
        self._shut()
        self.wait_closed()

    def come_back(self, host, port):
        """Returns to the session on a new connection (Refused with the host's reason)."""
        resume(self.session, host, port)
        self.session.conn.sock.settimeout(None)
        with self.lock:
            self.closed = False
        self._start()

    # ---- waiting ----

    def wait(self, condition, what):
        """Waits until condition() holds; fails at once if the link closes first."""
        with self.lock:
            self.lock.wait_for(lambda: condition() or self.closed, self.LIMIT_S)
            if not condition():
                state = "the link closed" if self.closed else "timed out"
                raise AssertionError(f"{state} waiting for {what}; received "
                                     f"{[kind for kind, _ in self.received]}, "
                                     f"problems {self.problems}, fault {self.fault}")

    def wait_closed(self):
        self.wait(lambda: self.closed, "the host to close the link")

    # ---- what the host sends ----

    def _read(self):
        try:
            while True:
                kind, payload = self.session.recv()
                with self.lock:
                    self.received.append((kind, payload))
                    self._take(kind, payload)
                    self.lock.notify_all()
        except (Closed, OSError) as e:
            with self.lock:
                if not isinstance(e, (Closed, ConnectionError)) and not self.stopped.is_set():
                    self.problems.append(f"reading: {e!r}")
        except AssertionError as e:
            with self.lock:
                self.problems.append(f"a message against the protocol: {e}")
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def _take(self, kind, payload):
        if kind == NAME:
            self.table = Table([payload.decode(), self.name])
        elif kind == THROW:
            self._their_throw(payload[0], payload[1:])
        elif kind == COMMIT:
            self.exchange["theirs"] = payload
        elif kind == REVEAL:
            self._their_reveal(payload)
        elif kind == RETURN:
            self.table.returned(payload[0])
        elif kind == TICK:
            self.ticks += 1
            self.throws = 0
            image = self.table.tick(payload[0])
            self.digests[self.ticks] = state_digest(image, self.game, 1, payload[0])
        elif kind == DIGEST:
            if self.digests.get(payload[0]) != payload[1:]:
                self.problems.append(f"the state differs at tick {payload[0]}")
        elif kind == FAULT:
            self.fault = payload[0]
        elif kind != PING:
            self.problems.append(f"an unexpected message of type {kind}")

    def _context(self, mask):
        return context(self.session.game_id, self.game, self.ticks + 1, self.throws, mask)

    def _their_throw(self, mask, theirs):
        self.throws += 1
        ctx = self._context(mask)
        nonce = os.urandom(32)
        self.exchange = {"ctx": ctx, "nonce": nonce, "theirs": theirs, "faces": None}
        self.send(COMMIT, commitment(ctx, b"G", nonce))
        if self.reveal:
            self.send(REVEAL, nonce)

    def _their_reveal(self, nonce):
        ex = self.exchange
        if ex is None or ex["theirs"] is None or ex["faces"] is not None:
            self.problems.append("a reveal out of order")
            return
        if commitment(ex["ctx"], b"H", nonce) != ex["theirs"]:
            self.problems.append("the host's reveal does not match its commitment")
            return
        ex["faces"] = faces(ex["ctx"], nonce, ex["nonce"])
        self.table.landed(ex["faces"])

    # ---- our own turn ----

    def _throw(self, mask):
        """Our commitment to a throw of the dice in `mask`; the exchange, to follow."""
        with self.lock:
            self.throws += 1
            ctx = self._context(mask)
            nonce = os.urandom(32)
            self.exchange = ex = {"ctx": ctx, "nonce": nonce, "theirs": None, "faces": None}
            self.send(THROW, bytes([mask]) + commitment(ctx, b"G", nonce))
        return ex

    def throw(self, mask, honest=True):
        """Throws the dice in `mask`: our commitment, the host's, then our reveal, or another
        nonce when not honest. Returns the faces once both are revealed (honest)."""
        ex = self._throw(mask)
        self.wait(lambda: ex["theirs"] is not None, "the host's commitment")
        self.send(REVEAL, ex["nonce"] if honest else os.urandom(32))
        if honest:
            self.wait(lambda: ex["faces"] is not None, "the host's reveal")
            return ex["faces"]
        return None

    def throw_unrevealed(self, mask):
        """Throws the dice in `mask` and, once the host's share is revealed, knows the faces but
        keeps its own share back. Returns the faces."""
        ex = self._throw(mask)
        self.wait(lambda: ex["faces"] is not None, "the host's reveal")
        return ex["faces"]

    def return_die(self, die):
        with self.lock:
            self.send(RETURN, bytes([die]))
            self.table.returned(die)

    def tick(self, category):
        """Ticks a category, with the digest of the state it leads to."""
        with self.lock:
            self.send(TICK, bytes([category]))
            self.ticks += 1
            self.throws = 0
            image = self.table.tick(category)
            self.send(DIGEST, bytes([self.ticks]) + state_digest(image, self.game, 2, category))


def known_answers():
    """The values the C++ tests compare with, from fixed inputs."""
    game_id = bytes(range(16))
    host_nonce = bytes(range(0x20, 0x40))
    guest_nonce = bytes(range(0x40, 0x60))
    code = "K7M-4QX-9TR"
    key = derive_key(code, game_id)
    to_guest, to_host = session_keys(key, game_id, host_nonce, guest_nonce)
    print("key         ", key.hex())
    print("guest proof ", guest_proof(key, game_id, host_nonce, guest_nonce).hex())
    print("host proof  ", host_proof(key, game_id, host_nonce, guest_nonce).hex())
    print("host tick 7 ", seal(to_guest, body(TICK, 1, 0, bytes([7]))).hex())
    print("guest name  ", seal(to_host, body(NAME, 1, 1, name_payload("Ёжик"))).hex())
    rkey = resume_key(key, game_id, host_nonce, guest_nonce)
    again_host, again_guest = bytes(range(0x60, 0x80)), bytes(range(0x80, 0xA0))
    print("resume G 3  ", resume_proof(rkey, "guest", game_id, again_host, again_guest, 3).hex())
    print("resume H 5  ", resume_proof(rkey, "host", game_id, again_host, again_guest, 5).hex())
    first = context(game_id, 1, 1, 1, 0x1F)
    print("commit H    ", commitment(first, b"H", host_nonce).hex())
    print("commit G    ", commitment(first, b"G", guest_nonce).hex())
    for game, turn, throw, mask in [(1, 1, 1, 0x1F), (1, 24, 3, 0x15), (3, 7, 2, 0x10),
                                    (65535, 12, 2, 0x0A)]:
        ctx = context(game_id, game, turn, throw, mask)
        print("faces       ", game, turn, throw, mask, faces(ctx, host_nonce, guest_nonce))
    # A key whose first block has bytes of 252 and over, so the skipping is checked too.
    for seed in range(10000):
        skip_key = hashlib.sha256(b"skip %d" % seed).digest()
        stream = mac(skip_key, b"zorviki/1 dice", first, b"\0")
        if any(b >= 252 for b in stream[:6]):
            print("skip key    ", skip_key.hex(), draw_faces(skip_key, first, 5))
            break
    print("100 faces   ", "".join(map(str, draw_faces(host_nonce + guest_nonce, first, 100))))


def write_corpus(folder):
    """One frame of each message type; the bodies after admission without their MAC, as the
    decoder takes them."""
    os.makedirs(folder, exist_ok=True)
    nonce = bytes(range(32))
    bodies = {
        "hello": hello(nonce),
        "challenge": challenge(nonce[:16], nonce),
        "proof": proof(nonce),
        "welcome": welcome(nonce),
        "refused": refused(1),
        "resume-hello": resume_hello(nonce[:16], nonce),
        "resume-challenge": resume_challenge(nonce),
        "resume-proof": resume_answer(RESUME_PROOF, 3, nonce),
        "resume-welcome": resume_answer(RESUME_WELCOME, 5, nonce),
        "name": body(NAME, 1, 0, name_payload("Ёжик")),
        "throw": body(THROW, 2, 1, bytes([0x1F]) + nonce),
        "commit": body(COMMIT, 3, 1, nonce),
        "reveal": body(REVEAL, 4, 2, nonce),
        "return": body(RETURN, 5, 2, bytes([3])),
        "tick": body(TICK, 6, 3, bytes([11])),
        "digest": body(DIGEST, 7, 3, bytes([24]) + nonce),
        "ask": body(ASK, 8, 4, bytes([1])),
        "answer": body(ANSWER, 9, 4, bytes([2, 1])),
        "bye": body(BYE, 10, 5),
        "ping": body(PING, 11, 5),
        "fault": body(FAULT, 12, 6, bytes([FAULTS["Altered"]])),
    }
    for name, data in bodies.items():
        with open(os.path.join(folder, "valid-" + name), "wb") as f:
            f.write(frame(data))


if __name__ == "__main__":
    if sys.argv[1:2] == ["answers"]:
        known_answers()
    elif sys.argv[1:2] == ["corpus"]:
        write_corpus(sys.argv[2])
    else:
        sys.exit(__doc__)
