#!/usr/bin/env bash
# The browser build's test: builds the web preset (scripts/web.sh --no-serve; the libraries
# come from the cache outside the clone after the first run) and plays it in headless
# Chromium (tests/web/browser-test.mjs). Skipped, not failed, where Chromium cannot start.
# Usage: scripts/test-web.sh [NATIVE_BINARY]   (default build/default/app/tile-legion, for
#        the level lines' comparison and the frame time ratio)
set -euo pipefail
cd "$(dirname "$0")/.."
NATIVE="${1:-build/default/app/tile-legion}"
start=$(date +%s)
scripts/web.sh --no-serve
page_bytes=$(( $(stat -c %s build/web/index.wasm) + $(stat -c %s build/web/index.data) ))
echo "web: index.wasm + index.data: $page_bytes bytes"
if [ "$page_bytes" -ge $((5 * 1024 * 1024)) ]; then
  echo "web: FAILED: the page's .wasm and .data pass 5 MB" >&2
  exit 1
fi
mkdir -p build/web-test
# Node 20 has its WebSocket client behind a flag; later versions have it by default.
NODE_FLAGS=()
if ! node -e 'process.exit(typeof WebSocket === "function" ? 0 : 1)'; then NODE_FLAGS=(--experimental-websocket); fi
node "${NODE_FLAGS[@]}" --no-warnings tests/web/browser-test.mjs build/web build/web-test "$NATIVE"
echo "web: the web step took $(( $(date +%s) - start )) s"
