#!/bin/sh
# Builds the fuzz targets (the INI code, the script parser) with clang in a build folder of their
# own and runs them for a bounded time, shared between them. Usage: tests/fuzz/run_fuzz.sh
# [SECONDS] (default 30, in all). Exits non-zero on a crash.
# FUZZ_BUILD_DIR chooses the build folder (default build/fuzz under the repository).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${1:-30}
script_seconds=$((seconds / 2))
[ "$script_seconds" -ge 1 ] || script_seconds=1
ini_seconds=$((seconds - script_seconds))
[ "$ini_seconds" -ge 1 ] || ini_seconds=1

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target trastes_ini_fuzz trastes_script_fuzz

# A few seeds shaped like the game's file; the fuzzer grows the corpus from there.
corpus="$build/corpus"
mkdir -p "$corpus"
printf '3\\#aciertos\\#[3]\naciertos=40\n[10]\naciertos=12\n\001\002' >"$corpus/seed-plain"
printf '10\\#aciertos\\#\357\273\277; mine\r\n[1]\r\naciertos=7\r\n[3]\r\naciertos=x\r\n' \
  >"$corpus/seed-crlf"
printf '3\\#aciertos\\#k=1\n[3]\n[3]\naciertos=2\n[ 4 ] x\n aciertos = 1e3 \n\000\377' \
  >"$corpus/seed-damaged"

"$build/trastes_ini_fuzz" -max_total_time="$ini_seconds" -print_final_stats=1 \
  -artifact_prefix="$build/" "$corpus"

# Scripts like the ones tests and players write, and one at the edges of the ranges.
script_corpus="$build/script-corpus"
mkdir -p "$script_corpus"
printf 'autoplay on\nuntil RoomResumen 20000\nstate\nstore\n' >"$script_corpus/seed-song"
printf '\357\273\277# menus\r\nselect 3\r\nframes 10\r\ntap 0 240 700\r\nback\r\n' \
  >"$script_corpus/seed-menus"
printf 'frame-ms 0 10000000\npause 100000\ndisplay 16384 1\nscreen-tap 3 -1e9 1e9\n' \
  >"$script_corpus/seed-edges"

"$build/trastes_script_fuzz" -max_total_time="$script_seconds" -print_final_stats=1 \
  -dict="$here/script.dict" -artifact_prefix="$build/script-" "$script_corpus"
