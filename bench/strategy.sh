#!/usr/bin/env bash
# Strategy benchmark: builds the release preset's benchmark program and prints its figures as
# Markdown tables: the expected-score strategy, Мастер against it, the levels' solo means and the
# level pairings, decision times, the tables' build times and memory. A table's build time is the
# median over several fresh processes, since each process builds a table only once.
# Usage: bash bench/strategy.sh [games (100000) [seed (1)]]; environment: BUILD_RUNS (7),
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
builds=()
win_builds=()
for _ in $(seq "${BUILD_RUNS:-7}"); do
    builds+=("$("$bench" --build-only)")
    win_builds+=("$("$bench" --win-build-only)")
done

"$bench" "${1:-100000}" "${2:-1}"
echo
echo "| Build, median of ${#builds[@]} processes | Time |"
echo "|---|---|"
echo "| The expected-score table | $(printf '%s\n' "${builds[@]}" | median) ms |"
echo "| The win engine's distributions (the expected-score table built before) | $(printf '%s\n' "${win_builds[@]}" | median) ms |"
