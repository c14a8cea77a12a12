#!/bin/sh
# The share of a core each thread of a windowed run takes while song 7 plays by autoplay for 30 s
# on OpenAL Soft's null output: the audio mixer's cost at the game's mixing period, measured
# from the kernel's per-thread times between the 3rd and the 28th second.
# Usage: bench/audio_thread_cpu.sh BUILD_DIR   (needs xvfb-run)
set -eu
build=${1:?usage: $0 BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'autoplay on\nseconds 30\nquit\n' > "$work/script"

# Per thread: its id, its name and its user + system time in clock ticks.
sample() {
  for stat in /proc/"$1"/task/*/stat; do
    cat "$stat" 2>/dev/null || true
  done | sed 's/^\([0-9]*\) (\(.*\)) [A-Za-z] /\1|\2|/' |
    awk -F'|' '{ split($3, f, " "); print $1 "|" $2 "|" f[11] + f[12] }'
}

ALSOFT_DRIVERS=null xvfb-run -a sh -c 'echo $$ > "$1/pid"; exec "$2/app/trastes" --song 7 --script "$1/script"' \
  sh "$work" "$build" > /dev/null 2>&1 &
runner=$!
sleep 3
pid=$(cat "$work/pid")
sample "$pid" > "$work/first"
sleep 25
sample "$pid" > "$work/last"
wait "$runner"

ticks=$(getconf CLK_TCK)
# Threads in the order they were started (thread ids rise). The audio's come last: on OpenAL
# Soft 1.19's null output, its mixer, its event thread, then the game's refill thread.
awk -F'|' -v ticks="$ticks" -v seconds=25 '
  NR == FNR { first[$1] = $3; next }
  { printf "%8d %-16s %6.2f %%\n", $1, $2, 100 * ($3 - first[$1]) / ticks / seconds }
' "$work/first" "$work/last" | sort -n
