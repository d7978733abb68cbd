"""A network namespace of its own for a Python test. scripts/netns.sh is the one place that sets
one up (loopback up, the multicast routes, the local port range); enter() re-runs the current
script under it, as the C++ socket tests are run. Needs root."""
import os
import sys

SCRIPT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                       "scripts", "netns.sh"))
_INSIDE = "ZORVIKI_NETNS"


def enter():
    """Re-runs this script with its arguments inside a fresh network namespace, and returns only
    there. The processes it starts inherit the namespace."""
    if os.environ.get(_INSIDE) == "1":
        return
    os.environ[_INSIDE] = "1"
    os.execv(SCRIPT, [SCRIPT, sys.executable] + sys.argv)
