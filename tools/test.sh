#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev -j "$(nproc)"
# A short soak of the whole game under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target soak
ASAN_OPTIONS=quarantine_size_mb=0 build/asan/tests/soak/soak --hours 0.5 --seed 11
# The INI parser meets random bytes for a bounded time.
tests/fuzz/run_fuzz.sh 20
# The game in a real browser (Debian's chromium, headless), touch and all.
tests/web/run.sh
