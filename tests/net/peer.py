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

VERSION = 1
MAX_BODY = 1024
KEY_ITERATIONS = 30000
ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ"

HELLO, CHALLENGE, PROOF, WELCOME, REFUSED = 1, 2, 3, 4, 5
NAME, THROW, COMMIT, REVEAL, RETURN, TICK, DIGEST, ASK, ANSWER, BYE, PING, FAULT = range(16, 28)

# The fault numbers the tests look for (net/Fault.h).
FAULTS = {
    "WrongCode": 1, "Busy": 2, "TooManyAttempts": 3, "OtherVersion": 4, "NotOurGame": 5,
    "HostUnproven": 6, "HandshakeTimeout": 7, "Closed": 8, "Oversized": 14, "Altered": 15,
    "Replayed": 16, "BadAck": 17, "Malformed": 18, "UnknownType": 19, "Lost": 20, "Flood": 21,
    "Left": 23,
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

    def __init__(self, conn, send_key, receive_key):
        self.conn = conn
        self.send_key = send_key
        self.receive_key = receive_key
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
    return Session(conn, to_host, to_guest)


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
    return Session(conn, to_guest, to_host)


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
