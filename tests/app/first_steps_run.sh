#!/usr/bin/env bash
# Plays a shipped level (FirstSteps unless named) headless with its input
# script, twice: both runs must end in victory, and with the same report
# apart from timings.
# Usage: first_steps_run.sh PATH_TO_TAMBLE [LEVEL]
set -euo pipefail
tamble="$1"
level="${2:-FirstSteps}"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

play() {
  "$tamble" --play "$levels/$level" --seconds 10 --input "$levels/${level}_input.json" \
    --data-dir "$work/data" 2>/dev/null | sed 's/,"timings".*//'
}
first=$(play) || fail "exit status $?"
case "$first" in *'"outcome":"victory"'*) ;; *) fail "not won: $first" ;; esac
second=$(play) || fail "exit status $?"
[ "$first" = "$second" ] || fail "runs differ: $first / $second"
echo "first_steps_run: $level ok ($first)"
