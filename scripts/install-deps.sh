#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tile Legion need.
# Idempotent: only packages that are missing are installed, and apt-get update runs at
# most once, only when something has to be installed.
# --web adds the browser build's tools (Emscripten, Chromium for its test, dpkg-dev and a
# deb-src entry so scripts/web.sh can fetch the libraries' Debian sources).
set -euo pipefail

WEB=0
if [ "${1:-}" = "--web" ]; then WEB=1; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libgl-dev libgles-dev
  libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libpugixml-dev nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy
  clang-16 libclang-rt-16-dev
)
if [ "$WEB" -eq 1 ]; then PACKAGES+=(emscripten chromium dpkg-dev python3); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get source needs a deb-src line for the archive the binary packages come from.
SOURCES_FILE=/etc/apt/sources.list.d/tile-legion-src.sources
UPDATED=0
if [ "$WEB" -eq 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  . /etc/os-release
  echo "install-deps: adding a deb-src entry for $VERSION_CODENAME ($SOURCES_FILE)"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" | $SUDO tee "$SOURCES_FILE" >/dev/null
  $SUDO apt-get update -qq
  UPDATED=1
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$UPDATED" -eq 0 ]; then $SUDO apt-get update -qq; fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
