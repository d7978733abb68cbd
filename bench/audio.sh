#!/usr/bin/env bash
# Audio benchmark: latency from play() to the first sound out of the device, and the CPU the tune
# takes, each as a ratio to a floor measured in the same run. Usage: bash bench/audio.sh [runs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVIKI_BENCH_BUILD:-$root/build/bench-audio}"

cmake -S "$root/bench/audio" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
"$build/AudioBench" "$root/sound" "${1:-15}"
