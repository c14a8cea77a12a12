#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev -j "$(nproc)"
# The INI parser meets random bytes for a bounded time.
tests/fuzz/run_fuzz.sh 20
# The game in a real browser (Debian's chromium, headless), touch and all.
tests/web/run.sh
