#!/usr/bin/env bash
# Strategy benchmark: builds the release preset's benchmark program and prints its figures as
# Markdown tables: the expected-score strategy, Мастер against it, the levels' solo means and the
# level pairings, decision and hint times, memory. The first hint and Мастер's first move are
# timed in fresh processes (the median and the longest of several), since each process has only
# one first.
# Usage: bash bench/strategy.sh [games (100000) [seed (1)]]; environment: FIRST_RUNS (7),
# ZORVIKI_BUILD_DIR (build/release), JOBS (nproc).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${ZORVIKI_BUILD_DIR:-build/release}"

cmake --preset release -B "$build" -DZORVIKI_BENCH=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target zorviki_strategybench >/dev/null
bench="$build/bench/strategy/zorviki_strategybench"

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
longest() {
    sort -n | tail -1
}
hints=()
moves=()
for _ in $(seq "${FIRST_RUNS:-7}"); do
    hints+=("$("$bench" --first-hint)")
    moves+=("$("$bench" --first-move)")
done

"$bench" "${1:-100000}" "${2:-1}"
echo
echo "| First in a fresh process, ${#hints[@]} processes | Median | Longest |"
echo "|---|---|---|"
echo "| The hint, before the first throw | $(printf '%s\n' "${hints[@]}" | median) ms |" \
    "$(printf '%s\n' "${hints[@]}" | longest) ms |"
echo "| Мастер's decision, after the first throw | $(printf '%s\n' "${moves[@]}" | median) ms |" \
    "$(printf '%s\n' "${moves[@]}" | longest) ms |"
