#!/usr/bin/env bash
# Runs a command in a private network namespace that has only the loopback interface, up, with
# the multicast routes on it that LAN discovery will use: no packet of the command leaves the
# machine, and its ports are its own. Needs root (or an unprivileged user namespace).
# Usage: scripts/netns.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi
exec unshare --net -- bash -c '
    set -e
    ip link set lo up
    ip route add 224.0.0.0/4 dev lo
    ip -6 route add ff00::/8 dev lo table local
    exec "$@"' netns "$@"
