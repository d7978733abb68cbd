#!/usr/bin/env bash
# Builds the release preset with the benchmark programs and measures the game on a private Xvfb
# against a floor program (a bare Qt window showing the splash picture) measured in the same run:
# start-up to the splash on the screen, peak memory after a whole game with the music off and on,
# idle CPU at the table with the music off and on, the animation timers and the slide of a die, and
# (bench/audio.sh) the latency of a sound against a bare SDL device. Prints a Markdown table with
# the targets.
#
# Environment: RUNS (start-up runs, 7), MEM_RUNS (3), IDLE_RUNS (1), IDLE_SECONDS (30),
# ZORVIKI_BUILD_DIR (build/release), JOBS (nproc).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The programs run as on a desktop, inside a session bus: without one, Qt's accessibility bridge
# tries to start a bus launcher, which would count in the figures.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    exec dbus-run-session -- bash "$0" "$@"
fi

runs="${RUNS:-7}"
mem_runs="${MEM_RUNS:-3}"
idle_runs="${IDLE_RUNS:-1}"
idle_seconds="${IDLE_SECONDS:-30}"
build="${ZORVIKI_BUILD_DIR:-build/release}"

cmake --preset release -B "$build" -DZORVIKI_BENCH=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >/dev/null

game="$build/app/zorviki"
floor="$build/bench/floor/zorviki_floor"
watch="$build/bench/startup/zorviki_startwatch"
player="$build/bench/game/zorviki_gamebench"
splash="assets/pictures/splash.png"
for f in "$game" "$floor" "$watch" "$player"; do
    [[ -x "$f" ]] || { echo "missing $f" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
bg_pid=""
cleanup() {
    [[ -n "$bg_pid" ]] && kill "$bg_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/xvfb.sh"
start_xvfb
export DISPLAY=":${display_no}"
# No sound card is needed: SDL's dummy driver runs the mixer in real time.
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
met() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "not met" }'; }

# Starts a program in the background; waits until it prints "ready" (or, without a marker, until
# it has had time to show its window).
start_waiting() {
    local out="$1"
    shift
    "$@" >"$out" 2>/dev/null &
    bg_pid=$!
    for _ in $(seq 1200); do
        if grep -q '^ready' "$out" 2>/dev/null; then
            return 0
        fi
        kill -0 "$bg_pid" 2>/dev/null || { echo "$* ended early" >&2; return 1; }
        sleep 0.1
    done
    echo "$* never got ready" >&2
    return 1
}
stop_waiting() {
    kill "$bg_pid" 2>/dev/null || true
    wait "$bg_pid" 2>/dev/null || true
    bg_pid=""
}
hwm_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Each thread's id, name and time on a core in nanoseconds, from the scheduler's own accounting:
# /proc/PID/stat counts in clock ticks of 10 ms, a third of the whole allowance over 30 s.
thread_ns() {
    local t
    for t in /proc/"$1"/task/*; do
        echo "${t##*/} $(tr ' ' _ <"$t/comm") $(awk '{ print $1 }' "$t/schedstat")"
    done 2>/dev/null | sort
}
# Percent of one core used by the waiting program over IDLE_SECONDS, after it has settled: the
# sound output closes three seconds after the last sound. The threads' times are summed; a
# thread that ended meanwhile took its time with it, and then the clock ticks are counted instead.
# The threads' shares go to the standard error stream under the label $1.
idle_percent() {
    sleep 5
    echo " $1:" >&2
    local hz ticks_before ticks_after
    hz="$(getconf CLK_TCK)"
    thread_ns "$bg_pid" >"$work/threads-before"
    ticks_before="$(cpu_ticks "$bg_pid")"
    sleep "$idle_seconds"
    thread_ns "$bg_pid" >"$work/threads-after"
    ticks_after="$(cpu_ticks "$bg_pid")"
    awk -v s="$idle_seconds" -v ticks=$((ticks_after - ticks_before)) -v hz="$hz" '
        NF < 3 { next }
        FNR == NR { before[$1] = $3; next }
        { d = $3 - before[$1]; delete before[$1]; total += d; by[$2] += d }
        END {
            for (tid in before) ended = 1
            for (name in by) if (by[name] > 0) printf "  %s %.3f ms\n", name, by[name] / 1e6 >"/dev/stderr"
            if (ended) { printf "  a thread ended: counted in clock ticks\n" >"/dev/stderr"; printf "%.3f", 100 * ticks / hz / s }
            else printf "%.3f", 100 * total / 1e9 / s
        }' "$work/threads-before" "$work/threads-after"
}
floor_ready() {
    # The floor prints nothing: it is ready once its window is up.
    "$floor" "$splash" >/dev/null 2>&1 &
    bg_pid=$!
    sleep 2
}

echo "measuring start-up ($runs runs each)..." >&2
"$watch" 516x345 "$floor" "$splash" >/dev/null # warm the caches
"$watch" 516x345 "$game" >/dev/null
: >"$work/start-floor"
: >"$work/start-game"
for _ in $(seq "$runs"); do
    "$watch" 516x345 "$floor" "$splash" >>"$work/start-floor"
    "$watch" 516x345 "$game" >>"$work/start-game"
done
start_floor="$(median <"$work/start-floor")"
start_game="$(median <"$work/start-game")"

