#!/usr/bin/env bash
# Builds the fuzzers and runs the sound ones for the given number of seconds (default 120) on a
# working corpus seeded from tests/audio/corpus and the game's own sounds; the network one for
# NET_RUNS inputs (default a million), seeded from tests/net/corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVIKI_FUZZ_BUILD:-$root/build/fuzz}"
seconds="${1:-120}"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j2 >/dev/null
mkdir -p "$build/work-wav" "$build/work-midi" "$build/work-net"
cd "$build"
./WavFuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    work-wav "$root/tests/audio/corpus/wav" "$root/sound"
./MidiFuzzer -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    work-midi "$root/tests/audio/corpus/midi"
./NetFuzzer -runs="${NET_RUNS:-1000000}" -max_len=4096 -timeout=10 \
    work-net "$root/tests/net/corpus"
