# Sourced by the build scripts: compiled objects are kept by ccache outside the clone, keyed
# on the preprocessed sources with paths taken relative to the clone, so a fresh clone's build
# (CI's, every time) mostly reuses the last one's. Without ccache nothing changes.
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tile-legion-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-4G}"
  # CMake takes these as the launchers when it first configures a build folder.
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
