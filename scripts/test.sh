#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the default build
# (GCC), then the clang-16 sanitizer build with its fuzzers (scripts/test-sanitizers.sh;
# TL_SKIP_SANITIZERS=1 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/ccache-env.sh
cmake --preset default
cmake --build build/default
ctest --preset default
if [ "${TL_SKIP_SANITIZERS:-0}" != 1 ]; then
  scripts/test-sanitizers.sh
fi
# The browser build in headless Chromium (its libraries are cached outside the clone).
scripts/test-web.sh build/default/app/tile-legion
