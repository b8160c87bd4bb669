#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html with its .js, .wasm and the
# packed assets in index.data) and serves it on 127.0.0.1 for a person to open.
# Installs what is missing (scripts/install-deps.sh --web) and builds SDL2, SDL2_mixer,
# Bullet and pugixml for Emscripten once into a cache outside the clone
# (scripts/web-libs.sh; $TL_WEB_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/tile-legion-web),
# where ccache keeps the game's compiled objects as well.
# Usage: scripts/web.sh [--no-serve] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."

SERVE=1
PORT=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) SERVE=0 ;;
    --port) PORT="$2"; shift ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (expected --no-serve or --port N)" >&2; exit 2 ;;
  esac
  shift
done

scripts/install-deps.sh --web
LIBS="$(scripts/web-libs.sh | tail -1)"
JOBS="${TL_WEB_JOBS:-$(nproc)}"
[ "$JOBS" -gt 8 ] && JOBS=8
# The game's objects are cached too (ccache, keyed on the preprocessed sources, paths taken
# relative to the clone), so a fresh clone's build mostly reuses the last one's.
LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  export CCACHE_DIR="$(dirname "$LIBS")/ccache" CCACHE_BASEDIR="$PWD" CCACHE_MAXSIZE=1G
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset web -DTL_WEB_LIBS="$LIBS" "${LAUNCHER[@]}" >/dev/null
cmake --build build/web-build -j "$JOBS"
echo "web: the page is in build/web/:"
ls -l build/web | sed 1d

if [ "$SERVE" -eq 1 ]; then
  echo "web: open http://127.0.0.1:$PORT/ (bot: http://127.0.0.1:$PORT/?autoplay=1&levels=2); Ctrl-C stops"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$PORT"
fi
