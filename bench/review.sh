#!/usr/bin/env bash
# Review benchmark: builds the release preset's benchmark program and, on a private Xvfb, prints
# the time to open "Разбор партии" after a whole game against the floor of a help window opened the
# same way, as Markdown rows.
# Usage: bash bench/review.sh [games (5)]; environment: ZORVIKI_BUILD_DIR (build/release), JOBS.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${ZORVIKI_BUILD_DIR:-build/release}"

cmake --preset release -B "$build" -DZORVIKI_BENCH=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target zorviki_reviewbench >/dev/null

source scripts/xvfb.sh
start_xvfb
trap 'kill "$xvfb_pid"' EXIT
DISPLAY=":${display_no}" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    "$build/bench/review/zorviki_reviewbench" "${1:-5}"
