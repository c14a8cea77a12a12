#!/bin/sh
# The game's windowed start beside the least a windowed start can take (bench/bare_window): the
# medians of wall time, CPU time (user + system) and peak memory of RUNS starts of each, the two
# run in turn on one virtual display so that a drift in the machine's speed touches both, and
# the game's median over bare_window's. The game runs one frame of the first menu, then quits.
# Usage: bench/startup_ratio.sh BUILD_DIR [RUNS]   (needs xvfb-run; RUNS defaults to 15)
set -eu
build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\nquit\n' > "$work/script"

# One line per run on the virtual display: wall seconds, CPU seconds, peak KiB.
xvfb-run -a -s '-screen 0 1200x2000x24' sh -c '
  work=$1 build=$2 runs=$3
  timed() {
    /usr/bin/time -f "%e %U %S %M" -o "$work/one" "$@" > /dev/null 2>&1 ||
      { echo "startup_ratio: $1 failed" >&2; exit 1; }
    awk "{ print \$1, \$2 + \$3, \$4 }" "$work/one"
  }
  # A first start of each, not counted, so that both find the files in the cache.
  timed "$build/bench/bare_window"
  timed "$build/app/trastes" --script "$work/script"
  i=0
  while [ "$i" -lt "$runs" ]; do
    timed "$build/bench/bare_window" >> "$work/bare"
    timed "$build/app/trastes" --script "$work/script" >> "$work/game"
    i=$((i + 1))
  done
' sh "$work" "$build" "$runs" > /dev/null

median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for column in 1 2 3; do
  bare=$(median "$work/bare" "$column")
  game=$(median "$work/game" "$column")
  case $column in
    1) name="wall s" ;;
    2) name="cpu s" ;;
    3) name="peak KiB" ;;
  esac
  awk -v name="$name" -v bare="$bare" -v game="$game" \
    'BEGIN { printf "%-9s bare_window %10.3f  trastes %10.3f  ratio %5.2f\n", name, bare, game, game / bare }'
done
