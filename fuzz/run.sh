#!/usr/bin/env bash
# Runs libFuzzer harnesses from their seed corpus for a fixed time each.
#
#   fuzz/run.sh <name|all> <seconds> [libFuzzer options...]
#
# Names: level catalogue teams prefs save settings texts. Needs the clang-asan build
# (cmake --preset clang-asan && cmake --build build/clang-asan). The corpus each run grows is
# kept in $TL_FUZZ_WORK/<name>/corpus (default build/clang-asan/fuzz-work), so runs add up;
# inputs that break a harness land in $TL_FUZZ_WORK/<name>/ as crash-*, leak-*, timeout-*.
# Exits non-zero when a harness failed.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
what=$1
seconds=$2
shift 2

build=${TL_FUZZ_BUILD:-build/clang-asan}
work=${TL_FUZZ_WORK:-$build/fuzz-work}
all=(level catalogue teams prefs save settings texts)
if [ "$what" = all ]; then names=("${all[@]}"); else names=("$what"); fi

# What each harness starts from: the shipped files, its seeds and the inputs that once
# broke it; and its dictionary.
shopt -s nullglob
seeds_of() {
  local own=(fuzz/corpus/"$1"/* fuzz/regressions/"$1"/*)
  case $1 in
    level) echo assets/levels/*.json "${own[@]}" ;;
    catalogue) echo assets/catalogue*.json "${own[@]}" ;;
    teams) echo assets/teams.json "${own[@]}" ;;
    settings) echo assets/game_settings*.json "${own[@]}" ;;
    texts) echo assets/texts.csv "${own[@]}" ;;
    prefs | save) echo "${own[@]}" ;;
    *) echo "fuzz/run.sh: no harness named '$1' (one of: ${all[*]})" >&2; return 1 ;;
  esac
}
# Symbolised stacks when a crash is found.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
fi
dict_of() {
  case $1 in
    save) echo fuzz/xml.dict ;;
    texts) echo fuzz/texts.dict ;;
    *) echo fuzz/json.dict ;;
  esac
}

failed=()
for name in "${names[@]}"; do
  program=$build/fuzz/fuzz_$name
  if [ ! -x "$program" ]; then
    echo "fuzz/run.sh: $program is missing; build the clang-asan preset first" >&2
    exit 2
  fi
  seedList=$(seeds_of "$name")
  mkdir -p "$work/$name/corpus" "$work/$name/seeds"
  # shellcheck disable=SC2086
  cp $seedList "$work/$name/seeds/"
  log=$work/$name/last-run.log
  echo "fuzz: $name for ${seconds}s"
  # Leaks and hangs (over 10 s for one input) fail a run as crashes do; JSON inputs may grow
  # to 64 KB so that deep nesting is reached.
  if "$program" -dict="$(dict_of "$name")" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/$name/" "$@" \
      "$work/$name/corpus" "$work/$name/seeds" >"$log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" \
      | sed "s/^/  $name: /"
  else
    echo "fuzz: $name FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
