#!/bin/sh
# Browser tests: builds the page if needed (tools/web.sh --build-only), serves build/web on a
# free localhost port, compressed, and runs the checks in Debian's chromium, headless. Screenshots
# and the measured figures go to build/web/artefacts.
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

# The page served as a web host serves it: compressed (tools/serve_web.mjs), on a free port.
served=$(mktemp -d)
node tools/serve_web.mjs build/web >"$served/address" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$served"' EXIT INT TERM
for _ in $(seq 100); do
  [ -s "$served/address" ] && break
  sleep 0.1
done
url=$(cat "$served/address")
if [ -z "$url" ]; then
  echo "tests/web/run.sh: the page's server did not start" >&2
  exit 1
fi

TRASTES_URL="$url" TRASTES_WEB_DIR="$root/build/web" \
TRASTES_NATIVE="$root/build/dev/app/trastes" TRASTES_SCRIPTS="$root/tests/web/scripts" \
TRASTES_CHROMIUM="$chromium_bin" node tests/web/run_tests.mjs