echo "measuring memory ($mem_runs runs each)..." >&2
: >"$work/mem-floor"
: >"$work/mem-game"
: >"$work/mem-music"
for _ in $(seq "$mem_runs"); do
    floor_ready
    hwm_kib "$bg_pid" >>"$work/mem-floor"
    stop_waiting
    start_waiting "$work/out" "$player" memory
    hwm_kib "$bg_pid" >>"$work/mem-game"
    stop_waiting
    start_waiting "$work/out" "$player" memory music
    hwm_kib "$bg_pid" >>"$work/mem-music"
    stop_waiting
done
mem_floor="$(median <"$work/mem-floor")"
mem_game="$(median <"$work/mem-game")"
mem_music="$(median <"$work/mem-music")"

echo "measuring idle CPU ($idle_runs x ${idle_seconds} s each; time on a core by thread follows)..." >&2
: >"$work/idle-floor"
: >"$work/idle-off"
: >"$work/idle-on"
for _ in $(seq "$idle_runs"); do
    floor_ready
    idle_percent floor >>"$work/idle-floor"
    echo >>"$work/idle-floor"
    stop_waiting
    start_waiting "$work/out" "$player" idle
    idle_percent "music off" >>"$work/idle-off"
    echo >>"$work/idle-off"
    stop_waiting
    start_waiting "$work/out" "$player" idle music
    idle_percent "music on" >>"$work/idle-on"
    echo >>"$work/idle-on"
    stop_waiting
done
idle_floor="$(median <"$work/idle-floor")"
idle_off="$(median <"$work/idle-off")"
idle_on="$(median <"$work/idle-on")"

echo "measuring the animation..." >&2
"$player" timing >"$work/timing"

echo "measuring the sound latency ($runs runs)..." >&2
bash bench/audio.sh "$runs" >"$work/audio"
timing() { awk -v k="$1" -v s="$2" '$1 == k && $2 == s { print $3 }' "$work/timing"; }
within5() { awk -v v="$1" -v t="$2" 'BEGIN { d = v / t - 1; if (d < 0) d = -d; print (d <= 0.05) ? "met" : "not met" }'; }
# At 1 ms Qt's wait for the next timer is rounded up to whole milliseconds: up to 1.5 ms will do.
upto() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "not met" }'; }

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

echo "| Measure | Зорвики | Floor | Ratio | Target | Result |"
echo "|---|---|---|---|---|---|"
r="$(ratio "$start_game" "$start_floor")"
echo "| Start-up to the splash on screen, all windows built (median of $runs) | ${start_game} ms | ${start_floor} ms | ${r}x | at most 3x | $(met "$r" 3) |"
r="$(ratio "$mem_game" "$mem_floor")"
echo "| Peak memory at the table after a whole game, music off (VmHWM, median of $mem_runs) | $(mib "$mem_game") | $(mib "$mem_floor") | ${r}x | at most 2x | $(met "$r" 2) |"
r="$(ratio "$mem_music" "$mem_floor")"
echo "| Peak memory at the table after a whole game, music played (VmHWM, median of $mem_runs) | $(mib "$mem_music") | $(mib "$mem_floor") | ${r}x | at most 2.5x | $(met "$r" 2.5) |"
echo "| Idle CPU at the table, nothing sounding (${idle_seconds} s) | ${idle_off} % | ${idle_floor} % | | < 0.1 % | $(awk -v v="$idle_off" 'BEGIN { print (v < 0.1) ? "met" : "not met" }') |"
echo "| CPU at the table while the tune plays (${idle_seconds} s) | ${idle_on} % | ${idle_floor} % | | < 3 % | $(awk -v v="$idle_on" 'BEGIN { print (v < 3) ? "met" : "not met" }') |"
audio_ratio() { awk -v k="$1" -F'ratio ' 'index($0, k) == 1 { print $2 }' "$work/audio"; }
audio_ms() { awk -v k="$1" 'index($0, k) == 1 { sub(/.*out: /, ""); split($0, a, " ms"); split(a[2], b, ": "); print a[1], b[2] }' "$work/audio"; }
for row in "latency, play():a sound with the output running" "latency after a silence:the first sound after a silence (output closed)"; do
    IFS=: read -r key name <<<"$row"
    read -r ours floor_ms <<<"$(audio_ms "$key")"
    r="$(audio_ratio "$key")"
    echo "| Latency of ${name}, play() to the first samples out (median of $runs) | ${ours} ms | ${floor_ms} ms | ${r}x | at most 1.1x | $(met "$r" 1.1) |"
done
for speed in 1:175:"normal speed" 10:55:"fast speed" 0:1:"no delays"; do
    IFS=: read -r step interval name <<<"$speed"
    for timer in thrower novo; do
        v="$(timing "$timer" "$step")"
        label="Thrower"
        [[ "$timer" == novo ]] && label="novo"
        if [[ "$interval" == 1 ]]; then
            echo "| \`$label\` tick interval, $name (median) | ${v} ms | | $(ratio "$v" "$interval")x | at most 1.5 ms | $(upto "$v" 1.5) |"
        else
            echo "| \`$label\` tick interval, $name (median) | ${v} ms | | $(ratio "$v" "$interval")x | ${interval} ms ± 5 % | $(within5 "$v" "$interval") |"
        fi
    done
done
echo "| Slide of die 1 into the cup, normal speed (119 steps, median) | $(timing slide 1) ms | | | | |"
echo "| Slide of die 1 into the cup, fast speed (13 steps, median) | $(timing slide 10) ms | | | | |"
