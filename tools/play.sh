#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target trastes -j "$(nproc)"
if (($# == 0)); then
  # Until the game has its window, it plays song 1 headless and prints how it went.
  set -- --headless --song 1 --script examples/autoplay.script
fi
exec build/release/app/trastes "$@"
