#!/bin/sh
# Browser tests: builds the page if needed (tools/web.sh --build-only), serves build/web on a
# free localhost port, and runs the checks in Debian's chromium, headless. Screenshots and the
# measured figures go to build/web/artefacts.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

"$root/tools/web.sh" --build-only
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi
chromium_bin=$(command -v chromium || true)
if [ -z "$chromium_bin" ]; then
  echo "tests/web/run.sh: chromium is missing: run tools/install_web_deps.sh" >&2
  exit 2
fi
mkdir -p build/web/scripts
cp tests/web/scripts/*.txt build/web/scripts/

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT INT TERM
# Wait for the server to answer.
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null; then break; fi
  sleep 0.1
done

TRASTES_URL="http://127.0.0.1:$port/" TRASTES_WEB_DIR="$root/build/web" \
TRASTES_NATIVE="$root/build/dev/app/trastes" TRASTES_SCRIPTS="$root/tests/web/scripts" \
TRASTES_CHROMIUM="$chromium_bin" node tests/web/run_tests.mjs
