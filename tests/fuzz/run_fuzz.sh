#!/bin/sh
# Builds the INI fuzz target with clang in a build folder of its own and runs it for a bounded
# time. Usage: tests/fuzz/run_fuzz.sh [SECONDS] (default 30). Exits non-zero on a crash.
# FUZZ_BUILD_DIR chooses the build folder (default build/fuzz under the repository).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${1:-30}

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target trastes_ini_fuzz

# A few seeds shaped like the game's file; the fuzzer grows the corpus from there.
corpus="$build/corpus"
mkdir -p "$corpus"
printf '3\\#aciertos\\#[3]\naciertos=40\n[10]\naciertos=12\n\001\002' >"$corpus/seed-plain"
printf '10\\#aciertos\\#\357\273\277; mine\r\n[1]\r\naciertos=7\r\n[3]\r\naciertos=x\r\n' \
  >"$corpus/seed-crlf"
printf '3\\#aciertos\\#k=1\n[3]\n[3]\naciertos=2\n[ 4 ] x\n aciertos = 1e3 \n\000\377' \
  >"$corpus/seed-damaged"

"$build/trastes_ini_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/" "$corpus"
