#!/usr/bin/env bash
# The start command as README.md gives it: with no argument, tools/play.sh opens the game's
# window (540 x 972) on the first menu, and a click on that menu's close button ends the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inside the virtual X server: start the game, wait for its window, close it as a player would.
cat > "$work/player.sh" <<'PLAYER'
set -u
root=$1 work=$2
XDG_DATA_HOME="$work/data" "$root/tools/play.sh" > "$work/game.log" 2>&1 &
game=$!
n=0
until window=$(xdotool search --onlyvisible --name '^Trastes$' 2>/dev/null | head -1) &&
  [ -n "$window" ]; do
  n=$((n + 1))
  if [ $n -gt 600 ] || ! kill -0 $game 2>/dev/null; then  # 120 s, with the build
    echo "the game's window never appeared"
    kill $game 2>/dev/null
    exit 1
  fi
  sleep 0.2
done
xdotool getwindowgeometry "$window" | tee "$work/geometry"
sleep 2
# The close button of the first menu stands at (440, 40) of the plane: 1.125 pixels a unit.
xdotool mousemove --window "$window" 495 45 click 1
for _ in $(seq 50); do
  kill -0 $game 2>/dev/null || break
  sleep 0.2
done
if kill -0 $game 2>/dev/null; then
  echo "the close button did not end the game"
  kill $game
  exit 1
fi
wait $game
PLAYER

status=0
ALSOFT_DRIVERS=null timeout -k 5 280 "$root/tests/e2e/in_virtual_display.sh" 1280x1024x24 \
  bash "$work/player.sh" "$root" "$work" || status=$?
if ((status != 0)); then
  echo "tools/play.sh exited with status $status"
  cat "$work/game.log"
  exit 1
fi
if ! grep -q 'Geometry: 540x972' "$work/geometry"; then
  echo "the window is not 540 x 972"
  exit 1
fi
echo "tools/play.sh opened the window on the first menu, and its close button ended the game"
