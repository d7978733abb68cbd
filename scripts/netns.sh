#!/usr/bin/env bash
# Runs a command in a private network namespace that has only the loopback interface, up, with
# multicast routed to it so that the discovery of games on the local network works there (IPv4;
# all of 127.0.0.0/8 is on loopback, for senders of many addresses): no packet of the command
# leaves the machine, and its ports are its own. Outgoing connections take their local ports above
# the game's (47474 and the nine after it, 47475 for discovery), so that a test's own connections
# never hold a port it means to listen on. Needs root (or an unprivileged user namespace).
# Usage: scripts/netns.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi
exec unshare --net -- bash -c '
    set -e
    ip link set lo up
    echo "49152 60999" > /proc/sys/net/ipv4/ip_local_port_range
    ip route add 224.0.0.0/4 dev lo
    ip -6 route add ff00::/8 dev lo table local
    exec "$@"' netns "$@"
