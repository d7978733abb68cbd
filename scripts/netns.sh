#!/usr/bin/env bash
# Runs a command in a private network namespace that has only the loopback interface, up, with
# multicast routed to it so that the discovery of games on the local network works there (IPv4;
# all of 127.0.0.0/8 is on loopback, for senders of many addresses): no packet of the command
# leaves the machine, and its ports are its own. Needs root (or an unprivileged user namespace).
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
