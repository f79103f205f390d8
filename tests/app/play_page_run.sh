#!/usr/bin/env bash
# Plays the shipped level FirstSteps headless through the play page with its
# input script pressing the on-screen buttons, twice: both runs must be won,
# register one play, open the standard finish screen, and print the same line.
# Usage: play_page_run.sh PATH_TO_TAMBLE
set -euo pipefail
tamble="$1"
here="$(cd "$(dirname "$0")" && pwd)"
levels="$here/../../assets/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

play() {
  SDL_AUDIODRIVER=dummy "$tamble" --play "$levels/FirstSteps" --play-page --headless --seconds 10 \
    --input "$levels/FirstSteps_input.json" --data-dir "$work/data$1" 2>/dev/null
}
first=$(play 1) || fail "exit status $?"
case "$first" in *'"outcome":"victory"'*) ;; *) fail "not won: $first" ;; esac
case "$first" in *'"plays":1'*) ;; *) fail "not one play registered: $first" ;; esac
case "$first" in *'"finishScreen":"FinishLevelScreen(like=1, next=1)"'*) ;; *) fail "no finish screen: $first" ;; esac
grep -q '"game_start"' "$work/data1/analytics_events.jsonl" || fail "no game_start event"
grep -q '"game_end"' "$work/data1/analytics_events.jsonl" || fail "no game_end event"
second=$(play 2) || fail "exit status $?"
[ "$first" = "$second" ] || fail "runs differ: $first / $second"
echo "play_page_run: ok ($first)"
