#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build build/default
ctest --preset default
# The browser build in headless Chromium (its libraries are cached outside the clone).
scripts/test-web.sh build/default/app/tile-legion
