#!/usr/bin/env bash
# Strategy benchmark: builds the release preset's benchmark program and prints its figures as a
# Markdown table. The table build time is the median over several fresh processes, since each
# process builds the table only once.
# Usage: bash bench/strategy.sh [games (100000) [seed (1)]]; environment: BUILD_RUNS (7),
# ZORVIKI_BUILD_DIR (build/release), JOBS (nproc).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${ZORVIKI_BUILD_DIR:-build/release}"

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target zorviki_strategybench >/dev/null
bench="$build/bench/strategy/zorviki_strategybench"

builds=()
for _ in $(seq "${BUILD_RUNS:-7}"); do
    builds+=("$("$bench" --build-only)")
done
median="$(printf '%s\n' "${builds[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"

"$bench" "${1:-100000}" "${2:-1}"
echo "| Building the whole table, median of ${#builds[@]} processes | ${median} ms |"
