#!/usr/bin/env bash
# "&Да" in an exit confirmation ends the real program with status 0. The zorviki binary runs on
# the X server named by ZORVIKI_TEST_DISPLAY and is driven with xdotool as a player would.
#   ExitStatusTest.sh <zorviki> names   exiter2 over the names dialog of the first game
#   ExitStatusTest.sh <zorviki> table   exiter1 over the table, asked by the menu's "&Выход"
set -uo pipefail

program=$1
scenario=$2

if [[ -z "${ZORVIKI_TEST_DISPLAY:-}" ]]; then
    echo "SKIP: ZORVIKI_TEST_DISPLAY names no X server"
    exit 77
fi
if ! command -v xdotool >/dev/null; then
    echo "SKIP: xdotool is not installed"
    exit 77
fi
export DISPLAY=$ZORVIKI_TEST_DISPLAY
export QT_QPA_PLATFORM=xcb

"$program" &
pid=$!
trap 'kill -9 "$pid" 2>/dev/null' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# The program's shown window whose title matches $1.
window() {
    local w
    for _ in $(seq 300); do
        w=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1)
        if [[ -n "$w" ]]; then
            echo "$w"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Keys pressed while window $1 has the keyboard focus.
keys() {
    local w=$1
    shift
    xdotool windowfocus --sync "$w" && sleep 0.3 && xdotool key --delay 150 "$@"
}

names=$(window "^Ввод имен игроков") || fail "the names dialog did not open"
case "$scenario" in
names)
    # Tab from Edit1 past Edit2, the computer box and "Играть !" to "Выход".
    keys "$names" Tab Tab Tab Tab Return
    ;;
table)
    keys "$names" Tab Tab Tab Return
    announcer=$(window "^Передача хода") || fail "the turn announcer did not open"
    keys "$announcer" Return
    table=$(window "^Зорвики$") || fail "no table"
    sleep 0.5
    # The menu "&Игра", then its last item "&Выход".
    xdotool mousemove --window "$table" 20 10 click 1
    sleep 0.5
    xdotool key --delay 150 Up Return
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac

confirmation=$(window "^Выход из программы") || fail "the exit confirmation did not open"
# "&Нет" has the focus on opening: Tab to "&Да".
keys "$confirmation" Tab Return

for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        trap - EXIT
        [[ $status -eq 0 ]] || fail "exit status $status"
        echo "PASS: the program ended with status 0"
        exit 0
    fi
    sleep 0.1
done
fail "the program is still running after \"&Да\""
