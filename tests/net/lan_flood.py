#!/usr/bin/python3
"""Floods the discovery port with what a hostile local network could send: garbage, oversized and
wrongly made datagrams, an announcement from no address, thousands of games from four addresses
(127.0.0.2 to 127.0.0.5) and one game from each of a hundred more (127.0.1.1 to 127.0.1.100). Says
"flooding" once the first round is out, and goes on until its standard input closes (two minutes
at most). Runs inside scripts/netns.sh, where all of 127.0.0.0/8 is on loopback.

    lan_flood.py
"""

import os
import random
import select
import socket
import struct
import sys
import time

TARGET = ("239.255.74.75", 47475)
LONGEST = 120


def announcement(name, port, version=1, kind=1, length=None):
    data = name if isinstance(name, bytes) else name.encode()
    size = len(data) if length is None else length
    return b"ZRVK" + struct.pack(">BBHB", version, kind, port, size) + data


def bound(address):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((address, 0))
    return s


def stdin_closed():
    readable, _, _ = select.select([sys.stdin], [], [], 0)
    return bool(readable) and not os.read(sys.stdin.fileno(), 4096)


def main():
    rng = random.Random(7)
    fakers = [bound("127.0.0.%d" % n) for n in range(2, 6)]
    crowd = [bound("127.0.1.%d" % n) for n in range(1, 101)]
    # Without a multicast interface the kernel leaves the source unset: 0.0.0.0.
    nowhere = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    bad = [
        announcement("Big" * 40, 1000),
        announcement("x", 1000) + bytes(1400),
        announcement("Old", 1000, version=0),
        announcement("New", 1000, version=2),
        announcement("Kind", 1000, kind=2),
        announcement("Zero", 0),
        announcement("Short", 1000, length=9),
        announcement("Tab\there", 1000),
        announcement(b"Bad\xc3\x28", 1000),
        announcement("", 1000),
        announcement("Thirteen char", 1000),
    ]
    # Made once: the flood goes as fast as the datagrams can be sent.
    rounds = []
    for first in range(1, 65536, 2048):
        batch = []
        for s in fakers:
            for port in range(first, min(first + 512, 65536)):
                batch.append((s, announcement("Fake%d" % port, port)))
            batch.append((s, bytes(rng.randrange(256) for _ in range(rng.randrange(80)))))
            batch += [(s, data) for data in bad]
        batch += [(s, announcement("Crowd%d" % n, 40000)) for n, s in enumerate(crowd, 1)]
        batch.append((nowhere, announcement("Nowhere", 1000)))
        rounds.append(batch)
    deadline = time.monotonic() + LONGEST
    said = False
    while time.monotonic() < deadline and not stdin_closed():
        for batch in rounds:
            for s, data in batch:
                try:
                    s.sendto(data, TARGET)
                except OSError:
                    pass  # a full queue: the flood goes on
            if not said:
                print("flooding", flush=True)
                said = True


if __name__ == "__main__":
    main()
