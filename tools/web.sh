#!/usr/bin/env bash
# Builds the browser version and serves it on http://localhost:8080/ (tools/web.sh PORT for
# another port). The assets come from the native make_assets (preset dev), then the page is
# built with emscripten (preset web) into build/web and served compressed, as a web host serves it
# (tools/serve_web.mjs). --build-only builds without serving.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
for arg in "$@"; do
  case "$arg" in
    --build-only) serve=0 ;;
    *) port="$arg" ;;
  esac
done

tools/install_deps.sh
tools/install_web_deps.sh

# The native side: make_assets writes the assets into build/dev/app/assets; the headless game
# is what the browser tests compare with.
[[ -f build/dev/CMakeCache.txt ]] || cmake --preset dev >/dev/null
cmake --build --preset dev --target trastes_assets trastes_phone_assets trastes -j 2

# Configured every time, so that a build folder made before a change of the preset takes it up.
cmake --preset web >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset web -j 2

if ((serve)); then
  echo "serving the game on http://localhost:$port/ (Ctrl-C stops)"
  exec node tools/serve_web.mjs build/web "$port"
fi
