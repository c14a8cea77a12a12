#!/bin/sh
# The share of a core the window takes on the first menu, which does not change, at a display
# of W x H pixels: the game's user + system time between the 3rd second and SECONDS later.
# Usage: bench/still_menu_cpu.sh BUILD_DIR [W H [SECONDS]]   (needs xvfb-run; 1080 1920 20)
set -eu
build=${1:?usage: $0 BUILD_DIR [W H [SECONDS]]}
width=${2:-1080}
height=${3:-1920}
seconds=${4:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'display %d %d\nseconds %d\nquit\n' "$width" "$height" $((seconds + 5)) > "$work/script"

# The screen holds the display whole, so that the window is not cut to a smaller one.
xvfb-run -a -s "-screen 0 $((width + 100))x$((height + 100))x24" \
  sh -c 'echo $$ > "$1/pid"; exec "$2/app/trastes" --script "$1/script"' \
  sh "$work" "$build" > /dev/null 2>&1 &
runner=$!
sleep 3
pid=$(cat "$work/pid")
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
first=$(cpu)
sleep "$seconds"
last=$(cpu)
wait "$runner"
awk -v ticks="$(getconf CLK_TCK)" -v seconds="$seconds" -v first="$first" -v last="$last" \
  -v size="${width}x$height" \
  'BEGIN { printf "first menu at %s: %.3f of a core over %d s\n", size, (last - first) / ticks / seconds, seconds }'
