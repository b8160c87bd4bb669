#!/usr/bin/env bash
# The bot plays many levels of a catalogue headless, without drawing, with random taps,
# drags and back presses mixed in (--chaos); passes when every level was finished and the
# memory in use after the last level is within 10 % of that after the first pass through
# the catalogue (<warm-up> levels: every level, pool and sound has then been made once;
# level 1 alone is a cold start that later levels outgrow by a few MB without leaking).
#
#   soak.sh <tile-legion> <catalogue> <levels> <seed> <warm-up> [--no-memory-check]
#
# Sanitizer builds pass --no-memory-check: AddressSanitizer holds freed memory back on
# purpose (its quarantine), so resident memory grows there whatever the game does; those
# runs look for memory errors and leaks instead.
set -euo pipefail
game=$1
catalogue=$2
levels=$3
seed=$4
warmup=$5
memoryCheck=${6:-}

dir=$(mktemp -d "${TMPDIR:-/tmp}/tl-soak.XXXXXX")
trap 'rm -rf "$dir"' EXIT
log=$dir/run.log

# The dummy video driver has no GL: the game runs its frames without drawing them.
# A level takes well under 4000 frames, even with the chaos in the way.
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --autoplay --catalogue "$catalogue" \
  --levels "$levels" --frames $((levels * 4000)) --seed "$seed" --chaos "$seed" --data-dir "$dir/data" \
  >"$log" 2>&1 || status=$?

fail() {
  echo "soak: $*" >&2
  tail -n 30 "$log" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "the game exited with status $status"
finished=$(grep -c '^level [0-9]*: ' "$log" || true)
[ "$finished" -ge "$levels" ] || fail "only $finished of $levels levels finished"
rss_of() { sed -n "s/^chaos: level $1 finished, rss \([0-9]*\) kB$/\1/p" "$log"; }
first=$(rss_of 1)
warm=$(rss_of "$warmup")
last=$(rss_of "$levels")
[ -n "$first" ] && [ -n "$warm" ] && [ -n "$last" ] || fail "no memory lines (chaos: level N finished, rss K kB)"
won=$(grep -c '^level [0-9]*: won' "$log" || true)
echo "soak: $catalogue: $finished levels ($won won), rss after level 1: $first kB, after level $warmup: $warm kB, after level $levels: $last kB"
[ "$memoryCheck" = --no-memory-check ] && exit 0
# Within 10 %: last <= warm * 1.1.
[ $((last * 10)) -le $((warm * 11)) ] || fail "memory grew by more than 10 % after the first pass ($warm kB -> $last kB)"
