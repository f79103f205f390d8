#!/usr/bin/env bash
# Plays the shipped level FirstSteps headless with its input script, twice:
# both runs must end in victory, and with the same report apart from timings.
# Usage: first_steps_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

play() {
  "$tamble" --play "$levels/FirstSteps" --seconds 10 --input "$levels/FirstSteps_input.json" \
    --data-dir "$work/data" 2>/dev/null | sed 's/,"timings".*//'
}
first=$(play) || fail "exit status $?"
case "$first" in *'"outcome":"victory"'*) ;; *) fail "not won: $first" ;; esac
second=$(play) || fail "exit status $?"
[ "$first" = "$second" ] || fail "runs differ: $first / $second"
echo "first_steps_run: ok ($first)"
