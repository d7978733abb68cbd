#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game from the project root,
# where the game finds its sound/ folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/app/zorviki
