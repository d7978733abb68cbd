#!/usr/bin/python3
# Idle CPU of the real program in a network game, set up by keys on a private X server under
# openbox, in a network namespace and session bus of its own (tests/support/desk.py): the table
# alone after the names (the same conditions without the network, for comparison), the host
# waiting for a guest, and the guest, connected, waiting for the host's move, IDLE_SECONDS (30)
# each. The time on a core of all the program's threads comes from the scheduler's own accounting
# (/proc/PID/task/*/schedstat), as bench/run.sh measures the table. The programs run with their
# accessibility bridge on, since the set-up reads them through it; nothing is read while a figure
# is taken. Prints Markdown table rows.
#
# Usage, from the project root: bench/net/idle.py <zorviki binary>
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests"))
from support import desk, play  # noqa: E402

SECONDS = float(os.environ.get("IDLE_SECONDS", "30"))
# The sound output closes three seconds after the last sound.
SETTLE_S = 5


def threads_ns(pid):
    """Each thread's time on a core in nanoseconds, by thread id."""
    times = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                times[tid] = int(f.read().split()[0])
        except OSError:
            pass  # ended meanwhile
    return times


def idle_percent(programs):
    """Percent of one core each program used over SECONDS, once it has settled."""
    time.sleep(SETTLE_S)
    before = [threads_ns(p.process.pid) for p in programs]
    start = time.monotonic()
    time.sleep(SECONDS)
    after = [threads_ns(p.process.pid) for p in programs]
    elapsed = time.monotonic() - start
    for p in programs:
        desk.check(p.alive(), f"{p.label} ended while measured")
    shares = []
    for b, a in zip(before, after):
        desk.check(set(b) <= set(a), "a thread ended while measured")
        shares.append(100 * sum(a[t] - b[t] for t in b) / 1e9 / elapsed)
    return shares


def main(d):
    binary = sys.argv[1]
    host = d.program(binary, "host")
    play.start_table(host)
    [alone] = idle_percent([host])

    code = play.host_game(host, "anna")
    [hosting] = idle_percent([host])

    guest = d.program(binary, "guest")
    play.start_table(guest)
    play.join_game(guest, "boris", "127.0.0.1", code)
    d.wait_for(lambda: host.window("Передача хода"), "the host's announcer")
    d.wait_for(lambda: guest.status() == "Связь с ANNA — ходит ANNA", "the guest's status bar")
    waiting, moving = idle_percent([guest, host])

    target = "< 0.1 %"
    rows = [
        (f"Idle CPU at the table, no network game ({SECONDS:.0f} s)", alone, ""),
        (f"Idle CPU while hosting, waiting for a guest ({SECONDS:.0f} s)", hosting, target),
        (f"Idle CPU while connected, waiting for the other side's move ({SECONDS:.0f} s)",
         waiting, target),
        (f"Idle CPU while connected, the other side waiting for this one's move "
         f"({SECONDS:.0f} s)", moving, ""),
    ]
    for name, share, wanted in rows:
        met = ("met" if share < 0.1 else "not met") if wanted else ""
        print(f"| {name} | {share:.3f} % | {wanted} | {met} |")


if __name__ == "__main__":
    desk.run(main)
