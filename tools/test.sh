#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

# Every C++ file of the project as clang-format would write it; any difference fails the run.
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
  while read -r file; do [[ -f $file ]] && printf '%s\0' "$file"; done |
  xargs -0 clang-format --dry-run --Werror

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
# Each test has its own time limit; --timeout covers any test registered without one.
ctest_log=build/dev/ctest.log
ctest --preset dev -j "$(nproc)" --timeout 600 | tee "$ctest_log"
# A skipped test hides a failure: this machine gives every test what it needs (the GL tests an
# EGL context on SDL's offscreen driver, the locale test the locale tools/install_deps.sh adds).
if grep -q '(Skipped)$' "$ctest_log"; then
  echo "error: tests skipped on a machine that can run them:" >&2
  grep '(Skipped)$' "$ctest_log" >&2
  exit 1
fi

# A short soak of the whole game under AddressSanitizer and UndefinedBehaviorSanitizer; it fails
# unless its figures hold (every song started reaches the game screen, hits are counted, the
# memory of its last part stays within 10 % of its first).
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target soak
ASAN_OPTIONS=quarantine_size_mb=0 build/asan/tests/soak/soak --hours 0.5 --seed 11
# The INI parser meets random bytes for a bounded time.
tests/fuzz/run_fuzz.sh 20
# The game in a real browser (Debian's chromium, headless), touch and all.
tests/web/run.sh
