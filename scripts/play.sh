#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it (headless where there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build build/default --target tile-legion
exec build/default/app/tile-legion "$@"
