#!/usr/bin/env bash
# The second half of CI, after the default build: the tree built with clang-16 under
# AddressSanitizer and UndefinedBehaviorSanitizer (which also shows that it builds with
# clang), the whole test suite run there with LeakSanitizer on, then each fuzzer for a
# short fixed time from its corpus.
#
#   scripts/test-sanitizers.sh [fuzz seconds per harness, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzSeconds=${1:-20}
. scripts/ccache-env.sh

cmake --preset clang-asan
cmake --build build/clang-asan

# Mesa's driver is opened with dlopen and closed again before the process ends; what it
# keeps allocated would then be reported as leaks from an unknown module. Loaded up front
# it stays, and LeakSanitizer can see its blocks are still reachable.
mesa=()
for lib in /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  if [ -e "$lib" ]; then mesa+=("$lib"); fi
done
preload=$(IFS=:; echo "${mesa[*]}")

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if command -v llvm-symbolizer >/dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer); fi
LD_PRELOAD=$preload ctest --preset clang-asan -j "$(nproc)"

# The fuzzers start from the seeds alone each time in CI (a clean clone has no corpus).
fuzz/run.sh all "$fuzzSeconds"
