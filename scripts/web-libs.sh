#!/usr/bin/env bash
# Builds SDL2, SDL2_mixer, Bullet and pugixml for Emscripten from Debian's source packages
# (the versions the native build links), as static libraries, into a cache outside the
# clone, and prints the install prefix on its last line. A library whose stamp matches
# (source version + emcc version) is not built again, so only the first run is slow
# (SDL2's configure step alone takes minutes).
# Usage: scripts/web-libs.sh [CACHE_DIR]   (default $TL_WEB_CACHE, else
#        ${XDG_CACHE_HOME:-~/.cache}/tile-legion-web)
set -euo pipefail

CACHE="${1:-${TL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tile-legion-web}}"
EMCC_VERSION="$(emcc --version | head -1 | sed 's/.* \([0-9][0-9.]*\).*/\1/')"
PREFIX="$CACHE/emscripten-$EMCC_VERSION"
mkdir -p "$PREFIX" "$CACHE/src"
JOBS="${TL_WEB_JOBS:-$(nproc)}"
[ "$JOBS" -gt 8 ] && JOBS=8

log() { echo "web-libs: $*" >&2; }

# build <source package> <binary package whose version to match> <cmake options...>
build() {
  local source="$1" binary="$2"
  shift 2
  local version
  version="$(dpkg-query -W -f='${Version}' "$binary")"
  local stamp="$PREFIX/.stamp-$source"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
    log "$source $version: cached"
    return
  fi
  log "$source $version: fetching and building (once)"
  local work="$CACHE/src/$source"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -qq "$source=$version" >/dev/null 2>&1) || {
    log "apt-get source $source=$version failed (is there a deb-src entry? scripts/install-deps.sh --web adds one)"
    exit 1
  }
  local dir
  dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)"
  emcmake cmake -S "$dir" -B "$work/build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/configure.log" 2>&1 || { tail -30 "$work/configure.log" >&2; exit 1; }
  cmake --build "$work/build" -j "$JOBS" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; exit 1; }
  cmake --install "$work/build" >/dev/null
  rm -rf "$work"  # the sources and objects are not needed again
  echo "$version" >"$stamp"
}

build libsdl2 libsdl2-dev -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build libsdl2-mixer libsdl2-mixer-dev -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
build bullet libbullet-dev -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
build pugixml libpugixml-dev -DPUGIXML_BUILD_TESTS=OFF

echo "$PREFIX"
