#!/usr/bin/env bash
# Installs what is missing, builds the test preset (AddressSanitizer and UBSan) and runs the whole
# suite. Works without a display or a sound server: it starts its own Xvfb for the window tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh --test
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"

xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# A private X server for the tests that need the real one (the rest use the offscreen platform).
display_no=$((90 + RANDOM % 100))
while [[ -e "/tmp/.X${display_no}-lock" ]]; do
    display_no=$((display_no + 1))
done
# -noreset: without it the server resets whenever its last client leaves, and a test that connects
# at that moment fails.
Xvfb ":${display_no}" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export ZORVIKI_TEST_DISPLAY=":${display_no}"
for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X${display_no}" ]] && break
    sleep 0.1
done

export SDL_AUDIODRIVER=dummy
ctest --preset test --output-on-failure "$@"

# The Debian package: built from the release preset, installed (on CI) and started.
bash scripts/check-package.sh
