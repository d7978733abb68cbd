"""What the Python tests and benchmarks share. Each script puts the tests/ folder on its path and
imports what it needs:

    desk.py   the X server, openbox, the session and accessibility buses, and the real program
              read through AT-SPI and played by keys; waiting for a condition; the report of a
              failure
    play.py   the steps of a game on the real program: start, host, join, a turn, pause, end
    netns.py  a network namespace of its own for the running script (scripts/netns.sh)
    proxy.py  a TCP proxy that cuts a connection at an exact point of the protocol
"""
